#!/usr/bin/env bash
# The error of the linear list at its last image, measured against the exact
# list (/E), for sequences of 2 min, 10 min, 1 h and 3 h (one image per
# second) starting at altitudes 30, 60 and 80 degrees, latitude 45, azimuth
# 135. Prints a Markdown table: the error in degrees and in pixels at 1000
# pixels from the centre. The exact list is itself right to 0.0005 degree
# (its printed third decimal) plus at most 1e-6 degree of model error.
#   usage: bench/accuracy.sh path/to/rotchamp
set -euo pipefail
program=$(realpath "${1:?usage: $0 path/to/rotchamp}")
work=$(mktemp -d "${TMPDIR:-/tmp}/rotchamp-accuracy.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

last_angle() { tail -n 1 rot.lst | tr -d '\r' | awk '{ print $3 }'; }

echo "| start altitude | 2 min | 10 min | 1 h | 3 h |"
echo "|---|---|---|---|---|"
for altitude in 30 60 80; do
  row="| ${altitude}° |"
  for seconds in 120 600 3600 10800; do
    arguments=(-l 45 -a 135 -h "$altitude" -i 1 -n "$seconds" -x 1024 -y 768)
    "$program" "${arguments[@]}" >/dev/null 2>&1; linear=$(last_angle)
    "$program" "${arguments[@]}" /E >/dev/null 2>&1; exact=$(last_angle)
    row+=$(awk -v a="$linear" -v b="$exact" 'BEGIN {
      d = a - b; d -= 360 * int(d / 360); if (d > 180) d -= 360; if (d < -180) d += 360; if (d < 0) d = -d;
      printf " %.3f° (%.1f px) |", d, 1000 * d * 3.14159265358979 / 180 }')
  done
  echo "$row"
done
