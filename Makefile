# The two commands of the README, plus benchmarks and the sanitizer run.
# Each target does whatever set-up is still missing.
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all setup configure build run test test-sanitize bench format format-check clean suras

all: build

setup:
	@bash scripts/setup

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run-game $(BUILD) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

$(SAN_BUILD)/build.ninja: | setup
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPZ_SANITIZE=ON

test-sanitize: setup $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 900 -LE no-sanitize

bench: build
	@bash scripts/run-bench $(BUILD)

# The prayer guide's sura texts from the pinned quran-json package (needs the npm registry).
suras:
	python3 scripts/extract_suras.py

# The C++ sources in the look of .clang-format: format rewrites them, format-check only lists.
format: setup
	@bash scripts/check-format --fix

format-check: setup
	@bash scripts/check-format

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
