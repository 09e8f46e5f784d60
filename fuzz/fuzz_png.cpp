// libFuzzer entry point: see fuzz_targets.h.
#include <cstdio>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string why = mkfuzz::FuzzPng(data, size);
  if (!why.empty()) {
    std::fprintf(stderr, "png: %s\n", why.c_str());
    // The trap kills the process by signal, which libFuzzer treats as a crash and keeps the input.
    __builtin_trap();
  }
  return 0;
}
