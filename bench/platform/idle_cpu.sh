#!/usr/bin/env bash
# Idle CPU share of ov waiting for input in a window: an X server of its own (Xvfb), ov with
# SDL's X11 driver, and ov's CPU time from /proc over a few seconds of nothing happening.
#   idle_cpu.sh PATH/TO/ov [SECONDS]
set -euo pipefail
ov=$1
seconds=${2:-5}
xvfb_fd=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$xvfb_fd" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$xvfb_fd" ] && break; sleep 0.1; done
display=:$(head -1 "$xvfb_fd")
DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$ov" &
ov_pid=$!
cleanup() {
  kill "$ov_pid" 2>/dev/null && wait "$ov_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$xvfb_fd"
}
trap cleanup EXIT
sleep 2  # start-up is not idle time
ticks() { awk '{print $14 + $15}' "/proc/$ov_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
awk -v b="$before" -v a="$after" -v hz="$hz" -v s="$start" -v e="$end" 'BEGIN {
  cpu = (a - b) / hz; wall = e - s;
  printf "idle ov in a window: %.3f s CPU in %.1f s = %.2f %% of one core\n", cpu, wall, 100 * cpu / wall }'
