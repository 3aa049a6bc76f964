#!/usr/bin/env bash
# Makes the Debian packages of the suite with CPack:
#   orvane          the programs, the component library, desktop entry, icons,
#                   metainfo, manual pages;
#   libtarnix-dev   the headers, the library's link and CMake package;
#   python3-orvane  the remote control's Python client.
# Installs what is missing, builds the installed targets in Release in the
# build folder (BUILD_DIR, default build/; its other settings are kept, so the
# test build's binaries are reused) and prints the packages' paths last.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${BUILD_DIR:-$root/build}")"

"$root/scripts/install-deps.sh" >&2

multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
# The packages' folders: programs in /usr/bin, the library in the multiarch
# folder. The build's own copies in build/bin stay as they are.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    "-DCMAKE_INSTALL_LIBDIR=lib/$multiarch" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >&2
cmake --build "$build" -j"$(nproc)" --target Orvane brellsim Tarnix orvane_desktop_files >&2

rm -rf "$build/packages"
(cd "$build" && cpack -G DEB) >&2
ls -1 "$build"/packages/*.deb
