#!/usr/bin/env bash
# scripts/web-deps runs its builder only while it holds the lock: a run that
# finds the lock taken waits, and builds once the other run is done. The
# builder here is a stand-in that records that it ran; the lock is held by
# this test, and the waiting run is observed through its message, never by
# sleeping. Argument: the repository.
set -euo pipefail
repo="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/scripts" "$tmp/cache"
cp "$repo/scripts/web-deps" "$tmp/scripts/"
cat >"$tmp/scripts/web-deps-build" <<'BUILDER'
touch "$XDG_CACHE_HOME/ran"
echo /the/prefix
BUILDER
export XDG_CACHE_HOME="$tmp/cache"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Arguments are refused.
status=0
"$tmp/scripts/web-deps" --now 2>/dev/null || status=$?
[[ $status == 2 ]] || fail "an argument gave exit $status, not 2"

# Free lock: the builder runs and its output passes through.
[[ "$("$tmp/scripts/web-deps" 2>/dev/null | tail -1)" == /the/prefix ]] || fail "no prefix printed"
[[ -f "$tmp/cache/ran" ]] || fail "the builder did not run"
rm "$tmp/cache/ran"

# Taken lock: the run says it waits and does not build until it is released.
mkfifo "$tmp/err"
exec 8>>"$tmp/cache/tinytunes/web-deps.lock"
flock 8
"$tmp/scripts/web-deps" >"$tmp/out" 2>"$tmp/err" 8>&- &
run=$!
exec 7<"$tmp/err"
read -r line <&7
[[ "$line" == *"waiting for another run"* ]] || fail "unexpected message: $line"
[[ ! -e "$tmp/cache/ran" ]] || fail "the builder ran while the lock was held"
exec 8>&-
wait "$run" || fail "the waiting run failed"
[[ -f "$tmp/cache/ran" ]] || fail "the builder did not run after the lock was released"
[[ "$(tail -1 "$tmp/out")" == /the/prefix ]] || fail "no prefix printed after waiting"
echo "web-deps lock: ok"
