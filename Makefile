# Levora: `make run` and `make test` set everything up on a fresh Debian machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
# This Makefile is the developers' entry: warnings stop its build, for `make run`
# and `make test` alike, so both share one configuration of $(BUILD) and the
# second command builds nothing again. A plain `cmake` build, and the package
# build, leave them off.
WERROR     ?= ON

.PHONY: all deps build run test test-core-asan bench deb clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEVORA_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run.sh $(BUILD)/levora

# The core tests run twice: under AddressSanitizer/UBSan, then with everything else.
test-core-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEVORA_SANITIZE=ON -DLEVORA_CORE_ONLY=ON -DLEVORA_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure

test: test-core-asan build
	ctest --test-dir $(BUILD) --output-on-failure

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEVORA_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target levora_bench levora-sim levora
	build-bench/bench/levora_bench
	bench/levelling_steadiness.py build-bench/levora-sim
	bench/cpu_usage.py build-bench/levora

# The Debian package: build-deb/levora_<version>_amd64.deb, checked with lintian.
deb: deps
	JOBS=$(JOBS) scripts/build-deb.sh build-deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench build-deb
