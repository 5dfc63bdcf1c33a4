# Sourced by the scripts that run Debian's emscripten (bash).
# - NODE_PATH: emcc's JavaScript optimiser needs acorn, which Debian keeps in
#   /usr/share/nodejs rather than on Node's default path.
# - NODE_OPTIONS: CMake's and autotools' run checks execute the compiled test
#   programs under Node, and Node's experimental fetch breaks them.
# - EM_CACHE: emcc locks and reads its cache on every call; Debian's is under
#   /usr/share and frozen (never rebuilt), so a writable copy of it is made
#   under the user's cache folder once.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch
tinytunes_cache="${XDG_CACHE_HOME:-$HOME/.cache}/tinytunes"
export EM_CACHE="$tinytunes_cache/em-cache"
if [[ ! -f "$EM_CACHE/sysroot_install.stamp" ]]; then
  mkdir -p "$tinytunes_cache"
  rm -rf "$EM_CACHE.partial"
  cp -a /usr/share/emscripten/cache "$EM_CACHE.partial"
  rm -rf "$EM_CACHE"
  mv "$EM_CACHE.partial" "$EM_CACHE"
fi
