# Kestrup: build, run, test and benchmark.
BUILD_DIR ?= build
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DKESTRUP_WERROR=ON
endif

.PHONY: all setup configure build check format run test bench install clean

all: build

setup:
	@bash scripts/setup

# The codemodel query makes CMake describe its targets for scripts/check-layers.
configure:
	@mkdir -p $(BUILD_DIR)/.cmake/api/v1/query && touch $(BUILD_DIR)/.cmake/api/v1/query/codemodel-v2
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel

# Includes follow the libraries' links, and the C++ files follow .clang-format.
check: configure
	@python3 scripts/check-layers $(BUILD_DIR)
	@bash scripts/check-format

format:
	@bash scripts/check-format --fix

run: setup build
	@bash scripts/run-app $(BUILD_DIR)

test: setup build check
	@bash scripts/run-tests $(BUILD_DIR)

bench: setup build
	@bash scripts/run-bench $(BUILD_DIR)

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	@rm -rf $(BUILD_DIR)
