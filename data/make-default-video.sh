#!/bin/sh
# Makes the default video and the preview's still picture from ffmpeg's test
# sources: a slow drift of colours with a soft chord, MPEG-1 with MP2 sound.
# Usage: make-default-video.sh <video.mpg> <still.jpg>
set -eu
video=$1
still=$2
tmp="$video.tmp.mpg"
ffmpeg -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "gradients=s=320x240:r=25:d=20:speed=0.015:c0=0x1d3557:c1=0x457b9d:c2=0xa8dadc:c3=0xe76f51:nb_colors=4:seed=10150" \
  -f lavfi -i "aevalsrc=0.10*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*0.25*t))+0.06*sin(2*PI*277.2*t)+0.05*sin(2*PI*329.6*t):s=44100:d=20" \
  -c:v mpeg1video -q:v 3 -c:a mp2 -b:a 96k -ac 2 -shortest -f mpeg "$tmp"
mv -f "$tmp" "$video"
ffmpeg -hide_banner -loglevel error -nostdin -y -ss 6 -i "$video" -frames:v 1 -vf scale=152:114 -q:v 3 "$still.tmp.jpg"
mv -f "$still.tmp.jpg" "$still"
