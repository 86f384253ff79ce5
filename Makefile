# make / make run  installs what is missing, builds the programs, and starts kinward on the sample data
# make sample      the same without starting kinward: the sample family in sample/
# make test        installs what is missing, builds with sanitizers, and runs every test
# make install     installs the programs, manual pages and shared data under PREFIX (and DESTDIR)
# make deb         builds the Debian package into build/ and checks it with lintian
JOBS ?= 2
PREFIX ?= /usr/local

.PHONY: all run sample test bench build build-test build-bench deps install deb clean

all: build

deps:
	@bash scripts/bootstrap.sh

# Only the programs, their manual pages and what the sample needs: no tests.
build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKW_TESTS=OFF >/dev/null
	cmake --build build -j$(JOBS)

build-test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKW_SANITIZE=ON >/dev/null
	cmake --build build-test -j$(JOBS)

build-bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build-bench -j$(JOBS) --target benchmarks

run: build
	@bash scripts/run_sample.sh build

sample: build
	build/make_sample sample

test: build-test
	cd build-test && ctest --output-on-failure -j$(JOBS)

install: build
	DESTDIR=$(DESTDIR) cmake --install build --prefix $(PREFIX)

deb: build
	@bash scripts/bootstrap.sh --package
	cd build && cpack -G DEB
	lintian --fail-on error build/kinward_*.deb

# Timings, outside the tests: every benchmark program, one after another.
bench: build-bench
	@for b in build-bench/bench_*; do echo "== $$b"; "$$b" || exit 1; done

clean:
	rm -rf build build-test build-bench
