# Entry points; each one installs what is missing, configures and builds first.
#   make test    the whole test suite, built with AddressSanitizer + UBSan
#   make demo    the main job
#   make bench   the benchmarks (optimised build)
JOBS ?= 2
SANITIZE ?= ON
TEST_DIR ?= build/test
REL_DIR ?= build/release

.PHONY: deps test demo bench clean

deps:
	@scripts/install-deps

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKW_SANITIZE=$(SANITIZE) -DKW_BUILD_BENCH=OFF

$(REL_DIR)/build.ninja: | deps
	cmake -S . -B $(REL_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_BUILD_TESTS=OFF

test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	ctest --test-dir $(TEST_DIR) -j $(JOBS) --output-on-failure --timeout 600

demo: deps $(REL_DIR)/build.ninja
	cmake --build $(REL_DIR) -j $(JOBS)
	scripts/demo $(REL_DIR)

bench: deps $(REL_DIR)/build.ninja
	cmake --build $(REL_DIR) -j $(JOBS)
	scripts/bench $(REL_DIR)

clean:
	rm -rf build
