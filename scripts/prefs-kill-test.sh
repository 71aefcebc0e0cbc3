#!/usr/bin/env bash
# prefs-kill-test.sh [BUILD_DIR] [RUNS] (BUILD_DIR absolute or below the checkout): kills a process writing settings at random moments
# (SIGKILL from outside, 100 runs by default) and checks that every write that had returned is in
# the file afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
PREFS_KILL_RUNS=${2:-100} "$build/engine/io/engine_io_tests" \
  --gtest_filter='PrefsTest.AcknowledgedWritesSurviveSigkillFromOutside'
