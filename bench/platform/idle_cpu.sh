#!/usr/bin/env bash
# ov idle in a window: an X server of its own (Xvfb), ov on a drive of its own (a copy of ov,
# OV.INI, OV.DAT and OV.APP in C:\OV) with SDL's X11 driver, and then, over SECONDS of nothing
# happening, its CPU ticks and wake-ups (from /proc) and its resident memory.
#   idle_cpu.sh PATH/TO/ov [SECONDS [OV OPTIONS...]]    e.g. idle_cpu.sh build/ov 10 --renderer=gpu
# OV_KEYS, when set, names keys (xdotool's names) pressed in the window once it is up and
# before the measuring starts: OV_KEYS="Right Return" opens the Date & Time window of the
# shipped icon bar. Targets for the default window: at most 24 MB resident and 0.2 % of a core
# (2 ticks in 10 s); the exit status is 1 when a figure is over its target.
set -euo pipefail
ov=$(realpath "$1")
seconds=${2:-10}
shift $(($# > 1 ? 2 : 1))

work=$(mktemp -d)
xvfb=
ov_pid=
cleanup() {
  if [ -n "$ov_pid" ]; then
    # An ov asleep in its wait for window events does not see the TERM: KILL after a while.
    kill "$ov_pid" 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "$ov_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$ov_pid" 2>/dev/null || true
    wait "$ov_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/drive/OV"
for f in ov OV.INI OV.DAT OV.APP; do
  if [ -e "$(dirname "$ov")/$f" ] || [ "$f" != OV.APP ]; then cp "$(dirname "$ov")/$f" "$work/drive/OV/"; fi
done

Xvfb -displayfd 3 -screen 0 1600x1200x24 -noreset -nolisten tcp 3>"$work/display" \
  >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool mousemove 1599 1199  # the host pointer stays off the window

SDL_VIDEODRIVER=x11 "$work/drive/OV/ov" "--drive=C:=$work/drive" "$@" >"$work/output" 2>&1 &
ov_pid=$!
for _ in $(seq 100); do xdotool search --name '^Orvane$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
if [ -n "${OV_KEYS:-}" ]; then
  # shellcheck disable=SC2086  # one word a key
  xdotool key ${OV_KEYS}
fi
sleep 2  # start-up (and an icon's animation) is not idle time

ticks() { awk '{print $14 + $15}' "/proc/$ov_pid/stat"; }
switches() { cat /proc/"$ov_pid"/task/*/status | awk '/ctxt_switches/ {n += $2} END {print n}'; }
kib() { awk -v k="$1" '$1 == k ":" {print $2}' "/proc/$ov_pid/status"; }
hz=$(getconf CLK_TCK)
ticks_before=$(ticks)
switches_before=$(switches)
start=$(date +%s.%N)
sleep "$seconds"
ticks_after=$(ticks)
switches_after=$(switches)
end=$(date +%s.%N)
rss=$(kib VmRSS)
peak=$(kib VmHWM)
threads=$(ls "/proc/$ov_pid/task" | wc -l)
printed=$(wc -c <"$work/output")

awk -v tb="$ticks_before" -v ta="$ticks_after" -v sb="$switches_before" -v sa="$switches_after" \
    -v hz="$hz" -v s="$start" -v e="$end" -v rss="$rss" -v peak="$peak" -v threads="$threads" \
    -v printed="$printed" -v options="$*" -v keys="${OV_KEYS:-}" 'BEGIN {
  wall = e - s; ticks = ta - tb; limit = 0.002 * wall * hz;
  printf "ov idle in a window%s%s for %.1f s:\n", options == "" ? "" : " (" options ")",
         keys == "" ? "" : " after the keys " keys, wall
  printf "  CPU        %d ticks of 1/%d s = %.3f %% of one core (target at most %.1f ticks)\n",
         ticks, hz, 100 * ticks / hz / wall, limit
  printf "  wake-ups   %d context switches, %d threads\n", sa - sb, threads
  printf "  resident   %.1f MB (peak %.1f MB; target at most 24 MB)\n", rss / 1024, peak / 1024
  printf "  terminal   %d bytes printed\n", printed
  over = ticks > limit || rss > 24 * 1024
  print over ? "over target" : "within target"
  exit over }'
