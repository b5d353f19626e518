#!/usr/bin/env bash
# Plays a short programme into the current PulseAudio server while Levora
# runs, printing the sink volume twice a second: a quiet warbling tone, a
# passage 30 dB louder, the quiet one again, silence, then a sudden full-scale tone.
set -euo pipefail
levora_pid=$1
dir=$(mktemp -d /tmp/levora-demo-XXXXXX)
trap 'rm -rf "$dir"' EXIT

sox -n -r 44100 -c 2 -b 16 "$dir/quiet.wav"  synth 8 sine 440 tremolo 3 20 gain -38
sox -n -r 44100 -c 2 -b 16 "$dir/loud.wav"   synth 8 sine 440 tremolo 3 20 gain -8
sox -n -r 44100 -c 2 -b 16 "$dir/silence.wav" trim 0 4
sox -n -r 44100 -c 2 -b 16 "$dir/tone.wav"   synth 3 sine 1000 gain -0.1
sink=$(pactl get-default-sink)

for part in quiet loud quiet silence tone; do
  paplay "$dir/$part.wav" &
  player=$!
  while kill -0 "$player" 2>/dev/null; do
    kill -0 "$levora_pid" 2>/dev/null || exit 0
    printf '%-8s sink volume %s\n' "$part" "$(pactl get-sink-volume "$sink" | grep -oE '(-?[0-9.]+|-inf) dB' | head -1)"
    sleep 0.5
  done
done
echo "Demo finished; Levora keeps running."
