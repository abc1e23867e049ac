#!/usr/bin/env bash
# scripts/check_boundary on a copy of the sources: the copy as it is passes; each planted use of
# the platform above dos/ and gfx/ fails and is named with its file and line; the same use in an
# allowed folder passes; a new folder with sources has to be placed.
# Usage: check_boundary_test.sh CHECK_SCRIPT SOURCE_ROOT
set -uo pipefail

check=$1
source_root=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/ov_boundary.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The C++ sources of the repository, with their paths, without build trees.
copy=$work/copy
mkdir -p "$copy"
(cd "$source_root" &&
    find . -mindepth 1 \( -name '.*' -o -name 'build*' \) -prune -o -type f \
        \( -name '*.cpp' -o -name '*.h' \) -print0 | tar --null -T - -cf -) | tar -xf - -C "$copy"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the check on the copy; sets status and output.
run_check() {
    output=$("$check" "$copy" 2>&1)
    status=$?
}

run_check
[[ $status -eq 0 ]] || fail "the unchanged copy fails the check (status $status): $output"

# file | line planted at its end | expected status
cases=(
    'shell/main_loop.cpp|#include "platform/video.h"|1'
    'files/ini.cpp|  #  include <platform/machine.h>|1'
    'accessories/reader.cpp|#include "../platform/dos_host.h"|1'
    'ui/window.cpp|static int width() { return pc::SCREEN_WIDTH; }|1'
    'filemgr/paths.cpp|int mode() { return pc :: video_mode(); }|1'
    'archive/zip_reader.cpp|using namespace pc;|1'
    'ui/window.h|namespace pc {}|1'
    'dos/dialogs/disk_copy.cpp|#include "platform/video.h"|1'
    'dos/hooks.cpp|int mode() { return pc::video_mode(); }|0'
    'gfx/draw.cpp|#include "platform/machine.h"|0'
    'tests/ui/window_test.cpp|#include "platform/video.h"|0'
    'tools/juv/juv.cpp|int mode() { return pc::video_mode(); }|0'
    'bench/gfx/gfx_bench.cpp|#include "platform/clock.h"|0'
    'newlayer/thing.cpp|int thing() { return 1; }|1'
    'shell/shell.h|// a topic (pc), not a name: npc::walk, spc_count|0'
)

for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    target=$copy/$file
    existed=0
    [[ -e $target ]] && existed=1 && cp "$target" "$work/saved"
    mkdir -p "$(dirname "$target")"
    printf '%s\n' "$line" >>"$target"
    planted_at=$(wc -l <"$target")

    run_check
    if [[ $status -ne $expected ]]; then
        fail "$file with '$line': status $status, expected $expected; output: $output"
    elif [[ $expected -eq 1 && $file != newlayer/* && $output != *"$file:$planted_at:"* ]]; then
        fail "$file with '$line': the output does not name $file:$planted_at: $output"
    elif [[ $file == newlayer/* && $output != *"newlayer/"* ]]; then
        fail "the new folder is not named: $output"
    fi

    if ((existed)); then
        cp "$work/saved" "$target"
    elif [[ $file == newlayer/* ]]; then
        rm -rf "$copy/newlayer"
    else
        rm -f "$target"
    fi
done

# Back to the unchanged copy, which passes again; a missing root is a misuse.
run_check
[[ $status -eq 0 ]] || fail "the restored copy fails the check: $output"
"$check" "$work/none" >/dev/null 2>&1
status=$?
[[ $status -eq 2 ]] || fail "a missing source root gives status $status, expected 2"

if ((failures)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
