#!/usr/bin/env bash
# tools/install-deps.sh leaves the package manager alone when every package is there, and otherwise updates the
# lists once and installs exactly the missing ones. apt-get and sudo are stand-ins that log their calls.
# usage: install_deps_test.sh SOURCE_DIR
set -euo pipefail
script=$1/tools/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
mkdir "$work/bin"
for tool in apt-get apt sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n[ %s = sudo ] && exec "$@"\nexit 0\n' "$tool" "$work" "$tool" \
    >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
# dpkg-query as it answers when everything but $MISSING is installed.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/sh
for last; do :; done
[ "$last" = "$MISSING" ] && exit 1
printf 'install ok installed'
FAKE
chmod +x "$work/bin/dpkg-query"

# Everything installed.
rm -f "$work/calls"
PATH=$work/bin:$PATH MISSING=none-missing bash "$script" || fail "install-deps failed with everything installed"
[ ! -e "$work/calls" ] || fail "with everything installed it ran: $(cat "$work/calls")"

# One package missing: the lists are updated once and only that package is installed.
rm -f "$work/calls"
PATH=$work/bin:$PATH MISSING=jq bash "$script" || fail "install-deps failed with jq missing"
calls=$(grep -v '^sudo ' "$work/calls" 2>/dev/null || true)
expected=$'apt-get update -qq\napt-get install -y -qq --no-install-recommends jq'
[ "$calls" = "$expected" ] || fail "with jq missing it ran:"$'\n'"$calls"
[ "$failures" = 0 ] && echo "install-deps: no package manager call when all is there; one install when one is missing"
exit "$failures"
