# Mesh Kneader: the two set-up commands.
#   make demo   installs what is missing, builds, and runs the palette on the built-in sample
#   make check  installs what is missing, builds, and runs the tests (plain and sanitized builds)
# Both print little: compiler warnings and errors, then results. V=1 shows
# the commands and cmake's whole output.

BUILD ?= build
SAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEMO_DIR ?= $(BUILD)/demo
# What building and the demo need; TEST_PACKAGES only the tests (make check).
PACKAGES = g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libsimdjson-dev \
           libcairo2-dev libcpp-httplib-dev libcli11-dev libxml2-dev libpng-dev help2man dpkg-dev
TEST_PACKAGES = inkscape chromium python3-jsonschema poppler-utils nodejs npm
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

SHELL := /bin/bash
ifeq ($(V),1)
  Q =
  QUIET_CONFIGURE =
  QUIET_BUILD =
else
  Q = @
  QUIET_CONFIGURE = >/dev/null
  # cmake's progress lines are dropped; warnings and errors pass.
  QUIET_BUILD = -- --no-print-directory 2>&1 | { grep -v -E '^\[ *[0-9]+%\] ' || true; }
endif

# $(call install-missing,PACKAGES): apt-get for those not installed yet; its
# output is shown only when it fails. A nodejs package from outside Debian
# carries npm itself (and conflicts with Debian's npm): a working npm counts.
define install-missing
	@missing=$$(for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || \
	  { [ $$p = npm ] && command -v npm >/dev/null; } || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  log=$$(mktemp); \
	  { $(SUDO) apt-get update -qq && $(SUDO) DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; } >$$log 2>&1 \
	    || { cat $$log; rm -f $$log; exit 1; }; \
	  rm -f $$log; \
	fi
endef

# $(call run-tests,DIR,ENVIRONMENT): ctest in DIR, printing its summary; on a
# failure the failed tests again with their output.
define run-tests
	@echo "testing in $(1)/"
	$(Q)cd $(1) && if $(2) ctest -j$(JOBS) >ctest.log 2>&1; then \
	  tail -n 3 ctest.log; \
	else \
	  sed -n '/tests passed,/,$$p' ctest.log; \
	  $(2) ctest --rerun-failed --output-on-failure; \
	  exit 1; \
	fi
endef

.PHONY: all deps test-deps build demo check test test-asan bench fuzz clean

all: build

deps:
	$(call install-missing,$(PACKAGES) $(EXTRA_PACKAGES))

test-deps: deps
	$(call install-missing,$(TEST_PACKAGES))

build: deps
	@echo "building in $(BUILD)/"
	$(Q)cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(QUIET_CONFIGURE)
	$(Q)set -o pipefail; cmake --build $(BUILD) -j$(JOBS) $(QUIET_BUILD)

demo: build
	@mkdir -p $(DEMO_DIR)
	$(BUILD)/mkhost demo -o $(DEMO_DIR)/sample.mkd.json
	$(BUILD)/mkhost info $(DEMO_DIR)/sample.mkd.json
	$(BUILD)/mkhost render $(DEMO_DIR)/sample.mkd.json -o $(DEMO_DIR)/sample.png --width 800 --overlay
	$(BUILD)/mkhost click filter-selection --check-handles $(DEMO_DIR)/sample.mkd.json -o $(DEMO_DIR)/filtered.mkd.json
	$(BUILD)/mkhost info $(DEMO_DIR)/filtered.mkd.json
	$(BUILD)/mkhost render $(DEMO_DIR)/filtered.mkd.json -o $(DEMO_DIR)/filtered.png --width 800 --overlay
	@echo "pictures before and after, with the mesh structure: $(DEMO_DIR)/sample.png $(DEMO_DIR)/filtered.png"
	@echo "mkhost is $(BUILD)/mkhost (mkhost --help); cmake --install $(BUILD) installs it"

test: test-deps build
	$(call run-tests,$(BUILD),)

test-asan: test-deps
	@echo "building in $(SAN_BUILD)/ (address and undefined-behaviour sanitizers)"
	$(Q)cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMK_SANITIZE=ON -DMK_BENCH=OFF $(QUIET_CONFIGURE)
	$(Q)set -o pipefail; cmake --build $(SAN_BUILD) -j$(JOBS) $(QUIET_BUILD)
	$(call run-tests,$(SAN_BUILD),ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

check: test test-asan

bench: build
	$(BUILD)/mk_bench

# Each fuzzer for FUZZ_SECONDS, clang with libFuzzer and sanitizers; new
# inputs that find new paths go to build-fuzz/corpus/, crashes to build-fuzz/.
# Copy an input worth keeping into fuzz/corpus/ so every build replays it.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	$(MAKE) deps EXTRA_PACKAGES="clang libclang-rt-dev"
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMK_SANITIZE=ON -DMK_FUZZ=ON -DMK_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target mk_fuzz_document mk_fuzz_render_round_trip mk_fuzz_svg_import mk_fuzz_png
	for t in document:document render_round_trip:document svg_import:svg png:png; do \
	  name=$${t%%:*}; seeds=$${t##*:}; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  (cd $(FUZZ_BUILD) && ./mk_fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 \
	    corpus/$$name ../fuzz/corpus/$$seeds) || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
