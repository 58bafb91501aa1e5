#pragma once

// What the fuzz targets share: the entry point libFuzzer calls, and a check
// that stops the run on a broken promise of the code under test (as a crash
// does), so the input is kept.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kestrup::fuzz {

inline void check(bool holds, const char* promise) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", promise);
    std::abort();
}

} // namespace kestrup::fuzz
