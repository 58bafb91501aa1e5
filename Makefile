# Kestrup: build, run, test and benchmark.
BUILD_DIR ?= build
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DKESTRUP_WERROR=ON
endif

.PHONY: all setup configure build run test bench install clean

all: build

setup:
	@bash scripts/setup

configure:
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel

run: setup build
	@bash scripts/run-app $(BUILD_DIR)

test: setup build
	@bash scripts/run-tests $(BUILD_DIR)

bench: setup build
	@bash scripts/run-bench $(BUILD_DIR)

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	@rm -rf $(BUILD_DIR)
