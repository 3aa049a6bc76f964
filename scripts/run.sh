#!/usr/bin/env bash
# Installs what is missing, builds Orvane and starts it.
#
# Orvane starts with --demo: when no controller is configured for the saved
# serial port (port 1 when none is saved), it starts the controller simulator
# on that port for as long as it runs, and writes a small demo parameter file
# for the port if it has none. A port counts as configured when
# build/bin/SerialPorts.ini maps it to a device that exists.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target Orvane brellsim

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display; start it from a desktop session (or under xvfb-run)." >&2
    exit 1
fi
exec build/bin/Orvane --demo "$@"
