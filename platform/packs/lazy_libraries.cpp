/*
 * Fills tables of function pointers so that callers reach libcurl and libarchive without linking
 * to them. Natively a Loader opens the library and looks up each name; in the browser the same
 * TT_LOAD lines take the addresses of linked functions. The public functions keep each table in a
 * static and give it out only if everything was found.
 */
#include "platform/packs/lazy_libraries.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <cstring>
#endif

namespace tt::packs {

namespace {

#ifdef __EMSCRIPTEN__

// The page's own copy, linked in.
struct Loader {
  explicit Loader(const char* /*soname*/) {}
  bool ok() const { return true; }
};
// Both forms of TT_LOAD share one parameter list, so loadArchive() serves both builds.
#define TT_LOAD(api, prefix, name) api.name = &::prefix##name

#else

// Opens `soname` for the rest of the process; false when it or a function
// is missing.
class Loader {
 public:
  explicit Loader(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}
  template <class F>
  void operator()(F& fn, const char* name) {
    void* p = handle_ ? dlsym(handle_, name) : nullptr;
    // One missing function spoils the whole table, so users need not test single pointers.
    ok_ = ok_ && p;
    std::memcpy(&fn, &p, sizeof fn);  // an object pointer to a function one, as dlsym means it
  }
  bool ok() const { return handle_ && ok_; }

 private:
  void* handle_;
  bool ok_ = true;
};

// Needs a Loader named `load` in scope; curl_ and easy_init join to "curl_easy_init".
#define TT_LOAD(api, prefix, name) load(api.name, #prefix #name)

CurlApi loadCurl(bool& ok) {
  CurlApi api;
  Loader load("libcurl.so.4");
  TT_LOAD(api, curl_, global_init);
  TT_LOAD(api, curl_, easy_init);
  TT_LOAD(api, curl_, easy_cleanup);
  TT_LOAD(api, curl_, easy_reset);
  TT_LOAD(api, curl_, easy_setopt);
  TT_LOAD(api, curl_, easy_perform);
  TT_LOAD(api, curl_, easy_strerror);
  // The order matters: global_init is null if loading failed.
  ok = load.ok() && api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return api;
}

#endif

ArchiveApi loadArchive(bool& ok) {
  ArchiveApi api;
  Loader load("libarchive.so.13");
  TT_LOAD(api, archive_, read_new);
  TT_LOAD(api, archive_, read_free);
  TT_LOAD(api, archive_, read_support_filter_gzip);
  TT_LOAD(api, archive_, read_support_filter_zstd);
  TT_LOAD(api, archive_, read_support_format_tar);
  TT_LOAD(api, archive_, read_open_memory);
  TT_LOAD(api, archive_, read_next_header);
  TT_LOAD(api, archive_, read_data_block);
  TT_LOAD(api, archive_, write_disk_new);
  TT_LOAD(api, archive_, write_disk_set_options);
  TT_LOAD(api, archive_, write_free);
  TT_LOAD(api, archive_, write_header);
  TT_LOAD(api, archive_, write_data_block);
  TT_LOAD(api, archive_, write_finish_entry);
  TT_LOAD(api, archive_, write_close);
  TT_LOAD(api, archive_, error_string);
  TT_LOAD(api, archive_, entry_pathname);
  TT_LOAD(api, archive_, entry_filetype);
  TT_LOAD(api, archive_, entry_hardlink);
  TT_LOAD(api, archive_, entry_symlink);
  TT_LOAD(api, archive_, entry_size);
  TT_LOAD(api, archive_, entry_set_pathname);
  TT_LOAD(api, archive_, entry_set_perm);
  ok = load.ok();
  return api;
}

#undef TT_LOAD

}  // namespace

#ifndef __EMSCRIPTEN__
const CurlApi* curlApi() {
  // Written while `api` is initialized, which happens once; a failure is therefore remembered and
  // not retried.
  static bool ok = false;
  static const CurlApi api = loadCurl(ok);  // once, whichever thread comes first
  return ok ? &api : nullptr;
}
#endif

const ArchiveApi* archiveApi() {
  static bool ok = false;
  static const ArchiveApi api = loadArchive(ok);
  return ok ? &api : nullptr;
}

}  // namespace tt::packs
