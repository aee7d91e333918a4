# The project's commands. `make play` and `make test` are the whole set-up on a fresh machine.
SHELL := /bin/bash
.PHONY: play test bench asan setup build content fuzz package clean

NPROC := $(shell nproc 2>/dev/null || echo 2)
CTEST_JOBS ?= $(NPROC)
export CCACHE_BASEDIR := $(CURDIR)
HEADLESS := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2

setup:
	@tools/setup-deps

build/%/build.ninja: | setup
	@cmake --preset $* >/dev/null

build: setup build/dev/build.ninja
	@cmake --build --preset dev

content: build
	@cmake --build --preset dev --target content

play: content
	@./build/dev/yetan


test: content
	@cd build/dev && $(HEADLESS) ctest -j$(CTEST_JOBS) --output-on-failure --timeout 600 2>&1 | tee ctest.log | grep -E '^(.*tests passed.*|The following tests|[[:space:]]+[0-9]+ - |Errors while)' ; exit $${PIPESTATUS[0]}

bench: setup build/release/build.ninja
	@cmake --build --preset release
	@cmake --build --preset release --target content
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && $(HEADLESS) "$$b" || exit 1; done

asan: setup build/asan/build.ninja
	@cmake --build --preset asan
	@cmake --build --preset asan --target content
	@cd build/asan && $(HEADLESS) ASAN_OPTIONS=detect_leaks=0 ctest -j$(CTEST_JOBS) --output-on-failure --timeout 1200

package: setup build/release/build.ninja
	@cmake --build --preset release
	@cmake --build --preset release --target content
	@cd build/release && cpack -G DEB
	@ls build/release/yetan_*.deb

fuzz: setup build/fuzz/build.ninja
	@cmake --build --preset fuzz --target fuzz_targets
	@for f in build/fuzz/fuzz/fuzz_*; do [ -x "$$f" ] || continue; n=$$(basename $$f); n=$${n#fuzz_}; \
	  mkdir -p build/fuzz/corpus/$$n; "$$f" -max_total_time=$${FUZZ_SECONDS:-60} build/fuzz/corpus/$$n fuzz/corpus/$$n || exit 1; done

clean:
	rm -rf build
