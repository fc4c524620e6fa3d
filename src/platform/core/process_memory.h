#pragma once
#include <cstdint>

namespace vn {

/// What the process holds of the machine's memory, for the campaign's report and benchmarks.
class ProcessMemory {
 public:
  /// Bytes resident now; 0 where the system does not tell (only Linux's /proc is read).
  static uint64_t ResidentBytes();
  /// Makes blocks of a quarter megabyte and more (decoded songs, pictures) go back to the system when
  /// freed. glibc otherwise raises that bound to the largest block freed so far and keeps such blocks in
  /// its heaps, so a level's song would stay resident after the level. Once, at the top of main().
  static void ReturnLargeBlocksWhenFreed();
};

}  // namespace vn
