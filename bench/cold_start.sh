#!/usr/bin/env bash
# Instructions executed by a cold process on the sample catalogue, counted
# by callgrind (valgrind) over the whole process, start-up and exit included:
#   atomiser       one atomiser job (StartJobHum)
#   atomiser+qven  one atomiser job and one COMPUTE_QVEN request
# Usage: bench/cold_start.sh [build directory, default build]
# Build the driver first: cmake --build build --target cold_start
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
driver="$build/bench/cold_start"
if [ ! -x "$driver" ]; then
  echo "missing $driver: cmake --build $build --target cold_start" >&2
  exit 1
fi
if ! command -v valgrind >/dev/null; then
  echo "valgrind is needed (apt-get install valgrind)" >&2
  exit 1
fi
unset QUORVEL_PRICE_PASSWORD QUORVEL_PRICE_PASSWORD_FILE
source "$root/scripts/sample-settings.sh"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

declare -A target=([atomiser]=60000000 [atomiser+qven]=70000000)
status=0
cd "$root/data"
for mode in atomiser atomiser+qven; do
  log="$out/$mode.log"
  valgrind --tool=callgrind --callgrind-out-file="$out/$mode.cg" "$driver" "$mode" >"$out/$mode.stdout" 2>"$log" || {
    echo "$mode: the driver failed" >&2
    cat "$out/$mode.stdout" "$log" >&2
    status=1
    continue
  }
  instructions=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out/$mode.cg")
  start=$(date +%s%N)
  "$driver" "$mode" >/dev/null
  wall=$(( ($(date +%s%N) - start) / 1000000 ))
  verdict=ok
  if [ "$instructions" -gt "${target[$mode]}" ]; then verdict="OVER TARGET"; status=1; fi
  printf '%-14s %12d instructions (target %d) %s; wall %d ms\n' "$mode" "$instructions" "${target[$mode]}" "$verdict" "$wall"
  sed 's/^/    /' "$out/$mode.stdout"
done
exit $status
