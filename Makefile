# Mesh Kneader: the two set-up commands.
#   make demo   installs what is missing, builds, and runs the palette on the built-in sample
#   make check  installs what is missing, builds, and runs the tests (plain and sanitized builds)

BUILD ?= build
SAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEMO_DIR ?= $(BUILD)/demo
PACKAGES = g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev \
           libcairo2-dev libcpp-httplib-dev libxml2-dev libpng-dev inkscape chromium poppler-utils nodejs npm
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build demo check test test-asan bench fuzz clean

all: build

# A nodejs package from outside Debian carries npm itself (and conflicts with Debian's npm).
deps:
	@missing=$$(for p in $(PACKAGES) $(EXTRA_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || \
	  { [ $$p = npm ] && command -v npm >/dev/null; } || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && $(SUDO) DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

demo: build
	@mkdir -p $(DEMO_DIR)
	$(BUILD)/mkhost demo -o $(DEMO_DIR)/sample.mkd.json
	$(BUILD)/mkhost info $(DEMO_DIR)/sample.mkd.json
	$(BUILD)/mkhost render $(DEMO_DIR)/sample.mkd.json -o $(DEMO_DIR)/sample.png --width 800 --overlay
	$(BUILD)/mkhost click filter-selection --check-handles $(DEMO_DIR)/sample.mkd.json -o $(DEMO_DIR)/filtered.mkd.json
	$(BUILD)/mkhost info $(DEMO_DIR)/filtered.mkd.json
	$(BUILD)/mkhost render $(DEMO_DIR)/filtered.mkd.json -o $(DEMO_DIR)/filtered.png --width 800 --overlay
	@echo "pictures before and after, with the mesh structure: $(DEMO_DIR)/sample.png $(DEMO_DIR)/filtered.png"

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-asan: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMK_SANITIZE=ON -DMK_BENCH=OFF
	cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j$(JOBS)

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
