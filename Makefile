# The two commands a newcomer needs: `make play` and `make test`.
# Each installs what is missing, configures, builds what it needs and runs.
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: help deps configure build game play test fuzz bench format clean

# `make` alone lists the targets.
help:
	@echo "Spellwalk: make TARGET [PRESET=default|debug|asan] [JOBS=N]"
	@echo "  play       build the game and play it: the window, or the autoplay player without a display"
	@echo "  test       build everything and run every test (CTest; includes the format check and short fuzz runs)"
	@echo "  fuzz       build the fuzz targets (clang) and search with each for FUZZ_SECONDS (default 60)"
	@echo "  bench      build everything and run the benchmarks; FILTER=REGEX runs those that match"
	@echo "  build      build the game, the tests, the benchmarks and the tools"
	@echo "  game       build the game only ($(BUILD)/spellwalk)"
	@echo "  format     format every C++ source with the committed .clang-format"
	@echo "  deps       install the Debian packages the build needs (scripts/install-deps)"
	@echo "  clean      remove build/"
	@echo "  help       this list"

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

game: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target spellwalk

# Opens the game window where a display is present; otherwise the autoplay player plays every level.
play: game
	@scripts/play $(BUILD)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)
	@scripts/fuzz short $(JOBS)

fuzz: deps
	@scripts/fuzz long $(JOBS) $(FUZZ_SECONDS)

bench: build
	@scripts/bench $(BUILD) '$(FILTER)'

# Formats every C++ source with the committed .clang-format (the test run checks it).
format:
	@scripts/format

clean:
	rm -rf build
