#!/usr/bin/env bash
# The first command on a fresh machine.  Installs what is missing, builds the
# library, its example programs and the Brumora workbench, then:
# - with a display (DISPLAY or WAYLAND_DISPLAY set): starts the workbench on
#   the sample catalogue (data/ as the current directory, the sample
#   price-list password set); further arguments go to the workbench (a
#   document to open);
# - without a display: runs the library's example programs on the sample
#   catalogue instead and prints their results, says how to start the
#   workbench on a desktop, and ends with status 0 (1 if an example failed).
# --no-build DIR (first argument): installs and builds nothing and uses the
# existing build in DIR (the tests run the script so).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="$root/build"
built_here=1
if [ "${1:-}" = "--no-build" ]; then
  if [ $# -lt 2 ] || [ ! -d "$2" ]; then
    echo "usage: bash scripts/run-workbench.sh [--no-build BUILD_DIR] [document]" >&2
    exit 2
  fi
  build="$(cd "$2" && pwd)"
  built_here=0
  shift 2
else
  bash scripts/install-deps.sh
  # The workbench is asked for explicitly: an earlier configuration of build/
  # may have left it out.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WORKBENCH=ON >/dev/null
  cmake --build build -j "$(nproc)"
fi
source scripts/sample-settings.sh
app="$build/workbench/Brumora"

# Runs every example program in data/ and prints what it prints; the status
# is 1 when one failed.
run_examples() {
  local failed=0 found=0 program name src about
  for program in "$build"/examples/example_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    found=1
    name="${program##*/example_}"
    src="$root/examples/$name.c"
    about=""
    # The first sentence of the program's opening comment says what it does.
    if [ -f "$src" ]; then
      about=$(awk 'NR == 1, /\*\//' "$src" | tr '\n' ' ' |
        sed -e 's|^/\* *||' -e 's|\*/.*||' -e 's|  *Run it .*||' -e 's|  *| |g' -e 's| *$||')
    fi
    echo
    echo "== examples/$name.c${about:+: $about}"
    if ! (cd "$root/data" && "$program"); then
      echo "!! $name failed" >&2
      failed=1
    fi
  done
  if [ "$found" -eq 0 ]; then
    if [ "$built_here" -eq 1 ]; then
      echo "The example programs were not built: nothing in $build/examples (see the build output above)." >&2
    else
      echo "No example programs in $build/examples: build them there first (cmake --build $build)," >&2
      echo "or run bash scripts/run-workbench.sh without --no-build, which builds them in build/." >&2
    fi
    return 1
  fi
  return "$failed"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the Brumora workbench cannot be shown here."
  echo "Running the library's main jobs instead: the example programs on the sample catalogue in data/."
  echo "Each program prints the inputs it uses, then its results: [n] is the slot of the result array"
  echo "that holds the value (docs/reference.md lists every slot); prices are the sample price list's"
  echo "list prices, which carry no currency unit."
  status=0
  run_examples || status=$?
  echo
  echo "The Brumora workbench is a desktop program and needs a display. To start it,"
  echo "run in a terminal of a desktop session (or over ssh -X, which sets DISPLAY):"
  if [ -x "$app" ]; then
    # Built already: nothing needs building again.
    echo "    bash $root/scripts/run-workbench.sh --no-build $build"
    echo "or, straight:"
    echo "    cd $root/data && source ../scripts/sample-settings.sh && $app"
  else
    echo "    bash $root/scripts/run-workbench.sh"
    if [ "$built_here" -eq 0 ]; then
      echo "which builds the workbench too (the build in $build has none)."
    fi
  fi
  exit "$status"
fi

if [ ! -x "$app" ]; then
  echo "The Brumora workbench was not built: $app is missing (see the build output above)." >&2
  exit 1
fi
cd "$root/data"
exec "$app" "$@"
