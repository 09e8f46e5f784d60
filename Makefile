# Mesh Kneader: the two set-up commands.
#   make demo   installs what is missing, builds, and runs the palette on the built-in sample
#   make check  installs what is missing, builds, and runs the tests (plain and sanitized builds)

BUILD ?= build
SAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEMO_DIR ?= $(BUILD)/demo
PACKAGES = g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev \
           libcairo2-dev libcpp-httplib-dev libxml2-dev libpng-dev inkscape chromium nodejs npm
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build demo check test test-asan bench clean

all: build

# A nodejs package from outside Debian carries npm itself (and conflicts with Debian's npm).
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || \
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
	$(BUILD)/mkhost click filter-selection --check-handles $(DEMO_DIR)/sample.mkd.json -o $(DEMO_DIR)/filtered.mkd.json
	$(BUILD)/mkhost info $(DEMO_DIR)/filtered.mkd.json
	$(BUILD)/mkhost render $(DEMO_DIR)/filtered.mkd.json -o $(DEMO_DIR)/filtered.png --width 800
	@echo "picture of the result: $(DEMO_DIR)/filtered.png"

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

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
