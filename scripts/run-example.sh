#!/bin/sh
# Builds the quillmart tool and runs the main job on the example page.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
cmake --build build-run --target quillmart
build-run/quillmart scan examples/shop.html
