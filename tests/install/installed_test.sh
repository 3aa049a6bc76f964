#!/usr/bin/env bash
# The installed program as a user uses it:
#   installed_test.sh <build folder> <installed_language_click>
# 1. the packages of scripts/package.sh: lintian finds no error, the desktop
#    entry and the AppStream metainfo are valid, the dependencies are computed;
# 2. installed (apt-get as root, as CI runs; else unpacked into a folder of
#    their own), with HOME and every XDG folder in a temporary folder:
#    Orvane --demo --remote starts the simulator, a move through the installed
#    Python client is journaled, a language switch survives a restart, the
#    README's embedding example builds against libtarnix-dev and moves an axis,
#    the administrator's port map is read and copied, and nothing is written
#    under /usr or /etc;
# 3. the build tree's program, portable: its files stay beside it.
# The packages are purged at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
click="$2"
work="$(mktemp -d)"
started=()
installed_by_apt=0

say() { echo "installed_test: $*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ "$installed_by_apt" = 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq orvane libtarnix-dev python3-orvane >/dev/null ||
            say "the packages could not be purged"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Waits until the command succeeds, checking again on each pass; gives up
# after `seconds` (a program that never gets there).
wait_until() {
    local seconds="$1" what="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "$what"
        sleep 0.2
    done
}

# ---- 1. The packages ---------------------------------------------------------
mapfile -t debs < <(BUILD_DIR="$build" "$root/scripts/package.sh")
[ ${#debs[@]} -eq 3 ] || fail "package.sh made ${#debs[@]} packages, not 3: ${debs[*]}"
deb_of() { printf '%s\n' "${debs[@]}" | grep "/$1_"; }
orvane_deb="$(deb_of orvane)"
dev_deb="$(deb_of libtarnix-dev)"
python_deb="$(deb_of python3-orvane)"
version="$(dpkg-deb -f "$orvane_deb" Version)"

for deb in "${debs[@]}"; do
    say "lintian $(basename "$deb")"
    lintian --fail-on error --tag-display-limit 0 "$deb" >&2 || fail "lintian reports an error in $deb"
done

look="$work/look"
dpkg-deb -x "$orvane_deb" "$look"
appstreamcli validate --no-net "$look/usr/share/metainfo/org.orvane.Orvane.metainfo.xml" >&2 ||
    fail "the metainfo is not valid"
desktop-file-validate "$look/usr/share/applications/org.orvane.Orvane.desktop" || fail "the desktop entry is not valid"
grep -q '^Categories=Science;Engineering;$' "$look/usr/share/applications/org.orvane.Orvane.desktop" ||
    fail "the desktop entry's categories"
for file in usr/bin/Orvane usr/bin/brellsim usr/share/icons/hicolor/scalable/apps/org.orvane.Orvane.svg \
    usr/share/icons/hicolor/48x48/apps/org.orvane.Orvane.png usr/share/man/man1/Orvane.1.gz \
    usr/share/man/man1/brellsim.1.gz usr/share/doc/orvane/copyright; do
    [ -e "$look/$file" ] || fail "orvane lacks /$file"
done
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
ls "$look/usr/lib/$multiarch"/libTarnix.so.* >/dev/null || fail "orvane lacks the library"
dpkg-deb -f "$orvane_deb" Depends | grep >/dev/null libqt6widgets6 || fail "orvane's dependencies were not computed"
dpkg-deb -f "$dev_deb" Depends | grep -F >/dev/null "orvane (= $version)" || fail "libtarnix-dev does not need orvane $version"

# ---- 2. Installed ------------------------------------------------------------
if [ "$(id -u)" -eq 0 ]; then
    say "apt-get install the packages"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq orvane libtarnix-dev python3-orvane >/dev/null 2>&1 || true
    installed_by_apt=1
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "$orvane_deb" "$dev_deb" "$python_deb" >&2
    system=""
    unset PYTHONPATH
else
    say "unpack the packages (not root)"
    system="$work/system"
    for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$system"; done
    export LD_LIBRARY_PATH="$system/usr/lib/$multiarch"
    export PYTHONPATH="$system/usr/lib/python3/dist-packages"
    # Unpacked, no maintainer script compiled the client: nothing may be
    # written beside it.
    export PYTHONDONTWRITEBYTECODE=1
fi
prefix="$system/usr"
# The client is packaged for Debian's Python 3, whatever else is on the path.
python=/usr/bin/python3

# A user of their own: every XDG folder in the temporary folder, and an
# administrator's port map naming port 9.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/config" XDG_STATE_HOME="$HOME/state" XDG_DATA_HOME="$HOME/data"
export XDG_CACHE_HOME="$HOME/cache" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_DIRS="$work/xdg"
export XDG_DATA_DIRS="$prefix/share"
mkdir -p "$HOME" "$XDG_CONFIG_DIRS/tarnix"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[Ports]\nCOM9=/dev/orvane-lab-port\n' >"$XDG_CONFIG_DIRS/tarnix/SerialPorts.ini"
touch "$work/stamp"

"$prefix/bin/Orvane" --version | grep -x >/dev/null "Orvane ${version%-*}" || fail "Orvane --version"
"$prefix/bin/brellsim" --version | grep >/dev/null "^brellsim ${version%-*}" || fail "brellsim --version"
"$prefix/bin/Orvane" --help | grep >/dev/null -- --paths || fail "Orvane --help"
"$prefix/bin/Orvane" --paths >"$work/paths"
grep -qx "mode: installed" "$work/paths" || fail "the installed program is not in installed mode"
grep -qx "settings: $XDG_CONFIG_HOME/orvane/Info.ini" "$work/paths" || fail "--paths: settings"
grep -qx "port map: $XDG_CONFIG_HOME/tarnix/SerialPorts.ini" "$work/paths" || fail "--paths: port map"
grep -qx "motion journal: $XDG_STATE_HOME/orvane/logs/motion-<day>.jsonl" "$work/paths" || fail "--paths: journal"

# A display, and the program on it.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
started+=($!)
wait_until 30 "Xvfb did not start" test -s "$work/display"
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb

socket="$XDG_RUNTIME_DIR/orvane/control.sock"
start_orvane() {
    "$prefix/bin/Orvane" "$@" 2>>"$work/orvane.err" &
    orvane=$!
    started+=("$orvane")
}
orvane_listens() {
    kill -0 "$orvane" 2>/dev/null || fail "Orvane ended: $(cat "$work/orvane.err")"
    [ -S "$socket" ] && "$python" -c "import orvane; orvane.connect().close()" 2>/dev/null
}
stop_orvane() {
    kill "$orvane"
    wait "$orvane" || true
}

start_orvane --demo --remote
wait_until 60 "Orvane did not listen on $socket" orvane_listens
say "move X through the installed Python client"
"$python" - "$prefix" <<'EOF' || fail "the move through the Python client"
import os, sys
import orvane
assert os.path.realpath(orvane.__file__).startswith(os.path.realpath(sys.argv[1])), orvane.__file__
with orvane.connect() as station:
    station.take_control("installed test")
    x = station.axis("X")
    before = x.read().steps
    status = x.move_by(400, "step").wait(60)
    assert status.success, status
    assert x.read().steps == before + 400
    station.release_control()
EOF
journal_has_move() { grep -qs '"requested":400,' "$XDG_STATE_HOME"/orvane/logs/motion-*.jsonl; }
wait_until 30 "the move is not in the journal under $XDG_STATE_HOME/orvane/logs" journal_has_move
grep -q '^COM9=/dev/orvane-lab-port' "$XDG_CONFIG_HOME/tarnix/SerialPorts.ini" ||
    fail "the administrator's port map was not copied to the user's"
[ -s "$XDG_CONFIG_HOME/tarnix/BrellParameter1.ini" ] || fail "no demo parameter file in the user's folder"

say "switch to Chinese, restart"
"$click" "Orvane Motion Control" || fail "the language could not be switched"
chinese_title() { xdotool search --onlyvisible --name '运动控制软件' >/dev/null; }
wait_until 30 "the window did not turn Chinese" chinese_title
stop_orvane
start_orvane --demo --remote
wait_until 60 "Orvane did not start again" orvane_listens
wait_until 30 "the Chinese language did not survive the restart" chinese_title
stop_orvane
grep -q '^Language=0' "$XDG_CONFIG_HOME/orvane/Info.ini" || fail "Info.ini does not hold the language"

say "the README's embedding example against libtarnix-dev"
host="$work/stagehost"
mkdir -p "$host"
# Read whole before awk takes its part: an awk that ends early would cut a
# writer in a pipe short (SIGPIPE), and pipefail would end the test.
section="$(sed -n '/^## Embed the component/,/^## /p' "$root/README.md")"
awk '/^```cmake/{f=1;next} /^```/{if(f)exit} f' <<<"$section" >"$host/CMakeLists.txt"
awk '/^```cpp/{f=1;next} /^```/{if(f)exit} f' <<<"$section" >"$host/main.cpp"
grep -q 'find_package(Tarnix' "$host/CMakeLists.txt" || fail "no CMake file in the README's example"
cmake -S "$host" -B "$host/build" -G Ninja "-DCMAKE_PREFIX_PATH=$prefix" >&2
cmake --build "$host/build" >&2
"$prefix/bin/brellsim" --port 1 --demo-parameters --log "$work/brellsim.log" >"$work/brellsim.out" &
started+=($!)
wait_until 30 "the installed simulator did not start" grep -q '^DEVICE ' "$work/brellsim.out"
QT_QPA_PLATFORM=offscreen "$host/build/stagehost" 2>"$work/stagehost.err" &
started+=($!)
wait_until 60 "the example host did not move X: $(cat "$work/stagehost.err")" grep -q 'X+1500' "$work/brellsim.log"

say "nothing written under /usr or /etc"
if [ -z "$system" ]; then
    written="$(find /usr /etc -xdev -newer "$work/stamp" -not -type d 2>/dev/null | sed -n 1,5p)"
else
    written="$(find "$system" -newer "$work/stamp" -not -type d | sed -n 1,5p)"
fi
[ -z "$written" ] || fail "written beside the installed files: $written"

# ---- 3. The build tree's program stays portable -------------------------------
say "the build tree's program, portable"
"$build/bin/Orvane" --paths >"$work/portable-paths"
grep -qx "mode: portable (Orvane.portable in $build/bin)" "$work/portable-paths" || fail "build/bin is not portable"
grep -qx "settings: $build/bin/Info.ini" "$work/portable-paths" || fail "the portable settings are not in build/bin"
portable="$work/portable"
mkdir "$portable"
cp "$build/bin/Orvane" "$build/bin/brellsim" "$build/bin/Orvane.portable" "$portable/"
cp -P "$build/bin"/libTarnix.so.* "$portable/"
rm -rf "$XDG_RUNTIME_DIR/orvane" "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
export PYTHONPATH="$root/python"
(cd "$portable" && QT_QPA_PLATFORM=offscreen exec ./Orvane --demo --remote 2>>"$work/orvane.err") &
orvane=$!
started+=("$orvane")
wait_until 60 "the portable Orvane did not listen" orvane_listens
"$python" - <<'EOF' || fail "the move of the portable program"
import orvane
with orvane.connect() as station:
    station.take_control("portable test")
    assert station.axis("X").move_by(400, "step").wait(60).success
    station.release_control()
EOF
portable_journal() { grep -qs '"requested":400,' "$portable"/logs/motion-*.jsonl; }
wait_until 30 "the portable program's journal is not beside it" portable_journal
stop_orvane
for file in Info.ini SerialPorts.ini BrellParameter1.ini; do
    [ -e "$portable/$file" ] || fail "the portable program's $file is not beside it"
done
[ ! -e "$XDG_CONFIG_HOME" ] && [ ! -e "$XDG_STATE_HOME" ] || fail "the portable program wrote into the user's folders"
say "passed"
