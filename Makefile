# The README's commands. Each target installs what is missing, so a fresh
# Debian 12 machine needs no other step.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run server bench sanitize fuzz contract clean

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j $(JOBS)

# The desktop program when it is built, the headless server otherwise.
run: build
	@if [ -x $(BUILD_DIR)/vendello ]; then exec $(BUILD_DIR)/vendello; \
	else exec $(BUILD_DIR)/vendello-server; fi

server: build
	@exec $(BUILD_DIR)/vendello-server

# The large-shop benchmark. The database is generated on the first run and reused after; each
# run measures a fresh copy of it. The desktop's rows follow when the desktop is built.
BENCH_DB ?= $(BUILD_DIR)/bench-data/large_shop.sqlite3
bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vendello-server generate_shop vendello_bench
	@if [ ! -f $(BENCH_DB) ]; then mkdir -p $(dir $(BENCH_DB)) && \
		$(BUILD_DIR)/generate_shop $(BENCH_DB); fi
	@$(BUILD_DIR)/vendello_bench --server $(BUILD_DIR)/vendello-server --db $(BENCH_DB) \
		--work $(BUILD_DIR)/bench-data/run
	@if ninja -C $(BUILD_DIR) -t query vendello_desktop_bench >/dev/null 2>&1; then \
		cmake --build $(BUILD_DIR) -j $(JOBS) --target vendello_desktop_bench \
			vendello_screens_bench && \
		$(BUILD_DIR)/vendello_desktop_bench --db $(BENCH_DB) \
			--work $(BUILD_DIR)/bench-data/desktop && \
		$(BUILD_DIR)/vendello_screens_bench --db $(BENCH_DB) \
			--work $(BUILD_DIR)/bench-data/screens; fi

# Fuzzing: clang's libFuzzer with ASan and UBSan in its own build directory (no Qt); each
# target runs FUZZ_SECONDS against a fresh copy of its committed corpus in fuzz/corpus.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 80
FUZZ_TARGETS := fuzz_records fuzz_app_config fuzz_json_import
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVENDELLO_FUZZ=ON -DVENDELLO_BUILD_APP=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS)
	@./fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The whole test suite under ASan and UBSan; any finding stops the test and fails it.
SANITIZE_DIR ?= build-sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
		-DVENDELLO_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		ctest --output-on-failure --timeout 300 -j $(JOBS)

# The API's description checked by tools we did not write: Redocly's lint, then Stoplight
# Prism as a validating proxy in front of a fresh server while every route is sent its
# requests. It needs Node.js and the npm registry, so `make test` leaves it out.
contract: configure
	@./scripts/install-deps --contract
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vendello-server
	@BUILD_DIR=$(CURDIR)/$(BUILD_DIR) ./tests/contract/run_contract.sh

clean:
	rm -rf $(BUILD_DIR)
