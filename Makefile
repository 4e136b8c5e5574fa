# Top-level entry points. `make run` and `make test` do all the set-up on a fresh
# machine: they install what is missing, configure, build and then run.
#
# `make test` is what CI runs (.ci/run, with CI=true). Under CI=true, or with
# PEL_EXTRA_CHECKS=1, it then also runs `make test-sanitize` (tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer) and `make fuzz-smoke` (every
# fuzz harness on the inputs of its corpus); PEL_EXTRA_CHECKS=0 leaves them out,
# under CI too.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# How long `make fuzz` runs each harness, and the seed (empty: a new one each run).
FUZZ_SECONDS ?= 60
FUZZ_SEED ?=

# The test executables that `make test-sanitize` builds and runs with the
# sanitizers: by default those of the code that parses outside input (settings
# files, language packs, text files, the registry, pages, Variant texts,
# ciphers, hosts files, process stat lines; all of the platform library is
# built for them), about a third of the sanitizer build's time.
# SANITIZE_TESTS=all runs the whole suite.
SANITIZE_TESTS ?= platform_browser_tests platform_com_tests platform_core_tests \
	platform_crypto_tests platform_process_tests platform_registry_tests platform_ui_tests \
	common_crypto_tests common_langpack_tests common_registry_tests common_settings_tests \
	common_strings_tests common_textfiles_tests hosts_model_tests
empty :=
space := $(empty) $(empty)

# A sanitizer report, leaks included, fails the test that caused it. Nothing is
# suppressed: the suite runs clean, Qt and the system libraries included.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all deps configure build headers run test test-sanitize fuzz fuzz-build fuzz-smoke bench clean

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
	@if [ "$${PEL_EXTRA_CHECKS:-}" = 1 ] || { [ "$${CI:-}" = true ] && [ "$${PEL_EXTRA_CHECKS:-}" != 0 ]; }; then \
		$(MAKE) --no-print-directory test-sanitize fuzz-smoke; \
	fi

test-sanitize: deps
	@if [ ! -f $(SANITIZE_DIR)/build.ninja ]; then \
		cmake -S . -B $(SANITIZE_DIR) -G Ninja -DPEL_SANITIZE=ON $(CMAKE_FLAGS); \
	fi
ifeq ($(SANITIZE_TESTS),all)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)
else
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target $(SANITIZE_TESTS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) \
		ctest --output-on-failure -j $(JOBS) -L '^($(subst $(space),|,$(strip $(SANITIZE_TESTS))))$$'
endif

fuzz-build: deps
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
		CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DPEL_FUZZ=ON $(CMAKE_FLAGS); \
	fi
	cmake --build $(FUZZ_DIR) --target pel_fuzzers -j $(JOBS)

fuzz: fuzz-build
	FUZZ_SEED=$(FUZZ_SEED) ./scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	./scripts/run-fuzzers.sh $(FUZZ_DIR) --ci

bench: build
	./scripts/run-benchmarks.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
