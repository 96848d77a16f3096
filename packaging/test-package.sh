#!/usr/bin/env bash
# test-package.sh BUILD_DIR: the Debian package as a user gets it. Builds it
# with CPack from a built tree, checks it with lintian (no errors, no
# warnings), the desktop entry and the AppStream metainfo with their
# validators and the manual pages with man, unpacks it into a temporary root
# and runs the unpacked programs from there with a fresh HOME:
#   - delvo-cli answers in English (the catalogue of the package's share
#     folder), lists the sample types and identifies a delvo-sim instrument
#     through a profile in the user's configuration folder;
#   - delvo-cfg starts offscreen, creates its settings in the fresh user
#     folders and seeds the user's data folder, and stores its settings there
#     when it is told to end;
#   - after the package's data are replaced by a newer copy (a new type, a
#     changed description), a second start keeps the profile, the selection
#     the first runs saved and the description the user edited, and adds the
#     new type.
# Every wait has a deadline. Exits non-zero at the first failure.
set -euo pipefail

BUILD="$(cd "${1:?usage: test-package.sh BUILD_DIR}" && pwd)"
WORK="$(mktemp -d)"
SIM_CHILD=""
GUI_PID=""
cleanup() {
  [[ -n "$SIM_CHILD" ]] && kill "$SIM_CHILD" 2>/dev/null || true
  [[ -n "$GUI_PID" ]] && kill -KILL "$GUI_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

step() { printf '\n== %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
expect_file() { [[ -f "$1" ]] || fail "missing $1"; }
# contains FILE TEXT: the file holds the text (fixed string)
contains() { grep -qF -- "$2" "$1" || fail "$1 does not contain: $2"; }

step "package"
cpack -G DEB -B "$WORK/out" --config "$BUILD/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log"; fail "cpack"; }
DEB="$(ls "$WORK"/out/delvo-cfg_*.deb)"
echo "$DEB"
dpkg-deb -c "$DEB"
dpkg-deb -f "$DEB" Depends

step "lintian"
# Left at information level, each explained in packaging/README.md.
lintian --fail-on error,warning --display-info "$DEB" 2>&1 | grep -v 'root privileges' ||
  true
lintian --fail-on error,warning "$DEB" >/dev/null 2>&1 || fail "lintian reports errors or warnings"

step "unpacked"
ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
BIN="$ROOT/usr/bin"
SHARE="$ROOT/usr/share"
for program in delvo-cfg delvo-cli delvo-sim; do [[ -x "$BIN/$program" ]] || fail "no $program"; done
desktop-file-validate "$SHARE/applications/example.delvo.DelvoCfg.desktop" ||
  fail "desktop entry"
appstreamcli validate --no-net "$SHARE/metainfo/example.delvo.DelvoCfg.metainfo.xml" ||
  fail "AppStream metainfo"
expect_file "$SHARE/icons/hicolor/scalable/apps/example.delvo.DelvoCfg.svg"
expect_file "$SHARE/bash-completion/completions/delvo-cli"
for page in delvo-cfg delvo-cli delvo-sim; do
  MANWIDTH=80 man --warnings -E UTF-8 -l "$SHARE/man/man1/$page.1.gz" >"$WORK/$page.txt" \
    2>"$WORK/$page.err"
  [[ ! -s "$WORK/$page.err" ]] || { cat "$WORK/$page.err"; fail "man page $page"; }
  contains "$WORK/$page.txt" "NAME"
done
for lang in pl en; do
  pdf="$SHARE/doc/delvo-cfg/manual_delvo-cfg_$lang.pdf"
  pages="$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')"
  [[ "${pages:-0}" -ge 5 ]] || fail "$pdf has ${pages:-no} pages"
done
pdftotext "$SHARE/doc/delvo-cfg/manual_delvo-cfg_en.pdf" "$WORK/manual_en.txt"
contains "$WORK/manual_en.txt" "User manual"
contains "$WORK/manual_en.txt" "delvo-cli"

# A fresh user: no settings, no data, XDG defaults below HOME.
export HOME="$WORK/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME DELVO_PASSWORD
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
CONFIG="$HOME/.config/delvo-cfg"
DATA="$HOME/.local/share/delvo-cfg"
ls -lR "$BIN" >"$WORK/bin-before.txt"

step "delvo-cli"
"$BIN/delvo-cli" --help >"$WORK/help.txt"
head -1 "$WORK/help.txt" | grep -q '^Usage: delvo-cli' || fail "--help is not in English"
"$BIN/delvo-cli" types >"$WORK/types.txt"
cat "$WORK/types.txt"
diff <(printf 'DT408\nDA404E\nDT416T\nDR102\n') "$WORK/types.txt" || fail "types"
expect_file "$DATA/devices.xml"
expect_file "$DATA/devicecfg/DT416T.xml"

# run_gui: delvo-cfg from the package until it has opened its settings
# (every start writes [options] delvofolder, a copy that is never read back,
# so the test takes the line away first), then SIGTERM: it must end on its
# own and store its settings, as a normal close does.
run_gui() {
  [[ -f "$CONFIG/DelvoCFG.ini" ]] && sed -i '/^delvofolder=/d' "$CONFIG/DelvoCFG.ini"
  "$BIN/delvo-cfg" >"$WORK/gui.out" 2>&1 &
  GUI_PID=$!
  local polls=0
  until grep -q '^delvofolder=' "$CONFIG/DelvoCFG.ini" 2>/dev/null; do
    kill -0 "$GUI_PID" 2>/dev/null || { cat "$WORK/gui.out"; fail "delvo-cfg ended by itself"; }
    ((polls++ < 300)) || { cat "$WORK/gui.out"; fail "delvo-cfg opened no settings in 30 s"; }
    sleep 0.1
  done
  kill -TERM "$GUI_PID"
  local status=0
  timeout 20 tail --pid="$GUI_PID" -f /dev/null || { kill -KILL "$GUI_PID"; fail "delvo-cfg did not end"; }
  wait "$GUI_PID" || status=$?
  GUI_PID=""
  [[ $status -eq 0 ]] || { cat "$WORK/gui.out"; fail "delvo-cfg ended with $status"; }
}

step "delvo-cfg, first start"
rm -rf "$CONFIG" "$DATA"
run_gui
expect_file "$CONFIG/DelvoCFG.ini"
contains "$CONFIG/DelvoCFG.ini" "delvofolder=$DATA/"
contains "$CONFIG/DelvoCFG.ini" "[fMain]"
expect_file "$DATA/devices.xml"
expect_file "$DATA/devicecfg/DT408.xml"
[[ -d "$DATA/CFG" ]] || fail "no CFG folder in $DATA"
ls -lR "$BIN" >"$WORK/bin-after.txt"
diff "$WORK/bin-before.txt" "$WORK/bin-after.txt" || fail "something was written beside the programs"

step "a profile, and delvo-cli identifies a delvo-sim instrument through it"
coproc SIM { exec "$BIN/delvo-sim" --data "$SHARE/delvo-cfg/data" --type DT416T --tcp-port 0; }
SIM_CHILD=$SIM_PID
TCP_PORT=""
while IFS= read -r -t 20 line <&"${SIM[0]}"; do
  [[ $line == TCP\ * ]] && TCP_PORT="${line##*:}"
  [[ $line == READY ]] && break
done
[[ -n "$TCP_PORT" ]] || fail "delvo-sim did not start"
# the profile as the profile dialog writes it (Windows-1250, CR LF), and
# selected in the program's settings
printf '[Piec 1]\r\nType=DT416T\r\nInterface=Ethernet\r\nName=Piec 1\r\nDeviceType=Ethernet\r\nEngine=2\r\nRejID=1\r\nPort=%s\r\nIP=127.0.0.1\r\n' \
  "$TCP_PORT" >"$CONFIG/device.ini"
sed -i 's/^device=.*/device=0\r/' "$CONFIG/DelvoCFG.ini"
grep -q '^device=0' "$CONFIG/DelvoCFG.ini" || fail "no selection in DelvoCFG.ini"
cp "$CONFIG/device.ini" "$WORK/device.ini.saved"
"$BIN/delvo-cli" profiles | grep -qx 'Piec 1' || fail "profiles"
"$BIN/delvo-cli" identify "Piec 1" >"$WORK/identify.txt" || { cat "$WORK/identify.txt"; fail "identify"; }
cat "$WORK/identify.txt"
contains "$WORK/identify.txt" "Device type: DT416T"
kill "$SIM_CHILD"
SIM_CHILD=""

step "a newer package's data"
# the user corrected a description
printf '<!-- corrected by the service -->\n' >>"$DATA/devicecfg/DT408.xml"
cp "$DATA/devicecfg/DT408.xml" "$WORK/DT408.user.xml"
NEWER="$WORK/newer-data"
cp -r "$SHARE/delvo-cfg/data" "$NEWER"
printf '<!-- version 2 -->\n' >>"$NEWER/devicecfg/DT408.xml"
cp "$NEWER/devicecfg/DT408.xml" "$NEWER/devicecfg/DT409.xml"
sed -i 's#</devices>#  <device type="DT409"><interface><USB/></interface></device>\n</devices>#' \
  "$NEWER/devices.xml"
printf '409=DT409\r\n' >>"$NEWER/devicecfg/dv_id.cfg"
rm -rf "$SHARE/delvo-cfg/data"
mv "$NEWER" "$SHARE/delvo-cfg/data"

step "delvo-cfg, second start"
run_gui
cmp "$CONFIG/device.ini" "$WORK/device.ini.saved" || fail "the profile changed"
grep -q '^device=0' "$CONFIG/DelvoCFG.ini" || fail "the second start lost the selected profile"
cmp "$DATA/devicecfg/DT408.xml" "$WORK/DT408.user.xml" || fail "the user's description was replaced"
expect_file "$DATA/devicecfg/DT409.xml"
contains "$DATA/devices.xml" 'type="DT409"'
contains "$DATA/devicecfg/dv_id.cfg" "409=DT409"
"$BIN/delvo-cli" types | grep -qx DT409 || fail "the new type is not offered"

step "passed"
