# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Front door of the project. `make run` and `make test` need nothing but a
# Debian 12 machine: missing packages are installed first (deps/).
BUILD      ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
CTEST_ARGS ?=

# The builds below are make's own business: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

# Warnings are errors here and in CI (a packager's plain cmake build keeps
# them warnings).
CONFIGURE = cmake -S . -G "Unix Makefiles" -DRONDELIX_WERROR=ON $(CMAKE_ARGS)
# Everything: the game, its tests, benchmarks and asset generators.
EVERYTHING = -DRONDELIX_BUILD_TESTS=ON -DRONDELIX_BUILD_TOOLS=ON

.PHONY: all run test build deps play-deps test-deps asan clang soak fuzz fuzz-long assets package fresh-check screenshot bench clean

all: build

# deps/debian-packages.txt in three groups: play (build and run the game),
# develop (every other target) and test.
play-deps:
	@scripts/ensure-deps play

deps:
	@scripts/ensure-deps play develop

test-deps:
	@scripts/ensure-deps play develop test

build: deps
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(EVERYTHING) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The game alone: what it needs to build and run, and its one target.
run: play-deps
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRONDELIX_BUILD_TESTS=OFF -DRONDELIX_BUILD_TOOLS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target rondelix
	./$(BUILD)/rondelix

# Every test: the normal build, then the whole suite again under
# AddressSanitizer and UBSan with a minute of random input to the sanitizer
# build of the game beside it (each on a desktop of its own; the output of
# each shown whole when it ends), then a short fuzzing run. Between them
# everything is built once more with clang, so that no warning of the other
# compiler hides.
test: test-deps
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(EVERYTHING) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	scripts/with-test-env ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_ARGS)
	@$(MAKE) clang
	@$(MAKE) asan-build
	@$(MAKE) -j2 --output-sync=target asan-ctest soak-short
	@$(MAKE) fuzz

asan: test-deps
	@$(MAKE) asan-build
	@$(MAKE) asan-ctest

# The steps of `make asan`, and the short soak of `make test`.
.PHONY: asan-build asan-ctest soak-short
asan-build:
	@$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRONDELIX_SANITIZE=ON $(EVERYTHING) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

asan-ctest:
	scripts/with-test-env ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE no-sanitize $(CTEST_ARGS)

soak-short:
	scripts/with-test-env scripts/soak $(ASAN_BUILD) $(SOAK_SHORT)

# Everything built with clang at -O3 (CMake's Release), warnings as errors;
# nothing is run.
clang: deps
	@CXX=clang++ $(CONFIGURE) -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Release $(EVERYTHING) >/dev/null
	@cmake --build $(CLANG_BUILD) -j $(JOBS)

# Random clicks and keys over every open window of the sanitizer build of
# the game, from a fixed seed (scripts/soak): a minute in `make test`, ten
# by hand.
SOAK_SHORT   ?= 60
SOAK_SECONDS ?= 600
soak: test-deps
	@$(MAKE) asan-build
	scripts/with-test-env scripts/soak $(ASAN_BUILD) $(SOAK_SECONDS)

# libFuzzer needs clang. `make fuzz` is the gating run of `make test`: a
# fixed seed and a fixed number of inputs, the same on every machine.
# `make fuzz-long` by hand: a random seed for ten minutes.
FUZZ_SECONDS ?= 120
FUZZ_SEED    ?= 1
fuzz: deps
	@scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_SEED)

fuzz-long:
	@$(MAKE) fuzz FUZZ_SECONDS=$${FUZZ_SECONDS:-600} FUZZ_SEED=0

# Re-makes every picture and cue in assets/ from the generators in tools/.
assets: deps
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(EVERYTHING) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target assets

# The Debian packages, built from debian/ with dpkg-buildpackage -us -uc in
# a copy of the tracked files: $(PACKAGE_DIR)/rondelix_<version>_<arch>.deb
PACKAGE_DIR ?= $(BUILD)/package
package: deps
	@scripts/build-package $(PACKAGE_DIR)
	@ls $(PACKAGE_DIR)/*.deb

# The README's two commands on a bare Debian 12 (scripts/fresh-check): as
# root without a session bus or locale, and as a user whose sudo asks for a
# password. Needs root and the network to Debian's mirror; not part of test.
fresh-check: test-deps
	scripts/fresh-check

# docs/screenshot.png: a game in play, taken by the desktop test;
# docs/keyboard-cursor.png: the keyboard cursor, taken by the AT-SPI test.
screenshot: build
	scripts/with-test-env env RONDELIX_SCREENSHOT=$(CURDIR)/docs/screenshot.png ./$(BUILD)/tests/e2e/tst_e2e
	scripts/with-test-env dbus-run-session -- /usr/bin/python3 tests/e2e/tst_atspi.py ./$(BUILD)/rondelix $(CURDIR)/docs/keyboard-cursor.png

bench: build
	./$(BUILD)/bench/engine/bench_engine
	scripts/with-test-env env QT_QPA_PLATFORM=offscreen ./$(BUILD)/bench/clicks/bench_click_allocations
	scripts/with-test-env ./$(BUILD)/bench/clicks/bench_clicks ./$(BUILD)/bench/clicks/rondelix_click_target
	scripts/bench $(BUILD)
	scripts/with-test-env ./$(BUILD)/bench/sound/bench_cuelatency

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)
