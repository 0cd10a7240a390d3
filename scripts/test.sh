#!/usr/bin/env bash
# Installs, builds and runs every test: the unit and scene tests, the save
# and market crash harnesses, the benchmarks' quick run, a sanitizer build of the
# tests, a bounded fuzzing run of the scene loader, and the web build with its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
kills=${ZH_CRASH_KILLS:-200}
market_kills=${ZH_MARKET_KILLS:-200}
fuzz_seconds=${ZH_FUZZ_SECONDS:-60}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

echo "== build (warnings are errors)"
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZH_WERROR=ON

echo "== tests"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 900)

echo "== save crash harness ($kills kills)"
./build/store_crash_harness --kills "$kills" --max-seconds 300 --dir "$(mktemp -d)"

echo "== market crash harness ($market_kills kills)"
./build/market_crash_harness --kills "$market_kills" --max-seconds 600

echo "== benchmarks (figures only)"
for b in build/bench_*; do
  [ -x "$b" ] || continue
  if [ "$(basename "$b")" = bench_draw ] && command -v xvfb-run >/dev/null; then
    # Under a virtual X server the OpenGL renderer is measured too; a machine
    # where no X server will start still gets the software figures.
    xvfb-run -a "$b" --quick || "$b" --quick
  else
    "$b" --quick
  fi
done

echo "== sanitizer build (ASan + UBSan)"
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DZH_WERROR=ON -DZH_SANITIZE=ON -DZH_TESTS=ON \
  --target zh_platform_tests --target zhovrak_tests
# The screen tests load the system's GL drivers, which leak by design and are
# unloaded before the leak check can name them; they run without it.
screen_tests='^(SceneDrawerTest|SdlInputTest|SdlAudioTest|SdlBackendTest)\.'
# The crash harness is a program of the plain build (run above), not built here. The in-view and
# drawing comparisons replay, at every screen size, scenes the scene and drawer tests already run
# here: half the sanitizer's time for little more, so they run in the plain build only.
layout_tests='^(Screens/InViewTest|EveryScreenClass/DrawingModesTest)\.'
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" --timeout 1800 \
  -E "$screen_tests|$layout_tests|^StoreCrashHarness\.")
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs" --timeout 1800 -R "$screen_tests")

echo "== fuzzing the scene loader (${fuzz_seconds}s)"
# clang names the runtime it would link; where it has none it prints the bare name back.
fuzzer_rt=$(clang++ -print-file-name="libclang_rt.fuzzer-$(uname -m).a" 2>/dev/null || true)
if [ -f "$fuzzer_rt" ] || clang++ -fsanitize=fuzzer -x c++ - -o /dev/null <<<'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long){return 0;}' 2>/dev/null; then
  bash scripts/build.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZH_FUZZ=ON \
    -DZH_TESTS=OFF --target fuzz_scene_loader
  mkdir -p build-fuzz/corpus
  # The shipped scenes, and seeds at the edges the loader bounds (nesting, overrides).
  cp assets/scenes/*.json assets/scenes/prefabs/*.json fuzz/corpus/*.json build-fuzz/corpus/ 2>/dev/null || true
  # The fuzzer reports every new input; keep its chatter in a file and show the end.
  if ! ./build-fuzz/fuzz_scene_loader -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=10 \
    -dict=fuzz/scene.dict build-fuzz/corpus >build-fuzz/fuzz.log 2>&1; then
    tail -n 80 build-fuzz/fuzz.log
    echo "fuzzing found a fault (inputs saved as crash-*/timeout-* files)"
    exit 1
  fi
  tail -n 3 build-fuzz/fuzz.log
else
  echo "skipped: clang's libFuzzer runtime is missing (apt-get install libclang-rt-14-dev)"
fi
if [ "${ZH_WEB:-1}" != 0 ]; then
  # The same code built by emscripten (clang 14, libc++ 13): what it lacks cannot creep in.
  echo "== web build (emscripten) and the engine's tests under node"
  # A small machine builds and runs only the engine's suite here: the game's suite runs natively
  # twice already, and building it again for node would add a tenth to the whole run.
  web_tests=--tests
  [ "$jobs" -le 4 ] && web_tests=--engine-tests
  timeout 1200 bash scripts/web.sh build-web "$web_tests"
  # Tests that start other processes or hold file locks have nothing to test in a page.
  node_skip='StoreTest.KilledProcessKeepsSavedAndLosesUnsaved:StoreTest.OneProcessOwnsASaveAndNoPaymentIsEverLost'
  node_skip+=':AppTest.ASaveThatAnotherCopyOwnsIsRefusedAndNotWritten:GameStatics.TheCarryOverPairPassesInOneProcess'
  suites=(zh_platform_tests)
  [ "$web_tests" = --tests ] && suites+=(zhovrak_tests)
  for suite in "${suites[@]}"; do
    (cd build-web && timeout 600 node --no-experimental-fetch "$suite.js" --gtest_filter="-$node_skip")
  done
  echo "== browser test (chromium)"
  timeout 300 node tests/web/browser_test.mjs build-web --shots build-web/shots
fi
echo "== all tests passed"
