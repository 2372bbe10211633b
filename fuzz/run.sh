#!/usr/bin/env bash
# Runs fuzz targets of build/fuzz, at most three at once, each for the given seconds:
#   fuzz/run.sh 180 dtg dat ves ...
# Corpora: build/fuzz/corpus/<name> (seeded from tests/data and fuzz/seeds when empty), crashing inputs:
# build/fuzz/crashes/<name>/, logs: build/fuzz/logs/<name>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=$1
shift
D=tests/data
# Joins a main file and its companions into one input ("#--" lines between them).
joined() {
  local first=1
  for f in "$@"; do
    [ $first = 1 ] || printf '\n#--\n'
    first=0
    [ -n "$f" ] && cat "$f"
  done
}
# The first seeds of a target: the fixtures of its format and the hand-made seeds in fuzz/seeds.
seed() {
  local name=$1 c=build/fuzz/corpus/$1
  [ -d fuzz/seeds/$name ] && cp fuzz/seeds/$name/* $c/
  case $name in
    native) cp $D/open/*.qlf $D/qlf/*.qlf $c/ ;;
    textmodels) cp $D/open/*.qlf $c/ ;;
    open) cp fuzz/seeds/stream/* $c/ ;;
    dat) joined $D/readers/SURVEY.DAT $D/readers/survey.dpr $D/readers/Survey.RES > $c/survey
         joined $D/readers/extra.dat "" $D/readers/extra.res > $c/extra
         cp $D/readers/broken.dat $c/ ;;
    dtg) joined $D/readers/line.dtg $D/readers/survey.dpr $D/readers/line.res > $c/line
         cp $D/readers/badcount.dtg $c/ ;;
    vmd) cp $D/readers/em.vmd $c/ ;;
    ves) cp $D/readers/profile.ves $D/qlf/*.ves $c/ ;;
    usf) cp $D/readers/soundings.usf $c/ ;;
    es) cp $D/readers/points.es $c/ ;;
    xml) cp $D/readers/pickets.xml $c/ ;;
    amp) cp $D/readers/sounding.amp $c/ ;;
    models) for r in $D/readers/*.res $D/readers/*.RES; do
              for b in 08 09 0a 0b; do { printf "\x$b"; cat "$r"; } > $c/$(basename "$r")_$b; done
            done ;;
    mod1d) cp $D/modelfiles/*.mod1d $c/ ;;
    mod2d) cp $D/modelfiles/*.mod2d $c/ ;;
    bln) cp $D/modelfiles/*.bln $D/modelfiles/*.dat $c/ ;;
    ini) cp $D/settings/* $c/ ;;
    crt) cp $D/fuzz/*.crt $c/ ;;
    boreholes) ;;
    logs) for f in $D/logcurves/*; do
            for b in 00 01 03 0a 41; do { printf "\x$b"; cat "$f"; } > $c/$(basename "$f")_$b; done
          done ;;
    polyblock) for f in $D/geology/*.txt $D/fuzz/km_box_overflow.sec; do
                 for b in 00 01; do { printf "\x$b"; cat "$f"; } > $c/$(basename "$f")_$b; done
               done ;;
    sec) cp $D/sec/*.sec $D/fuzz/km_box_overflow.sec $c/
         for f in $D/geology/*.txt; do { printf 'p.bmp\r\n 0 0 100 50\r\n'; cat "$f"; } > $c/$(basename "$f").sec; done ;;
    bnd) ;;
    surfer) ;;
    segy) cp $D/fuzz/*.sgy $c/ ;;
    q2d) for f in $D/viewer3d/*.q2d $D/fuzz/small_grid.q2d; do
           for b in 00 01 02; do { printf "\x$b"; cat "$f"; } > $c/$(basename "$f")_$b; done
         done ;;
    prj) joined $D/fuzz/huge_entry_count.prj $D/fuzz/small_grid.q2d > $c/huge
         joined $D/viewer3d/three.prj $D/viewer3d/rho_line.q2d > $c/three
         joined $D/viewer3d/none.prj > $c/none ;;
    dxf) cp $D/plan/*.dxf $D/fuzz/*.dxf $c/ ;;
  esac
}
for name in "$@"; do
  mkdir -p build/fuzz/corpus/$name build/fuzz/crashes/$name build/fuzz/logs
  [ -n "$(ls -A build/fuzz/corpus/$name)" ] || seed $name
done
printf '%s\n' "$@" | xargs -P 3 -I{} sh -c \
  'nice build/fuzz/fuzz/fuzz_{} -max_total_time='"$seconds"' -timeout=20 -rss_limit_mb=2048 -max_len=8192 \
     -print_final_stats=1 -artifact_prefix=build/fuzz/crashes/{}/ build/fuzz/corpus/{} \
     > build/fuzz/logs/{}.log 2>&1; echo "{} exit $?"'
