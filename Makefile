# The two commands of the README: `make run` plays, `make test` runs every test.
# Each installs what is missing, configures and builds first.
.PHONY: deps configure build run test test-sanitize bench fuzz clean format

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	@./build/talkisle $(ARGS)

test: build
	@ctest --preset default

test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize

bench: build
	@bash bench/run.sh

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash fuzz/run.sh

clean:
	rm -rf build build-debug build-release build-sanitize build-fuzz

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i
