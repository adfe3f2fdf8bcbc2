# Quick start: `make run` builds the programs, packs the bundled data with Crateforge, imports the empty sample
# pack with Plotloader (headless) and runs the game Varnholm on the build's copy of the data folder: the sample map
# in game (headless when there is no display), the city stepping for 300 idle passes of the main loop, after which
# the program closes its window and ends by itself;
# `make test` checks the headers and the layout of the sources, builds with the sanitizers and with warnings as
# errors, and runs every test through CTest; `make test-release` runs the tools' tests and simrun's in the
# release configuration; `make fuzz` builds the fuzz targets with clang and libFuzzer under the sanitizers and runs
# each for FUZZ_SECONDS (60) on a copy of its seed corpus, FUZZ_JOBS (1) at a time, keeping what they find under
# build/fuzz/crashes (tools/fuzz-run names the other settings).
.PHONY: all run test test-release bench fuzz deps clean

JOBS ?= $(shell nproc)
CMAKE_COMMON := -G Ninja -S . -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

all: run

deps:
	@tools/install-deps

build/release/build.ninja: CMakeLists.txt
	cmake $(CMAKE_COMMON) -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVH_BUILD_TESTS=OFF

run: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS)
	build/release/bin/Crateforge data build/release/data.pak
	build/release/bin/Crateforge build/release/data.pak
	unzip -l build/release/data.zip
	build/release/bin/Crateforge tests/fixtures/packs/empty build/release/empty.pkb
	VH_DESKTOP=headless VH_MESSAGEBOX=headless VH_FILEDIALOG=$(CURDIR)/build/release/empty.pkb build/release/bin/Plotloader
	build/release/bin/Crateforge tests/fixtures/packs/samplepack build/release/samplepack.pkb
	VH_QUIT_AFTER=300 $(if $(DISPLAY),,VH_WINDOW=headless) VH_MESSAGEBOX=headless \
		build/release/bin/Varnholm -situation ../DATA/maps/sample.vhs -ingame

test: deps
	tools/check-headers
	tools/check-format
	cmake $(CMAKE_COMMON) -B build/test -DCMAKE_BUILD_TYPE=Debug -DVH_SANITIZE=ON \
		-DCMAKE_C_FLAGS=-Werror -DCMAKE_CXX_FLAGS=-Werror
	cmake --build build/test -j $(JOBS)
	cd build/test && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
		LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true ctest --output-on-failure -j $(JOBS) --timeout 600

# The tools' tests and simrun's determinism checks once more in the release configuration, so that a tool's
# output and the state hash are seen to agree between the build types; only the targets they need are built.
test-release: deps
	cmake $(CMAKE_COMMON) -B build/test-release -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/test-release -j $(JOBS) --target test_tools test_programs_simrun test_programs_game
	@# The pinned suite's every-build check runs the tiny and S cities whole in this configuration, which the
	@# whole check below runs again with the M city: only the whole check runs here.
	cd build/test-release && ctest --output-on-failure -j $(JOBS) --timeout 300 -R '^(test_tools|test_programs_simrun)' \
		-E '^test_programs_simrun\.SimrunPinnedHashesTest$$'
	@# The pinned runs whole: every tick of the tiny, S and M cities and their saves, as the fixtures keep them.
	cd build/test-release/tests && ./test_programs_simrun --gtest_also_run_disabled_tests \
		--gtest_filter='SimrunPinnedHashesTest.DISABLED_*'
	@# Two headless Varnholm of a network game write the same hash log over 300 ticks.
	cd build/test-release/tests && ./test_programs_game --gtest_also_run_disabled_tests \
		--gtest_filter='VarnholmNetworkTest.DISABLED_*'
	build/test-release/bin/simrun --city tiny --ticks 1215 --hash-every 1 --data data >build/test-release/hashes.txt 2>build/test-release/hashes.err
	@# With the debug build of make test beside it, the tiny city's state hash agrees at every tick.
	if [ -x build/test/bin/simrun ]; then \
		ASAN_OPTIONS=detect_leaks=0 build/test/bin/simrun --city tiny --ticks 1215 --hash-every 1 --data data \
			>build/test/hashes.txt 2>build/test/hashes.err && \
		grep '^tick' build/test/hashes.txt >build/test/hashes.ticks && \
		grep '^tick' build/test-release/hashes.txt >build/test-release/hashes.ticks && \
		cmp build/test/hashes.ticks build/test-release/hashes.ticks; fi

bench: deps
	cmake $(CMAKE_COMMON) -B build/bench -DCMAKE_BUILD_TYPE=Release -DVH_BUILD_BENCH=ON -DVH_BUILD_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
# The fuzz build links its libraries statically: libFuzzer's coverage hooks and the sanitizers' runtime come
# with the program, which a shared library linked with -z defs could not reach.
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz: libFuzzer needs clang++" >&2; exit 1; }
	CC=clang CXX=clang++ cmake $(CMAKE_COMMON) -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" \
		-DVH_SANITIZE=ON -DVH_BUILD_FUZZ=ON -DVH_SHARED_LIBS=OFF
	cmake --build build/fuzz -j $(JOBS) --target \
		$(if $(FUZZ_TARGETS),$(addprefix fuzz_,$(FUZZ_TARGETS)),$(patsubst fuzz/%.cpp,%,$(wildcard fuzz/fuzz_*.cpp)))
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_TARGETS="$(FUZZ_TARGETS)" tools/fuzz-run build/fuzz

clean:
	rm -rf build
