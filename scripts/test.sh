#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test: in the
# normal build, in a Release build (the users' optimisation level, with the
# install test), and under AddressSanitizer and UndefinedBehaviorSanitizer
# with GCC and with clang; then builds the fuzz targets with clang (running
# them is manual, see the README).  Warnings are errors here, and so is a
# source file that is not laid out as .clang-format states.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
source scripts/sample-settings.sh
jobs=$(nproc)

# The builds are the presets of CMakePresets.json, which hold their options.
for preset in dev release sanitize sanitize-clang; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
