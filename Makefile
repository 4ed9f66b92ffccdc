# Everything a fresh Debian machine needs: `make run` starts the calendar, `make test` runs every test.
BUILD_DIR := build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# ON makes every compiler warning fail the build; .ci/run sets it.
WARNINGS_AS_ERRORS ?= OFF

.PHONY: deps configure build run test test-sanitize fuzz bench bench-windows clean artwork package install \
  test-package configure-windows test-windows windows windows-setup windows-zip check-format format \
  test-a11y test-fuzz-findings test-wayland

deps:
	@bash tools/install_deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DFP_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The calendar reads res/ and writes texte/ and bilder/ below the directory it starts in.
run: build
	./$(BUILD_DIR)/flockenpforte

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The calendar as screen readers meet it, keys only, on a private X server and session bus: its
# accessible tree through AT-SPI and what Orca speaks (tests/a11y/).
test-a11y: configure
	@bash tools/install_a11y.sh
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target flockenpforte
	@bash tests/a11y/run.sh $(BUILD_DIR)/flockenpforte

# The calendar as a Wayland client of a headless weston at output scales 1 and 2, compared with
# what X11 shows, and a double-click through a weston nested in Xvfb: tests/wayland/run.sh.
test-wayland: build
	@bash tools/install_packages.sh weston qt6-wayland xvfb xdotool x11-utils x11-xserver-utils \
	  imagemagick
	@bash tests/wayland/run.sh $(BUILD_DIR)

# All tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_DIR := build-sanitize
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DFP_SANITIZE=ON \
	  -DFP_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS) >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# The program, every test of the core and the Win32 window's tests, cross-built for 64-bit Windows
# and run under wine (the window's on a private Xvfb), then the setup and the archive installed and
# unpacked there. libjpeg-turbo, GoogleTest and the wine prefix are made once and kept in the
# build folder.
WIN_BUILD_DIR := build-win64
configure-windows:
	@bash tools/windows/install.sh
	@JOBS=$(JOBS) bash tools/windows/build_deps.sh $(WIN_BUILD_DIR)/deps
	@bash tools/windows/wine_run.sh $(WIN_BUILD_DIR)/wine --init
	@cmake -S . -B $(WIN_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-mingw-w64.cmake \
	  -DCMAKE_PREFIX_PATH=$(CURDIR)/$(WIN_BUILD_DIR)/deps/prefix -DFP_BUILD_WINDOW=ON \
	  -DFP_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS) >/dev/null

# One self-contained 64-bit Windows program; it runs from any folder that holds res\.
windows: configure-windows
	@cmake --build $(WIN_BUILD_DIR) -j $(JOBS) --target flockenpforte
	@ls -l $(WIN_BUILD_DIR)/flockenpforte.exe

# A per-user setup (NSIS) and a portable archive, both into the build folder and both named with
# the project version: flockenpforte-<version>-setup.exe and flockenpforte-<version>-win64.zip.
windows-setup: windows
	@bash packaging/windows/install_tools.sh
	@bash packaging/windows/build.sh setup $(WIN_BUILD_DIR)

windows-zip: windows
	@bash packaging/windows/install_tools.sh
	@bash packaging/windows/build.sh zip $(WIN_BUILD_DIR)

test-windows: configure-windows windows-setup windows-zip
	@cmake --build $(WIN_BUILD_DIR) -j $(JOBS)
	@JOBS=$(JOBS) bash tools/windows/run_tests.sh $(WIN_BUILD_DIR)
	@bash packaging/windows/test_setup.sh $(WIN_BUILD_DIR)

# The inputs the fuzzers found slow, each decoded at a photograph's pace: seconds of decoding and
# half a gigabyte, so on their own and in the optimised build only (tests/fuzz/findings_test.cpp).
test-fuzz-findings: build
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target fuzz_findings_test
	@./$(BUILD_DIR)/tests/fuzz_findings_test

# Each fuzz target for FUZZ_SECONDS without and then with the sanitizers, against a libjpeg-turbo
# built from Debian's source with the same instrumentation, from tests/fuzz/corpus/ and seeds/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@bash tests/fuzz/run.sh $(FUZZ_SECONDS)

# Speed beside its floor, as ratios of medians; run on a quiet machine.
bench: deps
	@bash tools/install_packages.sh libbenchmark-dev xvfb x11-xserver-utils
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DFP_BUILD_BENCH=ON -DFP_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for bench in build-bench/tests/bench/*_bench; do \
	  QT_QPA_PLATFORM=offscreen $$bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; \
	done
	@bash tests/bench/startup_bench.sh build-bench
	@bash tests/bench/door_latency.sh build-bench

# The same on the Win32 window under wine: start-up beside a bare window, and a door's opening to its
# painted panel beside a bare repaint.
bench-windows: configure-windows
	@bash tools/windows/startup_bench.sh $(WIN_BUILD_DIR)
	@bash tools/windows/door_latency.sh $(WIN_BUILD_DIR)

# The Debian package flockenpforte_<version>_<arch>.deb (the project version of CMakeLists.txt),
# built in PACKAGE_DIR with only what building it needs.
PACKAGE_DIR := build-package
package:
	@bash tools/install_deps.sh build
	@bash packaging/linux/install_tools.sh build
	@JOBS=$(JOBS) WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS) \
	  bash packaging/linux/build_package.sh $(PACKAGE_DIR)

# Builds the package, checks its contents (lintian among others) and runs its launcher from an
# unpacked copy.
test-package: package
	@bash packaging/linux/install_tools.sh check
	@bash packaging/linux/test_package.sh $(PACKAGE_DIR)

# The same layout as the package, without one: make install [PREFIX=/usr/local] [DESTDIR=...]
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-fuzz build-fuzz-asan build-bench $(PACKAGE_DIR) $(WIN_BUILD_DIR)

# The layout of every C and C++ file against .clang-format: check-format names the files that
# differ, format rewrites them.
check-format:
	@bash tools/install_packages.sh clang-format git
	@bash tools/check_format.sh

format:
	@bash tools/install_packages.sh clang-format git
	@bash tools/check_format.sh --fix

artwork:
	bash tools/artwork/generate.sh
