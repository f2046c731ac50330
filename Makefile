# The short ways to build, try, test and install Marquent. Each installs missing packages first.

PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
FUZZ_RUNS ?= 10000000

.PHONY: build demo test bench fuzz install lint clean

# $(call compile,PRESET[,TARGET])
compile = cmake --preset $(1) --log-level=WARNING >/dev/null && \
          cmake --build --preset $(1) -j $(JOBS) $(if $(2),--target $(2))

build:
	@scripts/install-packages build
	@$(call compile,release)

demo: build
	@scripts/demo build/release/bin/marquent build/demo

test:
	@scripts/install-packages build peers test
	@$(call compile,test)
	@status=0; ctest --preset test -j $(JOBS) --no-tests=error || status=$$?; \
	 scripts/skipped build/test; exit $$status

bench: build
	@scripts/install-packages peers
	@$(call compile,release,benchmarks)
	@status=0; for program in build/release/bench/bin/*; do $$program || status=1; done; exit $$status

fuzz:
	@scripts/install-packages build fuzz
	@$(call compile,fuzz,receive_fuzzer)
	@scripts/fuzz build/fuzz $(FUZZ_RUNS) $(JOBS)

install: build
	@mkdir -p "$(PREFIX)" 2>/dev/null; [ -w "$(PREFIX)" ] || { \
	 echo "Cannot write into $(PREFIX): install as root, or into a prefix of your own," \
	      "such as make install PREFIX=$$HOME/.local" >&2; exit 1; }
	@cmake --install build/release --prefix "$(PREFIX)"

lint:
	@scripts/install-packages build lint
	@scripts/lint $(JOBS)

clean:
	rm -rf build
