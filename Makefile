# The two commands a newcomer needs: `make play` and `make test`.
# Each installs what is missing, configures, builds and runs.
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: deps configure build play demo test bench format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Opens the game window where a display is present, otherwise runs the headless demo.
play: build
	@scripts/play $(BUILD)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@scripts/bench $(BUILD) $(FILTER)

# Formats every C++ source with the committed .clang-format (the test run checks it).
format:
	@scripts/format

clean:
	rm -rf build
