# Levora: `make run` and `make test` set everything up on a fresh Debian machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
# This Makefile is the developers' entry: warnings stop its build, for `make run`
# and `make test` alike, so both share one configuration of $(BUILD) and the
# second command builds nothing again. A plain `cmake` build, and the package
# build, leave them off.
WERROR     ?= ON
# The Windows build (make windows): Qt for Windows built once into QT_MINGW,
# then levora.exe and its folder, zipped. `make test` builds the core and its
# tests for Windows (make windows-core) and runs them under Wine; WINDOWS_APP=ON
# makes it build and run the whole program instead; WINDOWS=OFF leaves the
# Windows pieces out of `make build` and `make test`.
WINDOWS       ?= ON
WINDOWS_APP   ?= OFF
WINDOWS_BUILD ?= build-windows
QT_MINGW      ?= $(HOME)/.cache/levora/qt-mingw-6.4.2
WINDOWS_TOOLCHAIN := -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DLEVORA_WERROR=$(WERROR)
WINDOWS_TESTED := $(if $(filter ON,$(WINDOWS)),$(if $(filter ON,$(WINDOWS_APP)),windows,windows-core))
WINDOWS_TESTS  := $(if $(WINDOWS_TESTED),$(CURDIR)/$(WINDOWS_BUILD)$(if $(filter windows-core,$(WINDOWS_TESTED)),-core))

.PHONY: all deps build run test test-core-asan windows windows-core bench deb clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEVORA_WERROR=$(WERROR) \
	  -DLEVORA_WINDOWS_BUILD=$(WINDOWS_TESTS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run.sh $(BUILD)/levora

# The core tests run twice: under AddressSanitizer/UBSan, then with everything else.
test-core-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEVORA_SANITIZE=ON -DLEVORA_CORE_ONLY=ON -DLEVORA_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure

test: test-core-asan build $(WINDOWS_TESTED)
	ctest --test-dir $(BUILD) --output-on-failure

# $(WINDOWS_BUILD)/Levora-windows.zip: the folder Levora/ that runs on Windows as it is.
windows: deps
	JOBS=$(JOBS) scripts/build-qt-mingw.sh $(QT_MINGW)
	cmake -S . -B $(WINDOWS_BUILD) $(WINDOWS_TOOLCHAIN) -DCMAKE_PREFIX_PATH=$(QT_MINGW)/build \
	  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The core and its unit tests for Windows: no Qt needed.
windows-core: deps
	cmake -S . -B $(WINDOWS_BUILD)-core $(WINDOWS_TOOLCHAIN) -DLEVORA_CORE_ONLY=ON
	cmake --build $(WINDOWS_BUILD)-core -j $(JOBS)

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD) $(WINDOWS_BUILD)-core build-bench build-deb
