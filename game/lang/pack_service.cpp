/*
 * Turns the pack service's JSON answers into plain results, with all requests going through one
 * helper. A listing's position is kept by the service, since pack_find_next passes no arguments,
 * so pack_find_first has to come before it.
 */
#include "game/lang/pack_service.h"

#include "engine/json_depth.h"
#include "game/base/app.h"
#include "game/base/helpers.h"

#include <algorithm>

namespace tt::game {

namespace {

nlohmann::json call(App& app, std::string_view name, nlohmann::json args) {
  return app.platform().callService(kPackService, name, args);
}

}  // namespace

std::string pack_path(std::string_view code) {
  std::string path(kPackFolder);
  path.append(code);
  return path;
}

std::vector<std::string> list_packs(App& app, std::string_view folder) {
  std::vector<std::string> codes;
  nlohmann::json name = call(app, "pack_find_first", nlohmann::json::array({folder}));
  // Counts names asked for, not codes kept: repeated and empty ones use up the limit too.
  for (size_t asked = 0; asked < kMaxListedPacks; ++asked) {
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) break;
    const std::string& text = name.get_ref<const std::string&>();
    // Without a slash the search gives npos, and npos + 1 wraps to 0, so "de" stays whole;
    // "sound/" leaves an empty code.
    std::string code = text.substr(text.find_last_of('/') + 1);
    if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
      codes.push_back(std::move(code));
    name = call(app, "pack_find_next", nlohmann::json::array());
  }
  return codes;
}

bool pack_ready(App& app, std::string_view code) {
  const nlohmann::json answer = call(app, "pack_check", nlohmann::json::array({pack_path(code)}));
  // Compared as text, not parsed: the same JSON with a space after the colon would count as not
  // ready.
  return answer.is_string() && answer.get_ref<const std::string&>() == R"({"r":"ready"})";
}

bool pack_download(App& app, std::string_view code) {
  const nlohmann::json answer =
      call(app, "pack_download", nlohmann::json::array({pack_path(code)}));
  nlohmann::json doc;
  if (answer.is_string()) {
    const std::string& text = answer.get_ref<const std::string&>();
    dlog(app, text);
    doc = parseBoundedJson(text);
  } else {
    dlog(app, answer);
    doc = answer;
  }
  return text_member(doc, "r") == "start";
}

void pack_cancel(App& app) {
  call(app, "pack_cancel", nlohmann::json::array());
}

}  // namespace tt::game
