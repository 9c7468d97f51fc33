#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark executable
# (build/release/bin/*_bench), then the comparison with GNU source-highlight
# (when it is installed), File > Open in the running editor, the table of
# its first seconds (start, memory, moving through 50 MB, Replace All)
# beside vim and a bare Qt window (on Xvfb), its start with 100 MB of empty
# lines, the whole-text commands beside vim's and closing it (on Xvfb). vim
# and xterm are installed for the comparisons. Arguments go to every
# benchmark, e.g.
#   scripts/run-benchmarks.sh --benchmark_filter=Keystroke
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh vim xterm
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"${BQS_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for bench in build/release/bin/*_bench; do
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
echo "== source-highlight against the HTML scanner"
bash bench/compare-source-highlight.sh build/release
echo "== File > Open in the running editor"
python3 bench/open-in-editor.py build/release
echo "== The first seconds of the running editor, beside vim and a bare Qt window"
python3 bench/first-seconds.py build/release
BQS_START_KIND=empty-lines BQS_START_DOCS="100" python3 bench/start-on-xvfb.py build/release
echo "== Whole-text commands, beside vim"
python3 bench/replace-all-beside-vim.py build/release
echo "== Closing the running editor"
python3 bench/close-in-editor.py build/release
