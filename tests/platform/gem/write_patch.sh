#!/usr/bin/env bash
# Writes a Pd patch that runs one plug-in inside Gem on a picture and saves two frames:
#   write_patch.sh NAME PICTURE.png OUTDIR [INDEX=VALUE]... > patch.pd
# The render loop starts at load. The first frame (the plug-in's defaults) goes into slot 0 of a
# [pix_buffer]; then every INDEX=VALUE goes to the plug-in's inlet INDEX + 1 (Gem's inlets count
# parameters from 1, its inlet 2 sets the plug-in's parameter 1), which makes Gem process the
# picture once more, and that frame goes into slot 1. Both slots are saved as
# OUTDIR/gem-defaults.png and OUTDIR/gem-params.png, then Pd quits. All times are Pd's logical
# time, so the run does not depend on the machine's speed.
set -euo pipefail
name="$1" picture="$2" outdir="$3"
shift 3

cat <<PATCH
#N canvas 0 0 900 700 12;
#X obj 10 10 loadbang;
#X obj 10 40 t b b;
#X msg 200 70 thread 0 \, open $picture;
#X msg 10 70 create \, 1;
#X obj 10 100 gemwin;
#X obj 200 10 gemhead;
#X obj 200 100 pix_image;
#X obj 200 130 pix_freeframe $name;
#X obj 200 160 pix_buffer_write zor_frames;
#X obj 500 10 pix_buffer zor_frames 2;
#X obj 10 160 delay 250;
#X msg 10 190 0;
#X obj 10 220 delay 400;
#X obj 10 250 delay 600;
#X msg 10 280 1;
#X obj 10 310 delay 900;
#X msg 10 340 save $outdir/gem-defaults.png 0 \, save $outdir/gem-params.png 1;
#X obj 10 370 delay 1000;
#X msg 10 400 \; pd quit;
#X connect 0 0 1 0;
#X connect 1 1 2 0;
#X connect 1 0 3 0;
#X connect 2 0 6 0;
#X connect 3 0 4 0;
#X connect 5 0 6 0;
#X connect 6 0 7 0;
#X connect 7 0 8 0;
#X connect 0 0 10 0;
#X connect 10 0 11 0;
#X connect 11 0 8 1;
#X connect 0 0 12 0;
#X connect 0 0 13 0;
#X connect 13 0 14 0;
#X connect 14 0 8 1;
#X connect 0 0 15 0;
#X connect 15 0 16 0;
#X connect 16 0 9 0;
#X connect 0 0 17 0;
#X connect 17 0 18 0;
PATCH
object=19
for set in "$@"; do
  index="${set%%=*}" value="${set#*=}"
  echo "#X msg 300 $((200 + 30 * (object - 19))) $value;"
  echo "#X connect 12 0 $object 0;"
  echo "#X connect $object 0 7 $((index + 1));"
  object=$((object + 1))
done
