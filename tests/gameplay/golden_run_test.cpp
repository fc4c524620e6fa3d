#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "gameplay/ball_controller.h"
#include "gameplay/level_fixture.h"

namespace {

using vntest::LevelFixture;

// Beat positions of a scripted run, hashed: any drift in movement code changes the hash.
class GoldenRunTest : public LevelFixture {
 protected:
  uint64_t RunScript(const char* levelName, EGameMode mode) {
    EXPECT_TRUE(StartLevel(levelName, mode));
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](int64_t v) {
      for (int i = 0; i < 8; ++i) {
        hash ^= static_cast<uint64_t>(v >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
      }
    };
    const double taps[] = {0.5, 1.7, 2.9};
    size_t nextTap = 0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
      // The small slack keeps a clock summed from frame steps, which may sit just under 0.5, from
      // delaying the tap by a frame.
      if (nextTap < 3 && Now() >= taps[nextTap] - 1e-9) {
        Tap();
        ++nextTap;
      }
      Frame();
      for (const auto& ball : level->ballsActive) {
        vn::Vec3 p = ball->transform().Position();
        // Rounded to thousandths: 1.2344 is hashed as 1234.
        mix(std::llround(p.x * 1000));
        mix(std::llround(p.y * 1000));
      }
    }
    EXPECT_EQ(game->EEndGame(), EEndGameStage::WIN);
    EXPECT_EQ(game->CurrentGameStage(), EGameStage::END_GAME);
    return hash;
  }
};

// Taken again when curve points came to be found along straight pieces' chords and evaluated in power form
// (the same points up to float rounding, which moves a rounded millimetre here and there): every fixture's
// outcome and end time in all three modes, the level check and the whole campaign's results and times
// stayed the same.
TEST_F(GoldenRunTest, Normal) { EXPECT_EQ(RunScript("mode_normal", EGameMode::NORMAL), 1428173458566783590ull); }
TEST_F(GoldenRunTest, WormV1) { EXPECT_EQ(RunScript("mode_worm_v1", EGameMode::WORM_V1), 10954080106689222654ull); }
TEST_F(GoldenRunTest, WormV2) { EXPECT_EQ(RunScript("mode_worm_v2", EGameMode::WORM_V2), 14890290538520427897ull); }

}  // namespace
