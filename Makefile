# Top-level entry points. `make run` and `make test` do all the set-up on a fresh
# machine: they install what is missing, configure, build and then run.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build headers run test bench clean

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS); \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Every header of a library compiles on its own.
headers: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target all_verify_interface_header_sets

run: build
	./scripts/run-pelmain.sh $(BUILD_DIR)

test: build headers
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	./scripts/run-benchmarks.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
