# Everything a fresh Debian machine needs: `make run` starts the calendar, `make test` runs every test.
BUILD_DIR := build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps configure build run test clean artwork

deps:
	@bash tools/install_deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The calendar reads res/ and writes texte/ and bilder/ below the directory it starts in.
run: build
	./$(BUILD_DIR)/flockenpforte

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)

artwork:
	bash tools/artwork/generate.sh
