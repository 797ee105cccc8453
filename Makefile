# The two commands of the README: `make run` plays, `make test` runs every test.
# Each installs what is missing (only the package groups it needs), configures and builds first.
.PHONY: deps configure build run test test-sanitize bench fuzz clean format format-check web test-web-units

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

configure:
	@bash scripts/install-deps.sh build game tests bench
	@cmake --preset default >/dev/null

build:
	@bash scripts/install-deps.sh build game tests bench
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

# Only the game and the display module it loads: playing waits for nothing else.
run:
	@bash scripts/install-deps.sh build game
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS) --target talkisle talkisle_display_module
	@./build/talkisle $(ARGS)

test: build
	@ctest --preset default

test-sanitize:
	@bash scripts/install-deps.sh build game tests sanitizers
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize

bench: build
	@bash bench/run.sh

fuzz:
	@bash scripts/install-deps.sh build game fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash fuzz/run.sh

# The browser build (docs/web.md): build-web/talkisle.js, .wasm and .data, then the page.
web:
	@bash scripts/install-deps.sh --web
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)
	@if [ -f web/package.sh ]; then bash web/package.sh build-web; fi

# The unit suites that make sense in wasm, built with emscripten and run under node.
test-web-units: web
	@cmake --build --preset web --target web_unit_suites -j $(JOBS)
	@ctest --test-dir build-web --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-debug build-release build-sanitize build-fuzz build-web

# Every C and C++ file the repository tracks, in the style of .clang-format, and every template
# and scene file in the one template layout.
FORMATTED = git ls-files '*.cpp' '*.h' '*.c'

format:
	@bash scripts/install-deps.sh format
	@$(FORMATTED) | xargs clang-format -i
	@python3 scripts/format-json.py

format-check:
	@bash scripts/install-deps.sh format
	@$(FORMATTED) | xargs clang-format --dry-run --Werror
	@python3 scripts/format-json.py --check
	@python3 scripts/long-functions.py --check
	@bash scripts/layer-includes.sh --check

# Browser build: the page's server, the browser test and benchmarks. They need the browser
# group of scripts/install-deps.sh and the node packages of web/test/package-lock.json.
.PHONY: web-deps serve-web test-web bench-web
PORT ?= 8080

web-deps:
	@bash scripts/install-deps.sh --web
	@cd web/test && { [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund --silent; }

serve-web: web web-deps
	@node web/serve.mjs build-web --port $(PORT)

# The wasm unit suites, the page's query string rules under node, then the page played in
# headless Chromium against the desktop's build.
test-web: build test-web-units web-deps
	@node --test --test-reporter=dot web/test/page_options_test.mjs
	@node web/test/browser_test.mjs --build build-web --desktop build/talkisle

bench-web: build web web-deps
	@bash bench/web/run.sh
