#!/usr/bin/env bash
# The console-stubs object defines the two settings and nothing else: no data, no initialisation.
set -euo pipefail
object=$1
defined=$(nm --defined-only --extern-only "$object" | awk '{print $3}' | grep -v -e '^__asan' -e '^__ubsan' -e '^__odr_asan' | sort)
expected=$(printf '%s\n' _Z14setConsoleFontRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE _Z14setConsoleSizedd | sort)
if [ "$defined" != "$expected" ]; then
  echo "console-stubs defines:"; echo "$defined"; echo "expected:"; echo "$expected"; exit 1
fi
if nm "$object" | grep -q -E ' [bBdD] '; then echo "console-stubs holds data"; nm "$object"; exit 1; fi
if nm "$object" | grep -q -E '_GLOBAL__sub_I'; then echo "console-stubs has initialisation"; exit 1; fi
echo "console-stubs: exactly the two settings"
