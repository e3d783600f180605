# make run   — install what is missing, build, start Swivra
# make test  — install what is missing, build the sanitizer configuration, run every test
# make bench — build and run the benchmarks (optimised build)
# make fuzz  — build the libFuzzer targets with clang (run one: build/fuzz/fuzz/NAME_fuzzer)
# make format-check — fail when clang-format would change a file (CI runs it)
# make stress — build the stress programs (sanitizer build) and run every stress/*.sh case

JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: deps test build-test run bench fuzz stress format format-check clean

deps:
	@bash scripts/install-deps.sh

build-test: deps
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DSWIVRA_SANITIZE=ON -DSWIVRA_BUILD_TESTS=ON
	cmake --build build/test -j $(JOBS)

test: build-test
	ctest --test-dir build/test --output-on-failure -j $(JOBS) --timeout 600

run: deps
	@echo "The Swivra application arrives with the application controller; for now 'make test' builds and tests the libraries."

bench: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DSWIVRA_BUILD_TESTS=OFF -DSWIVRA_BUILD_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do echo "== $$b"; $$b; done

fuzz: deps
	cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DSWIVRA_BUILD_TESTS=OFF -DSWIVRA_BUILD_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
	cmake --build build/fuzz -j $(JOBS)

stress: deps
	cmake -S . -B build/stress $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DSWIVRA_SANITIZE=ON -DSWIVRA_BUILD_TESTS=OFF -DSWIVRA_BUILD_STRESS=ON
	cmake --build build/stress -j $(JOBS) --target stress_programs
	@failed=0; for case in stress/*.sh; do \
	  SWIVRA_STRESS_BIN=$(CURDIR)/build/stress/stress bash "$$case" || failed=1; \
	done; exit $$failed

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails on any file clang-format would change (CI runs it before the tests).
format-check:
	@command -v clang-format >/dev/null || bash scripts/install-deps.sh
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	@echo "format: ok"

clean:
	rm -rf build
