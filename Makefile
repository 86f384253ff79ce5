# make run   installs what is missing, builds, and starts kinward on the sample data
# make test  installs what is missing, builds with sanitizers, and runs every test
JOBS ?= 2

.PHONY: run test build build-test deps clean

deps:
	@bash scripts/bootstrap.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j$(JOBS)

build-test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKW_SANITIZE=ON >/dev/null
	cmake --build build-test -j$(JOBS)

run: build
	@bash scripts/run_sample.sh build

test: build-test
	cd build-test && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf build build-test
