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
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WERROR=ON -DQUORVEL_BENCHMARKS=OFF
cmake --build build-release -j "$jobs"
ctest --test-dir build-release -j "$jobs" --output-on-failure --timeout 600

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON -DQUORVEL_BENCHMARKS=OFF \
  -DQUORVEL_WERROR=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize -j "$jobs" --output-on-failure --timeout 600

# The same checks with clang, whose sanitizers see other things.
CC=clang CXX=clang++ cmake -S . -B build-sanitize-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
  -DQUORVEL_BENCHMARKS=OFF -DQUORVEL_WERROR=ON
cmake --build build-sanitize-clang -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize-clang -j "$jobs" --output-on-failure --timeout 600

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_FUZZ=ON \
  -DQUORVEL_WERROR=ON
cmake --build build-fuzz -j "$jobs"
