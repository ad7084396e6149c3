# The README's commands. Each target installs what is missing, so a fresh
# Debian 12 machine needs no other step.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run server bench sanitize fuzz clean

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The desktop program when it is built, the headless server otherwise.
run: build
	@if [ -x $(BUILD_DIR)/vendello ]; then exec $(BUILD_DIR)/vendello; \
	else exec $(BUILD_DIR)/vendello-server; fi

server: build
	@exec $(BUILD_DIR)/vendello-server

clean:
	rm -rf $(BUILD_DIR)
