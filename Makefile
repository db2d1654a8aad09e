# Thin wrapper over CMake. `make demo` builds and converts the sample; `make test` runs the suite.
JOBS ?= $(shell nproc)
GEN := -G Ninja
# Test builds: light optimisation, so that both test configurations build quickly; line tables
# only where the sanitizers report. Each test program runs as a few shards of many tests.
PLAIN_FLAGS := -O1 -DNDEBUG
SAN_FLAGS := -O1 -g1
TEST_SHARDS := -DBM_TEST_SHARDS=4
# The test programs compile in batches of sources: a third of the work of a clean build.
UNITY := -DBM_UNITY_TESTS=ON

# An empty TMPDIR, which mktemp and Python take as unset, is to the C++ library a temporary folder
# named "": every test program would fail at its first temporary file.
ifeq ($(TMPDIR),)
unexport TMPDIR
endif

.PHONY: check-path demo test build-sanitize test-plain test-sanitize test-tsan fuzz-smoke bench setup setup-test clean

# CMake cannot build in a folder whose path holds '#' (custom commands), ';' (lists), '"' or
# "$(" (left unescaped in its Ninja rules), or '\' (taken for a folder separator): it fails with
# errors of its own, and may make folders beside the checkout.
check-path:
	@case "$$(pwd)" in *[\#\;\"\\]* | *'$$('*) \
	  echo "The path of this checkout holds '#', ';', '\"', '\\' or '\$$(', which CMake cannot build in:" >&2; \
	  pwd >&2; echo "clone it into a folder whose path has none of them." >&2; exit 1;; esac

# The demo needs the build's packages alone; the tests add the checkers, clang, LibreOffice and
# gnumeric.
setup: check-path
	@tools/setup.sh

setup-test: check-path
	@tools/setup.sh --test

build/build.ninja: | setup
	cmake -S . -B build $(GEN) -DCMAKE_BUILD_TYPE=Release

demo: setup build/build.ninja
	cmake --build build -j$(JOBS) --target brindlemark
	tools/demo.sh build/brindlemark

test: test-plain test-sanitize fuzz-smoke

build-test/build.ninja: | setup-test
	cmake -S . -B build-test $(GEN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$(PLAIN_FLAGS)" $(TEST_SHARDS) $(UNITY)

test-plain: setup-test build-test/build.ninja
	cmake --build build-test -j$(JOBS)
	ctest --test-dir build-test -j$(JOBS) --output-on-failure

# One clang tree under ASan and UBSan builds the tests and the libFuzzer targets.
build-san/build.ninja: | setup-test
	CC=clang CXX=clang++ cmake -S . -B build-san $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$(SAN_FLAGS)" -DBM_SANITIZE=ON -DBM_FUZZ=ON $(TEST_SHARDS) $(UNITY)

build-sanitize: setup-test build-san/build.ninja
	cmake --build build-san -j$(JOBS)

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-san -j$(JOBS) --output-on-failure

# ThreadSanitizer, without the window (Qt's libraries are not instrumented); not part of `test`.
build-tsan/build.ninja: | setup-test
	cmake -S . -B build-tsan $(GEN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$(SAN_FLAGS)" -DBM_TSAN=ON -DBM_WINDOW=OFF $(TEST_SHARDS) $(UNITY)

test-tsan: setup-test build-tsan/build.ninja
	cmake --build build-tsan -j$(JOBS)
	ctest --test-dir build-tsan -j$(JOBS) --output-on-failure

fuzz-smoke: build-sanitize
	tools/fuzz-smoke.sh build-san $${FUZZ_SECONDS:-60}

bench: setup
	@tools/setup.sh --bench
	cmake -S . -B build-bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DBM_BENCH=ON -DBM_TESTS=OFF
	cmake --build build-bench -j$(JOBS)
	tools/bench.sh build-bench

clean:
	rm -rf build build-test build-san build-tsan build-asan build-fuzz build-bench out
