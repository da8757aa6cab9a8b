# Shared by the scans of the tree (boundary_test.sh, linux_calls_test.sh). A scan defines
# `violations ROOT`, which prints file:line:text for each line under ROOT that breaks its rule, and the
# arrays `bad` and `good` of "path:line" entries for its self-test, then calls `tree_scan_main "$@"`.

# Plants every entry of bad and good in a scratch tree, each line the second of its file, beside a build folder
# (lib/build, with a CMakeCache.txt) that holds a bad line too; checks that violations reports each bad line by
# file and line, and no good file and nothing in the build folder.
planted_lines_found() {
  local tree failures=0 entry file found
  tree=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "rm -rf '$tree'" RETURN
  for entry in "${bad[@]}" "${good[@]}" "lib/build/generated.cpp:${bad[0]#*:}"; do
    file=$tree/${entry%%:*}
    mkdir -p "$(dirname "$file")"
    printf '// Planted.\n%s\n' "${entry#*:}" >"$file"
  done
  touch "$tree/lib/build/CMakeCache.txt"
  found=$(violations "$tree")
  for entry in "${bad[@]}"; do
    grep -qF "${entry%%:*}:2:${entry#*:}" <<<"$found" || { echo "FAIL: not caught: $entry"; failures=$((failures + 1)); }
  done
  for entry in "${good[@]}" "lib/build/generated.cpp:"; do
    ! grep -qF "${entry%%:*}:" <<<"$found" || { echo "FAIL: wrongly reported: $entry"; failures=$((failures + 1)); }
  done
  return "$failures"
}

# tree_scan_main SOURCE_DIR | --self-test, with TREE_SCAN_BROKEN set to the heading of the violations.
tree_scan_main() {
  if [ "${1:-}" = --self-test ]; then
    planted_lines_found && echo "scan: every planted line caught, allowed places passed"
    return
  fi
  local found
  found=$(violations "$1")
  if [ -n "$found" ]; then
    echo "$TREE_SCAN_BROKEN:"
    echo "$found"
    return 1
  fi
  echo "scan ok"
}
