#!/usr/bin/env bash
# What the open Date & Time window costs: ov idle in a window (idle_cpu.sh), once on the
# desktop and once with the clock opened from the shipped icon bar (Right, Enter: its
# "Date & Time" icon), each over SECONDS; then the difference in processor time.
#   clock_cpu.sh PATH/TO/ov [SECONDS]
# Target: the clock costs at most 1 percentage point of one core above the idle desktop; the
# exit status is 1 when it costs more.
set -euo pipefail
here=$(dirname "$0")
ov=$1
seconds=${2:-10}

percent() { sed -n 's/.* = \([0-9.]*\) % of one core.*/\1/p' <<<"$1"; }
desktop=$("$here/idle_cpu.sh" "$ov" "$seconds" || true)
clock=$(OV_KEYS="Right Return" "$here/idle_cpu.sh" "$ov" "$seconds" || true)
echo "$desktop"
echo "$clock"
awk -v d="$(percent "$desktop")" -v c="$(percent "$clock")" 'BEGIN {
  if (d == "" || c == "") { print "no figure"; exit 1 }
  printf "the open clock costs %.3f percentage points of one core above the idle desktop (target at most 1)\n", c - d
  over = c - d > 1
  print over ? "over target" : "within target"
  exit over }'
