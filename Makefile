# Thin wrapper over CMake: `make run`, `make test`, `make bench`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_TYPE ?= RelWithDebInfo
PREFIX ?= /usr/local

FUZZ_SECONDS ?= 60

.PHONY: all deps build build-asan run test test-asan bench install deb fuzz clean

all: build

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSCRIVEX_SANITIZE=ON -DSCRIVEX_BENCH=OFF
	cmake --build build-asan -j $(JOBS)

run: build
	./build/scrivex

test: build
	cd build && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-asan

# The sanitizer pass runs the unit and headless tests; the tmux tests need the
# release binary's timing and are run once above.
test-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -LE e2e

bench: build
	cmake --build build -j $(JOBS) --target scrivex_bench
	./build/bench/scrivex_bench

# The binary, the factory settings and the manual page under $(PREFIX) (DESTDIR is honoured).
install: build
	cmake --install build --prefix $(PREFIX)

# A Debian package, build/scrivex_<version>_<arch>.deb.
deb: build
	cd build && cpack -G DEB

# Each libFuzzer harness (fuzz/) runs for FUZZ_SECONDS, from its seeds and the corpus that
# earlier runs grew in build-fuzz/corpus; a finding stops the target with the crash file.
fuzz:
	@bash scripts/install-deps fuzz
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DSCRIVEX_FUZZ=ON -DSCRIVEX_TESTS=OFF -DSCRIVEX_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target scrivex_fuzzers
	@set -e; for f in build-fuzz/fuzz/fuzz_*; do \
	  name=$${f##*/fuzz_}; mkdir -p build-fuzz/corpus/$$name build-fuzz/findings; \
	  echo "== $$name: $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/findings/$$name- \
	    build-fuzz/corpus/$$name $$([ -d fuzz/seeds/$$name ] && echo fuzz/seeds/$$name); \
	done

clean:
	rm -rf build build-asan build-fuzz
