# make run   — install what is missing, build, start Swivra
# make test  — install what is missing, build the sanitizer configuration, run every test
# make bench — build and run the benchmarks (optimised build)
# make fuzz  — build the libFuzzer targets with clang (run one: build/fuzz/fuzz/NAME_fuzzer)
# make package — a Debian package of the application (build/package/*.deb)
# make format-check — fail when clang-format would change a file (CI runs it)
# make stress — build and run the stress cases of stress/ (long; not part of make test)

JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: deps test build-test build-app run package bench fuzz stress format format-check clean

deps:
	@bash scripts/install-deps.sh

build-test: deps
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DSWIVRA_SANITIZE=ON -DSWIVRA_BUILD_TESTS=ON
	cmake --build build/test -j $(JOBS)

test: build-test
	ctest --test-dir build/test --output-on-failure -j $(JOBS) --timeout 600

build-app: deps
	cmake -S . -B build/app $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSWIVRA_BUILD_TESTS=OFF
	cmake --build build/app -j $(JOBS) --target swivra swivra_x11_test_client

# A Debian package of the application (build/package/swivra_<version>_<arch>.deb).
package: deps
	cmake -S . -B build/package $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSWIVRA_BUILD_TESTS=OFF
	cmake --build build/package -j $(JOBS) --target swivra
	cd build/package && cpack -G DEB

run: build-app
	@bash scripts/run.sh

bench: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DSWIVRA_BUILD_TESTS=OFF -DSWIVRA_BUILD_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do echo "== $$b"; $$b; done
	@echo "== build/bench/bench/hud_frames"; bash testing/with-xvfb.sh build/bench/bench/hud_frames

fuzz: deps
	cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DSWIVRA_BUILD_TESTS=OFF -DSWIVRA_BUILD_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
	cmake --build build/fuzz -j $(JOBS)

# Every stress program (stress/*_stress.cpp, built as build/stress/stress/NAME_stress) and every
# stress/*.sh script runs under its own time limit; each prints one verdict line per case.
STRESS_TIMEOUT ?= 900
stress: deps
	cmake -S . -B build/stress $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSWIVRA_BUILD_TESTS=OFF -DSWIVRA_BUILD_STRESS=ON
	cmake --build build/stress -j $(JOBS) --target stress_programs
	@failed=0; \
	for p in build/stress/stress/*_stress stress/*.sh; do \
	  [ -f "$$p" ] || continue; \
	  case "$$p" in *.sh) run="bash $$p";; *) [ -x "$$p" ] || continue; run="$$p";; esac; \
	  timeout -k 10 $(STRESS_TIMEOUT) $$run || { rc=$$?; failed=1; \
	    echo "stress $$(basename $$p): FAILED (exit status $$rc; 124 is over $(STRESS_TIMEOUT) s)"; }; \
	done; \
	exit $$failed

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails on any file clang-format would change (CI runs it before the tests).
format-check:
	@command -v clang-format >/dev/null || bash scripts/install-deps.sh
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	@echo "format: ok"

clean:
	rm -rf build
