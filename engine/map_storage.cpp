/*
 * Saves a map as JSON text, signs that text together with the file name, and wraps text and tag in
 * an outer JSON document. Loading runs the steps backwards and parses the inner text only once its
 * tag has matched. Each value carries a type letter, since JSON alone could not tell a date from a
 * number. Loading is all or nothing: one entry that does not decode rejects the whole map.
 */
#include "engine/map_storage.h"

#include "engine/json_depth.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace tt {
namespace {

using json = nlohmann::json;

// File layout:
//   {"data":"<text of {\"<key>\":{\"t\":\"n\"|\"s\"|\"b\"|\"d\",\"v\":<value>},...}>",
//    "format":1,"mac":"<hex>"}
// "data" holds the map as JSON text, and the MAC covers the format, the file
// name and exactly those bytes: loading never depends on how a JSON library
// would print the map again.
constexpr int kFormat = 1;
// Part of each signed message, so changing it makes files saved earlier fail their check.
constexpr std::string_view kMacContext = "tinytunes-map-1";

std::string macMessage(std::string_view name, std::string_view dataText) {
  // The length prefix keeps name and data apart whatever bytes they hold.
  std::string message(kMacContext);
  message += '\0';
  // Name "a" with text "bc" gives "1:abc", name "ab" with text "c" gives "2:abc"; without the
  // length both would sign the same bytes.
  message += std::to_string(name.size());
  message += ':';
  message += name;
  message += dataText;
  return message;
}

// Lower-case hex, two digits a byte.
std::string hexOf(const Mac::Tag& tag) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(tag.size() * 2);
  for (const unsigned char b : tag) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xf];
  }
  return hex;
}

// Gives 0 to 15, or -1 for any other character, which tagOf turns into a refusal.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly two hex digits (either case) a byte, nothing else.
std::optional<Mac::Tag> tagOf(std::string_view hex) {
  Mac::Tag tag{};
  // With the length fixed at 64 digits for 32 bytes, the index 2 * i + 1 below stays inside the
  // text.
  if (hex.size() != tag.size() * 2) return std::nullopt;
  for (size_t i = 0; i < tag.size(); ++i) {
    const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    tag[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return tag;
}

// JSON has no NaN or infinity; they are saved as text so one bad number
// does not make the whole map unreadable.
json encodeNumber(double v) {
  if (std::isfinite(v)) return v;
  if (std::isnan(v)) return "nan";
  return v > 0 ? "inf" : "-inf";
}

// Reverses encodeNumber. Any JSON number is taken, integers too; a text other than the three words
// is refused.
std::optional<double> decodeNumber(const json& v) {
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) return std::nullopt;
  const auto& text = v.get_ref<const std::string&>();
  if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (text == "inf") return std::numeric_limits<double>::infinity();
  if (text == "-inf") return -std::numeric_limits<double>::infinity();
  return std::nullopt;
}

// std::visit picks the overload by the type the value holds. The braces build a JSON object
// because each inner pair starts with a string. These letters must match the ones decodeValue
// tests.
struct Encoder {
  json operator()(double v) const { return {{"t", "n"}, {"v", encodeNumber(v)}}; }
  json operator()(const std::string& v) const { return {{"t", "s"}, {"v", v}}; }
  json operator()(bool v) const { return {{"t", "b"}, {"v", v}}; }
  json operator()(DateTime v) const { return {{"t", "d"}, {"v", encodeNumber(v.seconds)}}; }
};

std::optional<Value> decodeValue(const json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto tag = entry.find("t");
  const auto v = entry.find("v");
  if (tag == entry.end() || v == entry.end() || !tag->is_string()) return std::nullopt;
  const auto& t = tag->get_ref<const std::string&>();
  if (t == "s" && v->is_string()) return Value(v->get<std::string>());
  if (t == "b" && v->is_boolean()) return Value(v->get<bool>());
  // Also reached by an "s" or "b" entry whose value has another JSON type, so a mismatch is
  // refused, not converted.
  if (t != "n" && t != "d") return std::nullopt;
  const std::optional<double> number = decodeNumber(*v);
  if (!number) return std::nullopt;
  return t == "n" ? Value(*number) : Value(DateTime{*number});
}

}  // namespace

MapStorage::MapStorage(Files& files, std::string_view secret)
    : files_(files), mac_(files.mac(secret)) {}

bool MapStorage::save(std::string_view name, const ValueMap& map) {
  if (!mac_) return false;
  // Starts as an object so an empty map is saved as {}; a default json prints as null, which
  // decode refuses.
  json raw = json::object();
  for (const auto& [key, value] : map) raw[key] = std::visit(Encoder{}, value);
  // Invalid UTF-8 is replaced, so the text always parses back.
  const std::string dataText = raw.dump(-1, ' ', false, json::error_handler_t::replace);

  const std::string hex = hexOf(mac_->sign(macMessage(name, dataText)));
  const json doc = {{"format", kFormat}, {"data", dataText}, {"mac", hex}};
  // The inner text is valid UTF-8 by now, so printing it again inside the outer document does not
  // alter it.
  return files_.write(name, doc.dump());
}

MapStorage::Loaded MapStorage::loadChecked(std::string_view name) {
  // Without a MAC no file can be checked, so the file is not even read.
  if (!mac_) return {std::nullopt, ReadStatus::kUnreadable, "no MAC on this platform"};
  FileRead file = files_.readFile(name);
  if (file.status == ReadStatus::kOk) {
    std::string why;
    std::optional<ValueMap> map = decode(name, file.bytes, why);
    if (map) return {std::move(map), ReadStatus::kOk, {}};
    // A file that was read but refused by decode now counts as damaged and takes the same path as
    // damage readFile reports. Other statuses pass through with their own reason.
    file = {ReadStatus::kDamaged, {}, std::move(why)};
  }
  if (file.status == ReadStatus::kDamaged && files_.keepAside(name))
    file.reason += "; kept as " + std::string(name) + std::string(Files::kDamagedSuffix);
  return {std::nullopt, file.status, std::move(file.reason)};
}

// `why` is set ahead of each group of checks, so an early return or a JSON exception leaves the
// reason of the step that failed. On success it holds leftover text, which loadChecked drops.
std::optional<ValueMap> MapStorage::decode(std::string_view name, std::string_view text,
                                           std::string& why) const {
  try {
    const json doc = parseBoundedJson(text, &why);
    if (!doc.is_object()) {  // also a parse error
      // A failed parse has already given its reason; valid JSON of another kind, such as an array,
      // has none yet.
      if (why.empty()) why = "not a map file";
      return std::nullopt;
    }
    why = "not a map file";
    const auto format = doc.find("format");
    const auto data = doc.find("data");
    const auto macHex = doc.find("mac");
    if (format == doc.end() || !format->is_number_integer() || *format != kFormat) {
      return std::nullopt;
    }
    if (data == doc.end() || !data->is_string()) return std::nullopt;
    if (macHex == doc.end() || !macHex->is_string()) return std::nullopt;
    const auto& dataText = data->get_ref<const std::string&>();
    const std::optional<Mac::Tag> tag = tagOf(macHex->get_ref<const std::string&>());
    // The name comes from the caller, not from the document, so a file signed as "a" does not
    // verify when loaded as "b".
    if (!tag || !mac_->verify(macMessage(name, dataText), *tag)) {
      why = "changed outside the app, or saved by another build";
      return std::nullopt;
    }
    why = "bad entries";
    // To the outer parse this text was one string, whose brackets its depth check skips, so the
    // nesting is bounded here again.
    const json entries = parseBoundedJson(dataText);
    if (!entries.is_object()) return std::nullopt;

    ValueMap map;
    for (const auto& [key, entry] : entries.items()) {
      std::optional<Value> value = decodeValue(entry);
      if (!value) return std::nullopt;
      map.emplace(key, std::move(*value));
    }
    return map;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace tt
