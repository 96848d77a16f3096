#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on its built-in
# demo: four virtual instruments of the sample family run on this machine
# (two on pseudo-terminals, one on loopback Modbus TCP, one on loopback UDP)
# and a demo data folder holds a connection profile for each of them.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh"
BUILD_DIR="$BUILD_DIR" BUILD_TARGETS="delvo-cfg delvo-cli delvo-sim delvo_translations" \
  "$ROOT/scripts/build.sh"

BIN="$BUILD_DIR/bin"
DEMO="$BUILD_DIR/demo"
rm -rf "$DEMO"
mkdir -p "$DEMO/CFG" "$DEMO/usb-DT408" "$DEMO/run"
cp -r "$ROOT/data/." "$DEMO/"

SIM_PIDS=()
cleanup() {
  for pid in "${SIM_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

# start_sim NAME ARGS...: starts one virtual instrument and waits until it
# has announced its endpoints.
start_sim() {
  local name="$1"; shift
  local out="$DEMO/run/$name.out"
  "$BIN/delvo-sim" --data "$DEMO" "$@" >"$out" 2>"$DEMO/run/$name.err" &
  SIM_PIDS+=($!)
  for _ in $(seq 100); do
    grep -q '^READY' "$out" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "virtual instrument $name did not start: $(cat "$DEMO/run/$name.err")" >&2
  exit 1
}
endpoint() { grep "^$2 " "$DEMO/run/$1.out" | head -1 | cut -d' ' -f2; }

start_sim DT408 --type DT408 --pty-link "$DEMO/run/ttyDT408" --usb-disk "$DEMO/usb-DT408"
start_sim DR102 --type DR102 --pty-link "$DEMO/run/ttyDR102" --broken-sensor 2
start_sim DT416T --type DT416T --tcp-port 0
start_sim DA404E --type DA404E --udp-port 0
TCP_PORT="$(endpoint DT416T TCP | cut -d: -f2)"
UDP_PORT="$(endpoint DA404E UDP | cut -d: -f2)"

# The profiles file is Windows-1250 with CR LF, as the program writes it.
{
  printf '[DT408 RS-485]\r\nType=DT408\r\nInterface=RS485/RS232\r\nName=DT408 RS-485\r\n'
  printf 'DeviceType=RS485/RS232\r\nEngine=0\r\nRejID=1\r\nCOM=Demo (%s)\r\nBaud=19200\r\nadrModbus=1\r\n' "$DEMO/run/ttyDT408"
  printf '[DR102 RS-485]\r\nType=DR102\r\nInterface=RS485/RS232\r\nName=DR102 RS-485\r\n'
  printf 'DeviceType=RS485/RS232\r\nEngine=0\r\nRejID=200\r\nCOM=Demo (%s)\r\nBaud=19200\r\nadrModbus=1\r\n' "$DEMO/run/ttyDR102"
  printf '[DT416T Modbus TCP]\r\nType=DT416T\r\nInterface=Ethernet\r\nName=DT416T Modbus TCP\r\n'
  printf 'DeviceType=Ethernet\r\nEngine=2\r\nRejID=1\r\nPort=%s\r\nIP=127.0.0.1\r\n' "$TCP_PORT"
  printf '[DA404E UDP]\r\nType=DA404E\r\nInterface=Ethernet\r\nName=DA404E UDP\r\n'
  printf 'DeviceType=Ethernet\r\nEngine=1\r\nRejID=1\r\nPort=%s\r\nIP=127.0.0.1\r\n' "$UDP_PORT"
} >"$DEMO/device.ini"
printf '[options]\r\nDelvoFolder=%s\r\n' "$DEMO" >"$BIN/start.ini"

cat <<INFO
Demo data folder: $DEMO
Virtual instruments: DT408 and DR102 on pseudo-terminals, DT416T on 127.0.0.1:$TCP_PORT (Modbus TCP),
DA404E on 127.0.0.1:$UDP_PORT (UDP). Try the command-line tool beside the window, e.g.:
  $BIN/delvo-cli --data-folder $DEMO profiles
  $BIN/delvo-cli --data-folder $DEMO monitor "DT416T Modbus TCP" --sweeps 3
  $BIN/delvo-cli --data-folder $DEMO --udp-local-port 0 dump "DA404E UDP"
INFO

PROGRAM=("$BIN/delvo-cfg" "$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  # A machine without a desktop (a server, a container): the window opens
  # on a virtual X display instead; end the program with Ctrl+C.
  echo "No display found: starting delvo-cfg on a virtual X display (xvfb-run)." >&2
  if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    export XDG_RUNTIME_DIR="$(mktemp -d)"
    chmod 700 "$XDG_RUNTIME_DIR"
  fi
  xvfb-run -a -s "-screen 0 1280x1024x24" "${PROGRAM[@]}"
else
  "${PROGRAM[@]}"
fi
