# Shared start of the tarvo-run benchmarks: bench_setup TARGET... builds
# tarvo-run and the targets (programs under build/bench/tarvo-run), sets
# $tarvo_run and $work (removed at exit) and a private environment.
bench_setup() {
  cd "$(dirname "${BASH_SOURCE[0]}")/../.."
  build=${BUILD_DIR:-build}
  cmake --build "$build" -j 6 --target tarvo-run "$@" >/dev/null
  tarvo_run=$(realpath "$build/tools/tarvo-run/tarvo-run")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export XDG_RUNTIME_DIR="$work" HOME="$work"
  unset DISPLAY WAYLAND_DISPLAY NOCONSOLE
}
# bench_program NAME: the path of a benchmark program.
bench_program() { realpath "$build/bench/tarvo-run/$1"; }
now() { date +%s.%N; }
seconds_since() { awk -v a="$(now)" -v b="$1" 'BEGIN { printf "%.3f", a - b }'; }
