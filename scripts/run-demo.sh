#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on its built-in
# demo: four virtual instruments of the sample family run on this machine
# (two on pseudo-terminals, one on loopback Modbus TCP, one on loopback UDP),
# each measuring a plant of its own (sim/demo/*.ini: channel names and
# units, process levels, settings), and a demo data folder holds a
# connection profile for each of them.
#
# Whatever ends the demo ends everything it started: closing the window,
# Ctrl+C, a termination signal, a window that fails to start, a failure on
# the way. Without a desktop the window opens on a virtual X display of the
# demo's own (Xvfb); run under xvfb-run, it uses that one. Every process the
# demo starts also gets a parent-death signal, so even a script killed
# outright leaves nothing behind.
#
# Arguments are passed to the program. BUILD_DIR chooses the build folder.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh"
BUILD_DIR="$BUILD_DIR" BUILD_TARGETS="delvo-cfg delvo-cli delvo-sim delvo_translations" \
  "$ROOT/scripts/build.sh"

BIN="$BUILD_DIR/bin"
DEMO="$BUILD_DIR/demo"
rm -rf "$DEMO"
mkdir -p "$DEMO/CFG" "$DEMO/usb-DT408" "$DEMO/run" "$DEMO/plant"
cp -r "$ROOT/data/." "$DEMO/"
cp "$ROOT"/sim/demo/*.ini "$DEMO/plant/"

PROGRAM_PID=""
XVFB_PID=""
SIM_PIDS=()

# end_processes PID...: asks them to end (SIGTERM) and gives them five
# seconds before killing what is left.
end_processes() {
  local pids=()
  for pid in "$@"; do
    [[ -n "$pid" ]] && kill -TERM "$pid" 2>/dev/null && pids+=("$pid")
  done
  for _ in $(seq 50); do
    local alive=()
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive+=("$pid"); done
    ((${#alive[@]} == 0)) && return 0
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
}

# The window first, while its instruments and its display are still there,
# so it closes as a user closes it and stores its settings; then the rest.
stop_all() {
  trap - EXIT INT TERM HUP
  end_processes "$PROGRAM_PID"
  end_processes "${SIM_PIDS[@]}" "$XVFB_PID"
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Prefixed to a command: it receives SIGTERM when its parent dies, however
# that dies.
DIES_WITH_PARENT=(setpriv --pdeathsig TERM)

# start_sim NAME ARGS...: starts one virtual instrument measuring the plant
# of its type and waits until it has announced its endpoints.
start_sim() {
  local name="$1"; shift
  local out="$DEMO/run/$name.out" err="$DEMO/run/$name.err"
  "${DIES_WITH_PARENT[@]}" "$BIN/delvo-sim" --data "$DEMO" --plant "$DEMO/plant/$name.ini" "$@" >"$out" 2>"$err" &
  local pid=$!
  SIM_PIDS+=("$pid")
  for _ in $(seq 100); do
    grep -q '^READY' "$out" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "virtual instrument $name did not start: $(cat "$err")" >&2
  exit 1
}
endpoint() { grep "^$2 " "$DEMO/run/$1.out" | head -1 | cut -d' ' -f2; }

# The channel names and units of a plant file as the keys of a serial
# profile (ch<n>, u<n>): the link reads them after identification, as
# serial instruments serve no names over the line.
profile_names() {
  sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$1" | awk '
    /^\[/ { channel = ""; if (tolower($0) ~ /^\[chan[0-9]+\]$/) channel = substr($0, 6, length($0) - 6); next }
    channel != "" && /^Name=/ { print "ch" channel "=" substr($0, 6) }
    channel != "" && /^Unit=/ { print "u" channel "=" substr($0, 6) }'
}

start_sim DT408 --type DT408 --pty-link "$DEMO/run/ttyDT408" --usb-disk "$DEMO/usb-DT408"
start_sim DR102 --type DR102 --pty-link "$DEMO/run/ttyDR102"
start_sim DT416T --type DT416T --tcp-port 0
start_sim DA404E --type DA404E --udp-port 0
TCP_PORT="$(endpoint DT416T TCP | cut -d: -f2)"
UDP_PORT="$(endpoint DA404E UDP | cut -d: -f2)"

# The files are Windows-1250 with CR LF, as the program writes them; the
# texts are those the program writes with its English interface, which a
# fresh settings file starts in.
to_1250() { sed 's/$/\r/' | iconv -f UTF-8 -t CP1250; }
SERIAL_KIND="RS485/RS232 or programmer DV310/DV320 (virtual COM)"
{
  printf '[DT408 RS-485]\nType=DT408\nInterface=%s\nName=DT408 RS-485\n' "$SERIAL_KIND"
  printf 'DeviceType=%s\nEngine=0\nRejID=1\nCOM=Extra port (%s)\nBaud=19200\nadrModbus=1\n' \
    "$SERIAL_KIND" "$DEMO/run/ttyDT408"
  profile_names "$DEMO/plant/DT408.ini"
  printf '[DR102 RS-485]\nType=DR102\nInterface=%s\nName=DR102 RS-485\n' "$SERIAL_KIND"
  printf 'DeviceType=%s\nEngine=0\nRejID=200\nCOM=Extra port (%s)\nBaud=19200\nadrModbus=1\n' \
    "$SERIAL_KIND" "$DEMO/run/ttyDR102"
  profile_names "$DEMO/plant/DR102.ini"
  printf '[DT416T Modbus TCP]\nType=DT416T\nInterface=Ethernet\nName=DT416T Modbus TCP\n'
  printf 'DeviceType=Ethernet\nEngine=2\nRejID=1\nPort=%s\nIP=127.0.0.1\n' "$TCP_PORT"
  printf '[DA404E UDP]\nType=DA404E\nInterface=Ethernet\nName=DA404E UDP\n'
  printf 'DeviceType=Ethernet\nEngine=1\nRejID=1\nPort=%s\nIP=127.0.0.1\n' "$UDP_PORT"
} | to_1250 >"$DEMO/device.ini"
# The pseudo-terminals join the profile dialog's serial port list.
printf '[Konfiguracja]\nExtraPorts=%s;%s\n' "$DEMO/run/ttyDT408" "$DEMO/run/ttyDR102" \
  | to_1250 >"$DEMO/CFG/DelvoCFG.ini"
printf '[options]\nDelvoFolder=%s\n' "$DEMO" | to_1250 >"$BIN/start.ini"

cat <<INFO
Demo data folder: $DEMO
Virtual instruments: DT408 and DR102 on pseudo-terminals, DT416T on 127.0.0.1:$TCP_PORT (Modbus TCP),
DA404E on 127.0.0.1:$UDP_PORT (UDP); their plants: $DEMO/plant/. Try the command-line tool beside
the window, e.g.:
  $BIN/delvo-cli --data-folder $DEMO profiles
  $BIN/delvo-cli --data-folder $DEMO monitor "DT416T Modbus TCP" --sweeps 3
  $BIN/delvo-cli --data-folder $DEMO --udp-local-port 0 dump "DA404E UDP"
INFO

# An X server for the window on a machine without a desktop (a server, a
# container). Only holders of its cookie may connect; the server takes the
# cookie whatever its display number, which it chooses and reports itself.
start_virtual_display() {
  local auth="$DEMO/run/Xauthority" number="$DEMO/run/display" cookie
  cookie="$(mcookie)"
  xauth -q -f "$auth" add :0 . "$cookie"
  "${DIES_WITH_PARENT[@]}" Xvfb -displayfd 3 -auth "$auth" -screen 0 1280x1024x24 -nolisten tcp \
    3>"$number" 2>"$DEMO/run/xvfb.err" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [[ -s "$number" ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s "$number" ]]; then
    echo "virtual display did not start: $(cat "$DEMO/run/xvfb.err")" >&2
    exit 1
  fi
  export DISPLAY=":$(cat "$number")" XAUTHORITY="$auth"
  xauth -q -f "$auth" add "$DISPLAY" . "$cookie"
  if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    export XDG_RUNTIME_DIR="$DEMO/run/xdg"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
  fi
}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display found: delvo-cfg opens on a virtual X display (Xvfb); end it with Ctrl+C." >&2
  start_virtual_display
fi
# Started in the background so that a signal to this script is handled at
# once (bash runs traps only between commands) and the window is ended too.
"${DIES_WITH_PARENT[@]}" "$BIN/delvo-cfg" "$@" &
PROGRAM_PID=$!
STATUS=0
wait "$PROGRAM_PID" || STATUS=$?
exit "$STATUS"
