# The two front-door commands: `make test` and `make run`.
.PHONY: test run build bootstrap host windows test-host test-windows fuzz-long clean

JOBS ?= 2
XVFB := xvfb-run -a -s "-screen 0 1024x768x24"
WINE_ENV := WINEPREFIX=$(CURDIR)/build/windows/wine WINEDEBUG=-all

test: build test-host test-windows

run: windows
	scripts/run-demo.sh

build: host windows

bootstrap:
	@scripts/bootstrap.sh

host: bootstrap
	@cmake --preset host >/dev/null
	@cmake --build --preset host -j $(JOBS)

windows: bootstrap
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)

test-host: host
	@echo "== host suite (ASan + UBSan) and fuzzers =="
	@ctest --preset host -j $(JOBS)

# All Windows tests share one X server and one wineserver; both end with the run.
test-windows: windows
	@echo "== Windows suite under Wine =="
	@scripts/wine-prefix-for.sh build/windows
	@$(XVFB) sh -c '$(WINE_ENV) ctest --preset windows -j $(JOBS); rc=$$?; $(WINE_ENV) wineserver -k; exit $$rc'

# Long fuzzing: FUZZ_SECONDS per target (default 30 minutes).
fuzz-long: host
	@scripts/fuzz-long.sh build/host $${FUZZ_SECONDS:-1800}

clean:
	rm -rf build
