#!/usr/bin/env bash
# Runs the Windows build's own tests (each under Wine, see tests/support/wine-run.sh).
set -euo pipefail
build=$1
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "No Windows build in $build (make windows): skipped"
  exit 77
fi
exec ctest --test-dir "$build" --output-on-failure --no-tests=error
