#!/bin/sh
# Runs bench_window on a virtual display, the display server and the game each pinned to the
# same CPUs, so figures from one machine compare. The server never resets between clients,
# as a desktop session does not. Usage:
#   bench/window/run_window_bench.sh BUILD_DIR [CPUS] [bench_window options...]
set -eu
build=${1:?build folder, like build/release}
cpus=${2:-0,1}
shift $(( $# < 2 ? $# : 2 ))
display=:$(( 90 + $$ % 100 ))
taskset -c "$cpus" Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy taskset -c "$cpus" "$build/bench/bench_window" "$@"
