#!/usr/bin/env bash
# Times the derotated video (/R) of 1920 x 1080 frames, a 16-bit mono video
# and an 8-bit RGB one of 2 GiB each (Jupiter from Paris, one frame every 2 s
# of its trailer), median of interleaved runs:
#   the whole run with all cores against dd bs=1M conv=fsync of the output's
#       bytes (both end on disk; goal: at most 1.2 x);
#   frames per second on one core (taskset), the whole run with its reading,
#       its list and its writing to /dev/shm, against OpenCV's warpAffine with
#       INTER_CUBIC and a black border on the same frames in memory, by the same
#       angles, one thread (goal: at least 1.0 x). OpenCV is a reference only,
#       Debian's python3-opencv; without it that line is left out.
# and the peak resident size of the whole runs.
#   usage: bench/derotate.sh path/to/rotchamp [directory] [MiB per video] [repeats]
set -euo pipefail
program=$(realpath "${1:?usage: $0 path/to/rotchamp [directory] [MiB per video] [repeats]}")
parent=${2:-${TMPDIR:-/tmp}}
mebibytes=${3:-2048}
repeats=${4:-3}
single_frames=48   # frames of the one-core runs
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }
command -v taskset >/dev/null || { echo "needs taskset (util-linux)" >&2; exit 2; }
python=${PYTHON:-/usr/bin/python3}
[ -x "$python" ] || python=python3
opencv=yes
"$python" -c 'import cv2, numpy' 2>/dev/null || opencv=

work=$(mktemp -d "$parent/rotchamp-bench.XXXXXX")
memory=$(mktemp -d "${SHM:-/dev/shm}/rotchamp-bench.XXXXXX" 2>/dev/null || mktemp -d "$parent/rotchamp-bench-one.XXXXXX")
trap 'rm -rf "$work" "$memory"' EXIT
cd "$work"

# "elapsed peak" of one command: seconds and peak kilobytes.
measure() { /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1; cat "$work/time.txt"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 0.01) }'; }

# A SER video: path, ColorID, depth, frames. A sky of blurred stars on a
# noisy background in tiles of 256 x 256, shifted from frame to frame;
# timestamps every 2 s from 2026-12-24 21:30 UTC.
make_video() {
  "$python" - "$@" <<'EOF'
import array, math, random, struct, sys
path, color_id, depth, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
width, height, tile = 1920, 1080, 256
planes = 3 if color_id in (100, 101) else 1
top = (1 << depth) - 1
random.seed(25)
stars = [(random.uniform(0, tile), random.uniform(0, tile), random.uniform(0.2, 0.9) * top) for _ in range(12)]
cells = []
for y in range(tile):
    for x in range(tile):
        level = 0.03 * top + random.gauss(0, 0.004 * top)
        for sx, sy, peak in stars:
            dx, dy = (x - sx + tile / 2) % tile - tile / 2, (y - sy + tile / 2) % tile - tile / 2
            level += peak * math.exp(-(dx * dx + dy * dy) / 8)
        for p in range(planes):
            cells.append(max(0, min(top, int(level * (1 - 0.15 * p)))))
kind = 'H' if depth > 8 else 'B'
rows = [array.array(kind, cells[y * tile * planes:(y + 1) * tile * planes]) for y in range(tile)]
if kind == 'H' and sys.byteorder != 'little':
    for r in rows: r.byteswap()
rows = [r.tobytes() * (width // tile + 2) for r in rows]
unit = planes * (2 if depth > 8 else 1)
ticks0 = (739973 * 86400 + 21 * 3600 + 30 * 60) * 10**7  # 2026-12-24 21:30:00 UTC, 100 ns since 0001-01-01
header = bytearray(178)
header[0:14] = b'LUCAM-RECORDER'
struct.pack_into('<7i', header, 14, 0, color_id, 0, width, height, depth, frames)
struct.pack_into('<qq', header, 162, ticks0, ticks0)
with open(path, 'wb') as out:
    out.write(header)
    for j in range(frames):
        shift = (7 * j) % tile
        out.write(b''.join(rows[(y + 3 * j) % tile][shift * unit:(shift + width) * unit] for y in range(height)))
    out.write(b''.join(struct.pack('<q', ticks0 + j * 2 * 10**7) for j in range(frames)))
EOF
}

# OpenCV's frames per second on one thread: the video's frames in memory,
# each turned by its line of the list (clockwise as displayed).
opencv_rate() {
  "$python" - "$@" <<'EOF'
import os, sys, time
import cv2, numpy
path, listing, cpu = sys.argv[1], sys.argv[2], int(sys.argv[3])
os.sched_setaffinity(0, {cpu})  # the core the program had
cv2.setNumThreads(1)
with open(path, 'rb') as f:
    header = f.read(178)
    color_id, _, width, height, depth, frames = numpy.frombuffer(header[18:42], '<i4')
    planes = 3 if color_id in (100, 101) else 1
    kind = numpy.dtype('<u2') if depth > 8 else numpy.dtype('u1')
    shape = (height, width, planes) if planes == 3 else (height, width)
    data = numpy.fromfile(f, kind, count=frames * width * height * planes).reshape((frames,) + shape)
angles = [float(line.split()[2]) for line in open(listing)]
centre = (width / 2 - 0.5, height / 2 - 0.5)  # pixel centres at whole numbers
start = time.perf_counter()
for j in range(frames):
    matrix = cv2.getRotationMatrix2D(centre, -angles[j], 1.0)
    cv2.warpAffine(data[j], matrix, (int(width), int(height)), flags=cv2.INTER_CUBIC,
                   borderMode=cv2.BORDER_CONSTANT, borderValue=0)
print(frames / (time.perf_counter() - start))
EOF
}

site=(-l 48.85 /L 2.35 /C jupiter)
cpu=$(taskset -pc $$ | awk -F': ' '{ split($2, a, "[,-]"); print a[1] }')
echo "1920 x 1080 frames, $mebibytes MiB a video, in $parent; median of $repeats interleaved runs; $(nproc) cores"
for kind in "mono16 0 16 2" "rgb8 100 8 3"; do
  set -- $kind
  name=$1 color_id=$2 depth=$3 bytes=$4
  frames=$(( mebibytes * 1048576 / (1920 * 1080 * bytes) ))
  make_video "$work/$name.ser" "$color_id" "$depth" "$frames"
  runs=() copies=() peak=0
  for _ in $(seq "$repeats"); do
    rm -f out.ser copy.ser; sync
    read -r seconds kilobytes < <(measure "$program" "${site[@]}" /V "$name.ser" /R out.ser)
    [ -s out.ser ] || { echo "no derotated video written" >&2; exit 1; }
    runs+=("$seconds"); (( kilobytes > peak )) && peak=$kilobytes
    rm -f copy.ser; sync
    read -r seconds _ < <(measure dd if=out.ser of=copy.ser bs=1M conv=fsync)
    copies+=("$seconds")
  done
  r=$(printf '%s\n' "${runs[@]}" | median); c=$(printf '%s\n' "${copies[@]}" | median)
  echo "$name: $frames frames, $(stat -c %s out.ser) bytes"
  echo "  all cores:  /R $r s   dd conv=fsync $c s   ratio $(ratio "$r" "$c")   peak resident $(( peak / 1024 )) MB"
  rm -f out.ser copy.ser

  # One core, the first frames, in memory.
  one=$(( frames < single_frames ? frames : single_frames ))
  "$python" - "$work/$name.ser" "$memory/one.ser" "$one" <<'EOF'
import struct, sys
source, target, frames = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(source, 'rb') as f:
    header = bytearray(f.read(178))
    color_id, _, width, height, depth, total = struct.unpack_from('<6i', header, 18)
    size = width * height * (3 if color_id in (100, 101) else 1) * (2 if depth > 8 else 1)
    body = f.read(size * frames)
    f.seek(178 + size * total)
    trailer = f.read(8 * frames)
struct.pack_into('<i', header, 38, frames)
open(target, 'wb').write(bytes(header) + body + trailer)
EOF
  singles=()
  for _ in $(seq "$repeats"); do
    rm -f "$memory/out.ser"
    read -r seconds _ < <(cd "$memory" && measure taskset -c "$cpu" "$program" "${site[@]}" /V one.ser /R out.ser)
    singles+=("$seconds")
  done
  s=$(printf '%s\n' "${singles[@]}" | median)
  ours=$(awk -v n="$one" -v t="$s" 'BEGIN { printf "%.1f", n / t }')
  if [ -n "$opencv" ]; then
    references=()
    for _ in $(seq "$repeats"); do
      references+=("$(opencv_rate "$memory/one.ser" "$memory/rot.lst" "$cpu")")
    done
    o=$(printf '%s\n' "${references[@]}" | median)
    echo "  one core:   /R $ours frames/s   OpenCV warpAffine INTER_CUBIC $(printf '%.1f' "$o") frames/s   ratio $(ratio "$ours" "$o")"
  else
    echo "  one core:   /R $ours frames/s   (python3-opencv not installed: no reference)"
  fi
  rm -f "$memory"/*
  rm -f "$work/$name.ser"
done
