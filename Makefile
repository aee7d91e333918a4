# The project's commands. `make play` and `make test` are the whole set-up on a fresh machine.
SHELL := /bin/bash
.PHONY: play test bench asan setup build content fuzz package soak clean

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

# The sanitizers' settings for the sanitizer builds' tools and tests. Leak checking stays on;
# the suppressions name only what the system's libraries keep for the life of the process.
SANITIZERS := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:verify_asan_link_order=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitizer/lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The leak checker runs at exit, after the window's GL library has unloaded the GL driver: what
# the driver keeps for its own life, reached only from its static data, would then be reported
# with a call stack into a module that is gone. Loaded from the start, the driver stays till the
# end and that memory is still held. (Mesa's software driver, which the tests run on.)
GL_DRIVER := $(firstword $(wildcard /usr/lib/*/dri/swrast_dri.so))
KEEP_GL_DRIVER := $(if $(GL_DRIVER),LD_PRELOAD=$(GL_DRIVER))

asan: setup build/asan/build.ninja
	@$(SANITIZERS) cmake --build --preset asan
	@$(SANITIZERS) cmake --build --preset asan --target content
	@cd build/asan && $(HEADLESS) $(SANITIZERS) $(KEEP_GL_DRIVER) ctest -j$(CTEST_JOBS) --output-on-failure --timeout 1200

# Five seeds side by side, each 30 minutes of game time of random play, under the sanitizers.
SOAK_SEEDS ?= 1 2 3 4 5
SOAK_MINUTES ?= 30
soak: setup build/asan/build.ninja
	@$(SANITIZERS) cmake --build --preset asan --target soak_tests
	@$(SANITIZERS) cmake --build --preset asan --target content
	@cd build/asan && rm -f soak-*.log && for seed in $(SOAK_SEEDS); do \
	  ( SOAK_SEED=$$seed SOAK_GAME_MINUTES=$(SOAK_MINUTES) $(HEADLESS) $(SANITIZERS) $(KEEP_GL_DRIVER) tests/soak_tests >soak-$$seed.log 2>&1; \
	    echo "exit $$?" >>soak-$$seed.log ) & done; wait; \
	  status=0; for seed in $(SOAK_SEEDS); do grep -h '^soak seed .* game minutes in' soak-$$seed.log || true; \
	    if ! tail -1 soak-$$seed.log | grep -qx 'exit 0'; then echo "soak seed $$seed FAILED (build/asan/soak-$$seed.log):"; tail -30 soak-$$seed.log; status=1; fi; \
	  done; exit $$status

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
