# The two commands users need: `make run` and `make test`. CMake does the real work.
BUILD ?= build
WERROR := $(if $(CI),ON,OFF)

.PHONY: run test package configure clean

run: configure
	./$(BUILD)/src/klikora

test: DEPS = test
test: configure
	cd $(BUILD) && ctest --output-on-failure

# A Debian package in $(BUILD)/: klikora_<version>_<arch>.deb
package: DEPS = test
package: configure
	cd $(BUILD) && cpack

DEPS ?= run
configure:
	scripts/install-deps $(DEPS)
	cmake -S . -B $(BUILD) -DKLIKORA_WERROR=$(WERROR)
	cmake --build $(BUILD) --parallel

clean:
	rm -rf $(BUILD)
