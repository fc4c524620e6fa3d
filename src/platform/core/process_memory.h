#pragma once
#include <cstdint>

namespace vn {

/// What the process holds of the machine's memory, for the campaign's report and benchmarks.
class ProcessMemory {
 public:
  /// Bytes resident now; 0 where the system does not tell (only Linux's /proc is read).
  static uint64_t ResidentBytes();
};

}  // namespace vn
