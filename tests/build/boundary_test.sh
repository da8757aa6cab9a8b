#!/usr/bin/env bash
# Only the backends' qt/ and sdl/ folders may include a toolkit header.
set -euo pipefail
lib=$1
found=$(grep -rlE '#include <(Q[A-Za-z]|SDL|sndfile)' "$lib" | grep -vE '/(qt|sdl)/' || true)
if [ -n "$found" ]; then
  echo "toolkit headers included outside the backends:"
  echo "$found"
  exit 1
fi
echo "boundary ok"
