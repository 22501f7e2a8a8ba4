# SPDX-License-Identifier: MIT
# The two commands users need: `make run` and `make test`. CMake does the real work.
BUILD ?= build
WERROR := $(if $(CI),ON,OFF)

.PHONY: run test package bench bench-peers bench-build configure clean

run: configure
	./$(BUILD)/src/klikora

# Every test on the normal build, then again on a build with AddressSanitizer, LeakSanitizer
# and UBSan (less the checks of the release build itself).
test: DEPS = test
test: configure
	cd $(BUILD) && ctest --output-on-failure
	cmake -S . -B $(BUILD)-sanitize -DKLIKORA_SANITIZE=ON -DKLIKORA_WERROR=$(WERROR)
	cmake --build $(BUILD)-sanitize --parallel
	cd $(BUILD)-sanitize && ctest --output-on-failure --label-exclude release-only

# A Debian package in $(BUILD)/: klikora_<version>_<arch>.deb
package: DEPS = test
package: configure
	cd $(BUILD) && cpack

# Benchmarks on an optimised build of their own; figures go to bench/RESULTS.md.
bench: bench-build
	scripts/bench.py $(BUILD)-bench bench/RESULTS.md

# The programs a user would pick instead, installed and measured beside Klikora: their own
# part of bench/RESULTS.md.
bench-peers: bench-build
	scripts/install-deps peers
	scripts/bench.py $(BUILD)-bench bench/RESULTS.md --peers

bench-build:
	scripts/install-deps bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DKLIKORA_BUILD_BENCH=ON \
	      -DKLIKORA_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS_RELEASE=-O3
	cmake --build $(BUILD)-bench --parallel

DEPS ?= run
configure:
	scripts/install-deps $(DEPS)
	cmake -S . -B $(BUILD) -DKLIKORA_WERROR=$(WERROR)
	cmake --build $(BUILD) --parallel

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-bench $(BUILD)-windows
