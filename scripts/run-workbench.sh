#!/usr/bin/env bash
# Installs what is missing, builds the library and the Brumora workbench, and
# starts the workbench on the sample catalogue (data/ as the current
# directory, the sample price-list password set).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
source scripts/sample-settings.sh
# The workbench is asked for explicitly: an earlier configuration of build/
# may have left it out.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WORKBENCH=ON >/dev/null
cmake --build build -j "$(nproc)"
app="$root/build/workbench/Brumora"
if [ ! -x "$app" ]; then
  echo "The Brumora workbench was not built: $app is missing (see the build output above)." >&2
  exit 1
fi
cd "$root/data"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running Brumora under a virtual X server (xvfb-run)."
  echo "To see the window, run on a desktop session, or: xvfb-run -a -s \"-screen 0 1280x1024x24\" $app"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$app" "$@"
fi
exec "$app" "$@"
