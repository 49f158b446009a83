#!/bin/sh
# Builds the quillmart tool and runs the main job on the example page: lists what the engine
# finds in it, then turns its first picture into a hosted-cart buy button.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
cmake --build build-run --target quillmart
echo "== what the engine finds in examples/shop.html (records numbered from 1)"
build-run/quillmart scan examples/shop.html
echo
echo "== the page with record 1, a picture, made a buy button (printed; the file is not changed)"
build-run/quillmart add examples/shop.html --picture 1 --form \
  --id NB-48 --description 'Pocket notebook, 48 pages' --price 2.50 \
  --url http://www.quillmart.com/ --site-directory hilltop --merchant HT2041
