# Kestrup: build, run, test, benchmark and fuzz.
# SANITIZE=address builds in build-asan under AddressSanitizer and UBSan.
SANITIZE ?=
ifeq ($(SANITIZE),address)
BUILD_DIR ?= build-asan
else ifneq ($(SANITIZE),)
$(error SANITIZE: unknown value "$(SANITIZE)" (address))
endif
BUILD_DIR ?= build
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
ifneq ($(SANITIZE),)
CMAKE_FLAGS += -DKESTRUP_SANITIZE=$(SANITIZE)
endif
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
ifeq ($(CI),true)
CMAKE_FLAGS += -DKESTRUP_WERROR=ON
endif

.PHONY: all setup configure build check format run test bench fuzz install clean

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
	@bash scripts/setup --bench
	@bash scripts/run-bench $(BUILD_DIR)

# The fuzz targets, built with clang and libFuzzer in their own folder, each
# run for FUZZ_SECONDS from its seed corpus.
fuzz:
	@bash scripts/setup --fuzz
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKESTRUP_FUZZ=ON \
	  -DKESTRUP_BUILD_TESTS=OFF -DKESTRUP_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) --target fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz $(FUZZ_DIR)

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	@rm -rf $(BUILD_DIR) $(FUZZ_DIR)
