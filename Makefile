# Entry points; each one installs what is missing, configures and builds first.
#   make test    the whole test suite, built with AddressSanitizer + UBSan
#   make demo    the main job; its company, settings and reports stay in $(REL_DIR)/demo
#   make bench   the benchmarks (optimised build)
#   make install PREFIX=/opt/kwt   the product, installed (DESTDIR=/stage make install stages it)
#   make package a Debian package of a release build, in $(REL_DIR)
#   make fuzz    every libFuzzer program (targets named *_fuzz, Clang with ASan + UBSan), each for
#                SECONDS (default 60): make fuzz SECONDS=300 (FUZZ_SECONDS is the same)
JOBS ?= 2
SANITIZE ?= ON
TEST_DIR ?= build/test
REL_DIR ?= build/release
FUZZ_DIR ?= build/fuzz
SECONDS ?= 60
FUZZ_SECONDS ?= $(SECONDS)

.PHONY: deps test demo bench fuzz clean install package
PREFIX ?= /usr/local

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
	rm -rf $(REL_DIR)/demo
	scripts/demo $(REL_DIR) --work $(REL_DIR)/demo

bench: deps $(REL_DIR)/build.ninja
	cmake --build $(REL_DIR) -j $(JOBS)
	scripts/bench $(REL_DIR)

$(FUZZ_DIR)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKW_SANITIZE=ON -DKW_BUILD_BENCH=OFF

# Each program keeps its corpus in $(FUZZ_DIR)/corpus/<name>; a finding stops the run with the
# crashing input written to $(FUZZ_DIR)/findings/<name>-*.
fuzz: deps $(FUZZ_DIR)/build.ninja
	@targets=$$(ninja -C $(FUZZ_DIR) -t targets all | sed -n 's/^\([A-Za-z0-9_]*_fuzz\): phony$$/\1/p' | grep -v '^cmake_' | sort -u); \
	if [ -z "$$targets" ]; then echo "fuzz: no *_fuzz targets (is the compiler Clang?)" >&2; exit 2; fi; \
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $$targets && \
	for t in $$targets; do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/findings; \
	  echo "== $$t for $(FUZZ_SECONDS) s =="; \
	  $(FUZZ_DIR)/bin/$$t -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ_DIR)/findings/$$t- \
	    $(FUZZ_DIR)/corpus/$$t || exit 1; \
	done

clean:
	rm -rf build

install: deps $(REL_DIR)/build.ninja
	cmake --build $(REL_DIR) -j $(JOBS)
	cmake --install $(REL_DIR) --prefix $(PREFIX)

package: deps $(REL_DIR)/build.ninja
	cmake --build $(REL_DIR) -j $(JOBS)
	cd $(REL_DIR) && cpack -G DEB
