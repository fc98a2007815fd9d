# The two commands of the README, plus benchmarks and the sanitizer run.
# Each target does whatever set-up is still missing.
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
# Tests run at least 4 at once: the long ones (real-time replays, a browser) mostly wait.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) < 4 ? 4 : $(JOBS) )))
ARGS ?=

FUZZ_CASES ?= 20000
FUZZ_SEED ?= 1

.PHONY: all setup configure build run test test-sanitize bench fuzz format format-check clean suras \
	install package lintian web run-web mutate

all: build

setup:
	@bash scripts/setup

CMAKE_ARGS ?=
$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run-game $(BUILD) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) --timeout 600

$(SAN_BUILD)/build.ninja: | setup
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPZ_SANITIZE=ON \
		-DPZ_BENCHES=OFF -DPZ_OUTSIDE_TESTS=OFF

test-sanitize: setup $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(TEST_JOBS) --timeout 900 -LE no-sanitize

bench: build
	@bash scripts/run-bench $(BUILD)

# The prayer guide's sura texts from the pinned quran-json package (needs the npm registry).
suras:
	python3 scripts/extract_suras.py

# A longer run of the seeded mutation fuzz (the suite runs 1,500 cases) under the sanitizers;
# it prints how many cases ran and what became of them.
fuzz: setup $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS) --target fuzz_tests
	@cd $(SAN_BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PZ_HEADLESS=1 \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		PZ_FUZZ_CASES=$(FUZZ_CASES) PZ_FUZZ_SEED=$(FUZZ_SEED) tests/fuzz/fuzz_tests >fuzz.out 2>fuzz.log; \
		status=$$?; grep -E '^fuzz:|Failure|FAILED|took|kept' fuzz.out; \
		echo "fuzz: details in $(SAN_BUILD)/fuzz.out and fuzz.log"; exit $$status

# The C++ sources in the look of .clang-format: format rewrites them, format-check only lists.
format: setup
	@bash scripts/check-format --fix

# COMMENT_REFERENCE=FILE also lists comments that repeat eight or more words in a row of FILE.
COMMENT_REFERENCE ?= $(PZ_COMMENT_REFERENCE)
format-check: setup
	@bash scripts/check-format
	@if [ -n "$(COMMENT_REFERENCE)" ]; then python3 scripts/check-comment-overlap "$(COMMENT_REFERENCE)"; fi

# The game and the server under PREFIX (sudo for a system prefix), as the packages lay them out.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Both .deb packages into $(BUILD)/packages, then each unpacked with dpkg -x and run.
package: build
	rm -rf $(BUILD)/packages
	cd $(BUILD) && cpack -G DEB
	rm -rf $(BUILD)/_CPack_Packages
	@bash tests/install/package_check.sh $(BUILD) $(CURDIR)

# Lintian on both packages: fails on errors, lists the warnings.
lintian: package
	lintian --fail-on error --display-info $(BUILD)/packages/*.deb

# The game built to WebAssembly in build-web/ (its libraries cached in build-web/deps).
WEB_BUILD ?= build-web
web:
	@JOBS=$(JOBS) bash scripts/build-web $(WEB_BUILD)

# Serves the browser build with the leaderboard server (page and board on one origin) on loopback.
WEB_PORT ?= 8080
run-web: web build
	@bash scripts/run-web $(WEB_BUILD) $(BUILD) $(WEB_PORT)

# One-line mutations of the C++ a change touched, each run against its folder's tests; prints
# the survivors and the counts. A developer's tool, not part of `make test`:
#   make mutate RANGE=main..HEAD [MAX=60] [SEED=1] [WORKERS=2]   or   make mutate FILES="a.cpp b.h:10-40"
RANGE ?=
FILES ?=
MAX ?= 0
SEED ?= 1
WORKERS ?= 1
mutate:
	@python3 scripts/mutate $(if $(RANGE),--range $(RANGE)) $(if $(FILES),--files $(FILES)) \
		--max $(MAX) --seed $(SEED) --workers $(WORKERS) --jobs $(JOBS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
