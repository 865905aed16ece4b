#!/usr/bin/env bash
# Checks that every C and C++ source of the project is laid out as
# .clang-format states; with --fix, lays them out so.  The layout is that of
# clang-format 14 (Debian 12's, which scripts/install-deps.sh installs):
# other versions lay out some constructs differently, so with another
# version, or none, the check says so and is skipped on a developer's
# machine, and --fix refuses.  Under CI (the environment variable CI set and
# not empty, as CI services set it) a skipped check would pass unseen: there
# it fails instead.
set -euo pipefail
cd "$(dirname "$0")/.."
expected=14
found=
what="clang-format is not installed"
if command -v clang-format >/dev/null; then
  version=$(clang-format --version)
  found=$(sed -n 's/.*clang-format version \([0-9]*\).*/\1/p' <<<"$version")
  what="$version is installed"
fi
if [ "$found" != "$expected" ]; then
  if [ "${1:-}" = "--fix" ]; then
    echo "check-format: the layout is that of clang-format $expected; $what, so nothing is laid out" >&2
    exit 1
  fi
  if [ -n "${CI:-}" ]; then
    echo "check-format: the layout is that of clang-format $expected; $what, so the check cannot run, and under CI (CI=$CI) that fails" >&2
    exit 1
  fi
  echo "check-format: the layout is that of clang-format $expected; $what, so the check is skipped" >&2
  exit 0
fi
mapfile -t sources < <(git ls-files -- '*.c' '*.h' '*.cpp')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${sources[@]}"
else
  clang-format --dry-run -Werror "${sources[@]}"
fi
