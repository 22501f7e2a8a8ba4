# SPDX-License-Identifier: MIT
# The two commands users need: `make run` and `make test`. CMake does the real work.
BUILD ?= build
WINDOWS_BUILD ?= $(BUILD)-windows
WEB_BUILD ?= $(BUILD)-web
WERROR := $(if $(CI),ON,OFF)
# Compilers at once: as many as the machine has cores (bare `--parallel` lets make start one
# per file, which can run a small machine out of memory).
JOBS ?= $(shell nproc)

.PHONY: run test package bench bench-peers bench-build configure windows web clean

# One target at a time, also under `make -j`: the targets install packages and build in
# folders they share. Each build runs in parallel by itself.
.NOTPARALLEL:

# Builds the program alone: the tests build with `make test`.
run: TARGETS = --target klikora
run: configure
	./$(BUILD)/src/klikora

# Every test on the normal build, the Windows build's under Wine and the browser build's in
# Chromium among them, then again on a build with AddressSanitizer, LeakSanitizer and UBSan
# (less the checks of the release build itself).
test: DEPS = test
test: CONFIGURE_OPTIONS = -DKLIKORA_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) \
                          -DKLIKORA_WEB_BUILD=$(abspath $(WEB_BUILD))
test: windows web configure
	cd $(BUILD) && ctest --output-on-failure
	cmake -S . -B $(BUILD)-sanitize -DKLIKORA_SANITIZE=ON -DKLIKORA_WERROR=$(WERROR)
	cmake --build $(BUILD)-sanitize --parallel $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure --label-exclude release-only

# A Debian package in $(BUILD)/: klikora_<version>_<arch>.deb
package: DEPS = package
package: configure
	cd $(BUILD) && cpack

# Benchmarks on an optimised build of their own, the Windows build's under Wine and the
# browser build's in Chromium; figures go to bench/RESULTS.md.
bench: bench-build
	$(MAKE) windows WINDOWS_OPTIONS=-DKLIKORA_BUILD_BENCH=ON
	$(MAKE) web WEB_OPTIONS=-DKLIKORA_BUILD_BENCH=ON
	scripts/bench.py $(BUILD)-bench bench/RESULTS.md --windows $(WINDOWS_BUILD) \
	                 --web $(WEB_BUILD)

# The programs a user would pick instead, installed and measured beside Klikora: their own
# part of bench/RESULTS.md.
bench-peers: bench-build
	scripts/install-deps peers
	scripts/bench.py $(BUILD)-bench bench/RESULTS.md --peers

bench-build:
	scripts/install-deps bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DKLIKORA_BUILD_BENCH=ON \
	      -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS_RELEASE=-O3
	cmake --build $(BUILD)-bench --parallel $(JOBS)

DEPS ?= run
configure:
	scripts/install-deps $(DEPS)
	cmake -S . -B $(BUILD) -DKLIKORA_WERROR=$(WERROR) $(CONFIGURE_OPTIONS)
	cmake --build $(BUILD) --parallel $(JOBS) $(TARGETS)

# Klikora for 64-bit Windows, $(WINDOWS_BUILD)/klikora-1.0-win64.zip: unzip and run. Qt for
# Windows is built once into the user's cache (scripts/qt-windows; about 25 minutes), then
# reused. The programs the Wine test runs are built beside klikora.exe.
# A build folder made with another Qt for Windows (its options changed) is configured anew:
# CMake would otherwise keep finding the old one.
windows:
	scripts/install-deps windows
	prefix=$$(scripts/qt-windows) && \
	fresh= && \
	{ grep -qxF "Qt6_DIR:PATH=$$prefix/lib/cmake/Qt6" $(WINDOWS_BUILD)/CMakeCache.txt 2>/dev/null || \
	  fresh=--fresh; } && \
	cmake $$fresh -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	      -DCMAKE_PREFIX_PATH="$$prefix" -DQT_HOST_PATH=/usr -DKLIKORA_WERROR=$(WERROR) \
	      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON $(WINDOWS_OPTIONS)
	cmake --build $(WINDOWS_BUILD) --parallel $(JOBS)
	cd $(WINDOWS_BUILD) && cpack

# Klikora for the browser, $(WEB_BUILD)/klikora-1.0-web.zip: unzip it on any web server and
# open klikora.html. Qt for WebAssembly is built once into the user's cache (scripts/qt-web;
# about 25 minutes), then reused; Qt's CMake files and emscripten read the environment below.
# The page the browser test compares the program's with is built beside it.
web:
	scripts/install-deps web
	prefix=$$(scripts/qt-web) && \
	export EMSDK="$${XDG_CACHE_HOME:-$$HOME/.cache}/klikora/emsdk-debian" && \
	export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3 && \
	fresh= && \
	{ grep -qxF "Qt6_DIR:PATH=$$prefix/lib/cmake/Qt6" $(WEB_BUILD)/CMakeCache.txt 2>/dev/null || \
	  fresh=--fresh; } && \
	"$$prefix/bin/qt-cmake" $$fresh -S . -B $(WEB_BUILD) -G Ninja -DQT_HOST_PATH=/usr \
	      -DKLIKORA_WERROR=$(WERROR) -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=ON \
	      $(WEB_OPTIONS) && \
	cmake --build $(WEB_BUILD) --parallel $(JOBS) && \
	cd $(WEB_BUILD) && cpack

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-bench $(WINDOWS_BUILD) $(WEB_BUILD)
