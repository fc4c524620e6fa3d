#pragma once
#include <cstdlib>

namespace vnfuzz {

/// A broken invariant is a finding: abort so that libFuzzer saves the input.
inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace vnfuzz
