# The two front-door commands: `make test` and `make run`; `make dist` writes the release package,
# `make pictures` remakes the pictures of the README and docs/.
.PHONY: test run pictures programs build bootstrap host windows configure-windows test-host \
        test-windows dist test-package check-reproducible fuzz-long bench test-wine10 clean

JOBS ?= 2
# The build's own make runs below this one: its "Entering directory" lines are noise here.
MAKEFLAGS += --no-print-directory
XVFB := scripts/with-xvfb.sh
# The Windows build tree's Wine environment, its wineserver stopped when the command ends.
IN_WINE := scripts/with-wineserver.sh build/windows
# What `make run` starts or shows: every program and the demo's window helper, no test suite.
RUN_TARGETS := QuaveraControl quavera-sim quavera-ctl quavera-web quavera-tray qc-window
# Zip entry times come from the last commit, so every build of a commit gives the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
export SOURCE_DATE_EPOCH

test: build test-host test-windows test-package

run: programs
	@scripts/run-demo.sh

# The pictures of the README and docs/, made from the current build in Xvfb with Wine's fonts.
pictures: programs
	@scripts/make-pictures.sh

programs: configure-windows
	@echo "== building the programs (the first time a few minutes) =="
	@cmake --build --preset windows -j $(JOBS) --target $(RUN_TARGETS)

build: host windows

bootstrap:
	@scripts/bootstrap.sh

host: bootstrap
	@cmake --preset host >/dev/null
	@cmake --build --preset host -j $(JOBS)

configure-windows: bootstrap
	@[ -f build/windows/CMakeCache.txt ] || echo "== configuring the Windows build (once) =="
	@cmake --preset windows >/dev/null

windows: configure-windows
	@cmake --build --preset windows -j $(JOBS)

test-host: host
	@echo "== host suite (ASan + UBSan) and fuzzers =="
	@ctest --preset host -j $(JOBS)

# All Windows tests share one X server and one wineserver; both end with the run.
test-windows: windows
	@echo "== Windows suite under Wine =="
	@scripts/wine-prefix.sh build/windows
	@$(XVFB) $(IN_WINE) ctest --preset windows -j $(JOBS)

# Every benchmark, each figure beside its goal (CPU_SECONDS: how long the processor-time
# comparison watches each client, default 60).
bench: windows
	@scripts/wine-prefix.sh build/windows
	@$(XVFB) $(IN_WINE) scripts/run-benchmarks.sh build/windows $${CPU_SECONDS:-60}

# The release package: optimised, stripped, reproducible (scripts/make-dist.sh).
dist: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target dist

# The zip unpacked and the installer installed, each in a new Wine prefix: the panel shows its
# simulator and the tray's hotkey reaches it; the installer upgrades and removes cleanly; the
# manifests match the files.
test-package: dist windows
	@echo "== release package =="
	@scripts/test-package.sh build/release build/windows
	@echo "== installer =="
	@$(XVFB) scripts/test-installer.sh build/release build/windows
	@echo "== signing with a throwaway certificate =="
	@scripts/test-signing.sh build/release
	@echo "== package manifests =="
	@tests/package/check-manifests.py build/release .

# Two clean clones of the last commit, in two folders, must give byte-identical zips and installers.
check-reproducible:
	@scripts/check-reproducible.sh

# Long fuzzing: FUZZ_SECONDS per target (default 30 minutes).
fuzz-long: host
	@scripts/fuzz-long.sh build/host $${FUZZ_SECONDS:-1800}

# The media controls against Wine 10's own class: Debian 13 made by debootstrap under build/,
# the tray beside the simulator for WINE10_SECONDS (default 60), traced (needs root; not part
# of `make test`).
test-wine10: configure-windows
	@cmake --build --preset windows -j $(JOBS) --target quavera-tray quavera-sim quavera-ctl tray-probe
	@scripts/test-wine10.sh build/windows $${WINE10_SECONDS:-60}

clean:
	rm -rf build dist
