#!/usr/bin/env bash
# Starts Levora. Where no sound server or no display is reachable, starts
# private ones (a PulseAudio server with a null sink, Xvfb with a tray host)
# and plays a short demo into the null sink, printing the master volume as
# Levora levels it.
set -euo pipefail
bin=${1:-build/levora}
here=$(cd "$(dirname "$0")" && pwd)
started=()
pids=()

# Stops what was started in reverse order, each before the next, so Levora
# gives back the volume while its display and sound server still run. The
# servers run in sessions of their own, so Ctrl+C reaches only Levora.
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  [ -n "${private_dir:-}" ] && rm -rf "$private_dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! pactl info >/dev/null 2>&1; then
  private_dir=$(mktemp -d /tmp/levora-run-XXXXXX)
  chmod 700 "$private_dir"
  export XDG_RUNTIME_DIR=$private_dir PULSE_RUNTIME_PATH=$private_dir/pulse
  export PULSE_SERVER=unix:$private_dir/pulse/native
  setsid pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --load="module-null-sink sink_name=levora_demo" \
    --load=module-native-protocol-unix >"$private_dir/pulse.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || { echo "Could not start a private PulseAudio server (see $private_dir/pulse.log)" >&2; exit 1; }
  started+=("a private PulseAudio server ($PULSE_SERVER) with a null sink 'levora_demo'")
  demo=1
fi

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  exec 3< <(exec setsid Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
  pids+=($!)
  read -r -t 10 display_number <&3 || { echo "Could not start Xvfb" >&2; exit 1; }
  export DISPLAY=:$display_number
  setsid trayer --edge top --align right --widthtype pixel --width 64 --height 20 >/dev/null 2>&1 &
  pids+=($!)
  started+=("Xvfb on $DISPLAY with the tray host trayer")
fi

"$bin" &
levora_pid=$!
pids+=($levora_pid)

if [ ${#started[@]} -gt 0 ]; then
  echo "Started for this run:"
  printf '  - %s\n' "${started[@]}"
  echo "Press Ctrl+C to stop Levora and everything started for it."
fi

if [ -n "${demo:-}" ]; then
  "$here/demo.sh" "$levora_pid"
fi
wait "$levora_pid"
