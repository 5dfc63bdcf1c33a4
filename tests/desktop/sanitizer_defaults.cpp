// Under the sanitizer preset: the window system's own one-time allocations
// (D-Bus, Mesa's GL drivers, X11) are never freed and are not ours to fix.
// Ignored in other builds.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {

// Mesa unloads its driver at exit, before the leak check, which then cannot
// name the driver's frames; kept loaded, they match the suppressions.
const bool kDriverKept = [] {
  for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"})
    if (dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL)) return true;
  return false;
}();

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libX11.so\n";
}
#endif
