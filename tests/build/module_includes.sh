#!/usr/bin/env bash
# module_includes.sh LIB A B: fails when a file under LIB/A includes a file of
# LIB/B, or the other way round, in any include form. An include is looked up
# as the compiler would: beside the including file, then in every module folder.
set -uo pipefail
lib=$(realpath "$1")
first=$2
second=$3

modules=()
for dir in "$lib"/*/; do modules+=("${dir%/}"); done

# includes_into FROM TO: prints "file: target" for each include in FROM that resolves into TO.
includes_into() {
    local from=$lib/$1 to=$lib/$2 file target candidate resolved
    [ -d "$from" ] || return 0
    while IFS= read -r -d '' file; do
        while IFS= read -r target; do
            for candidate in "$(dirname "$file")/$target" "${modules[@]/%//$target}"; do
                [ -e "$candidate" ] || continue
                resolved=$(realpath "$candidate")
                case $resolved in
                "$to"/*) echo "${file#"$lib"/}: $target" ;;
                esac
            done
        done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/p' "$file")
    done < <(find "$from" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
}

found=$( { includes_into "$first" "$second"; includes_into "$second" "$first"; } | sort -u)
if [ -n "$found" ]; then
  echo "lib/$first and lib/$second include each other:"
  echo "$found"
  exit 1
fi
echo "lib/$first and lib/$second are apart"
