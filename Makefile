# make run   installs what is missing, builds, and starts kinward on the sample data
# make test  installs what is missing, builds with sanitizers, and runs every test
JOBS ?= 2

.PHONY: run test bench build build-test build-bench deps clean

deps:
	@bash scripts/bootstrap.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j$(JOBS)

build-test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKW_SANITIZE=ON >/dev/null
	cmake --build build-test -j$(JOBS)

build-bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build-bench -j$(JOBS) --target benchmarks

run: build
	@bash scripts/run_sample.sh build

test: build-test
	cd build-test && ctest --output-on-failure -j$(JOBS)

# Timings, outside the tests: every benchmark program, one after another.
bench: build-bench
	@for b in build-bench/bench_*; do echo "== $$b"; "$$b" || exit 1; done

clean:
	rm -rf build build-test build-bench
