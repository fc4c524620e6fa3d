// A running level must not touch the heap once it has warmed up: every frame allocating is a cost that
// grows with play and shows as stutter on small devices. Counted with a replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "level_fixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Every plain form is replaced as one family (throwing, nothrow, arrays, sized deletes), so that whatever
// the library allocates with one form and frees with another still pairs malloc with free. The aligned
// forms are left to the library, which pairs them among themselves.
namespace {
void* CountedAlloc(std::size_t size) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
}  // namespace

// The replacements pair malloc with free by design; GCC cannot see that through the replaced operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

class SteadyFrameAllocationTest : public vntest::LevelFixture {};

TEST_F(SteadyFrameAllocationTest, ARunningLevelAllocatesNothingPerFrame) {
  struct Case {
    const char* level;
    EGameMode mode;
    bool tap;  // release the first turn (the grid's beats run by themselves)
    const char* why;
  } cases[] = {
      {"grid_24", EGameMode::NORMAL, false, "auto beats on circles, squares and a ping-pong line"},
      {"bench_24", EGameMode::NORMAL, true, "24 released beats on concentric circles"},
      {"bench_24", EGameMode::WORM_V1, true, "worms stepping from point to point"},
      {"bench_24", EGameMode::WORM_V2, true, "worms drawing their bodies as they go"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StartLevel(c.level, c.mode)) << c.why;
    if (c.tap) Tap();
    RunFor(3.0);  // warm-up: pools, caches and lists reach their sizes
    allocations = 0;
    counting = true;
    for (int i = 0; i < 120; ++i) Frame(1.0 / 60);
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << c.level << ": " << c.why;
    EXPECT_EQ(game->CurrentGameStage(), EGameStage::PLAYING) << c.level << ": the frames counted were frames of play";
    scene.DestroyImmediate(level->gameObject());
    Frame();
  }
}

}  // namespace
