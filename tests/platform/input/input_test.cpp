/*
 * Feeds injected events to Input and reads back its per-frame state. BeginFrame starts a frame and
 * drops the down and up flags, typed text and ended touches of the previous one; events injected
 * after it set the new state, while holds carry over. Mouse and touch meet in button 0 and the
 * pointer position.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace {

using vn::Input;
using vn::KeyCode;
using vn::TouchPhase;

// Reads the three key flags as one string: D(own) H(eld) U(p).
std::string KeyFlags(const Input& in, KeyCode k) {
  // Reads as "DH-" for a fresh press and "--U" for a release.
  std::string s;
  s += in.IsKeyDown(k) ? 'D' : '-';
  s += in.IsKeyHeld(k) ? 'H' : '-';
  s += in.IsKeyUp(k) ? 'U' : '-';
  return s;
}

TEST(Input, KeyFlagsLastOneFrameAndHeldLastsUntilRelease) {
  Input in;
  struct Step {
    std::vector<bool> events;  // true = press, false = release, fed after BeginFrame
    const char* flags;
    const char* why;
  };
  // The rows run in order on one Input, so each starts from the state the row above left;
  // reordering them changes the results.
  const Step steps[] = {
      {{true}, "DH-", "pressed this frame"},
      {{}, "-H-", "still held, no longer 'down'"},
      {{true}, "-H-", "key repeat while held is not a new press"},
      {{false}, "--U", "released this frame"},
      {{}, "---", "flags cleared next frame"},
      {{true, false}, "D-U", "press and release inside one frame read as both"},
      {{false}, "---", "release of a key that is not held is ignored"},
  };
  for (const Step& s : steps) {
    // Must come before the events: afterwards it would clear the flags they just set.
    in.BeginFrame();
    for (bool e : s.events) in.InjectKey(KeyCode::Space, e);
    EXPECT_EQ(KeyFlags(in, KeyCode::Space), s.flags) << s.why;
  }
  EXPECT_EQ(KeyFlags(in, KeyCode::Escape), "---");
  // Count lies one past the last key.
  EXPECT_FALSE(in.IsKeyDown(KeyCode::Count)) << "out-of-range codes read as up";
}

TEST(Input, PointerButtonsAndTouchesShareThePrimaryPointer) {
  Input in;
  in.BeginFrame();
  in.InjectPointer(0, true, {10, 20});
  EXPECT_TRUE(in.IsButtonDown(0));
  EXPECT_FALSE(in.IsButtonDown(1));
  EXPECT_FALSE(in.IsButtonDown(7));
  EXPECT_EQ(in.PointerPosition(), (vn::Vec2{10, 20}));
  in.BeginFrame();
  in.InjectPointer(0, false, {12, 22});
  EXPECT_TRUE(in.IsButtonUp(0));
  EXPECT_FALSE(in.IsButtonHeld(0));

  in.BeginFrame();
  in.InjectTouch(3, TouchPhase::Began, {100, 200});
  in.InjectTouch(4, TouchPhase::Began, {300, 400});
  ASSERT_EQ(in.Touches().size(), 2u);
  EXPECT_TRUE(in.IsButtonDown(0)) << "the first finger is the primary pointer";
  EXPECT_EQ(in.PointerPosition(), (vn::Vec2{100, 200})) << "a second finger does not move the pointer";
  in.BeginFrame();
  // The touch had no event since it began, so the new frame turns Began into Stationary.
  EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
  in.InjectTouch(3, TouchPhase::Ended, {110, 210});
  EXPECT_TRUE(in.IsButtonUp(0));
  EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended) << "an ended touch is still reported this frame";
  in.BeginFrame();
  // Finger 3 was reported as ended for one frame and is now dropped, leaving finger 4.
  EXPECT_EQ(in.Touches().size(), 1u);
  in.InjectTouch(9, TouchPhase::Moved, {0, 0});
  EXPECT_EQ(in.Touches().size(), 1u) << "a touch never seen beginning is ignored";
}

TEST(Input, ReleaseAllEndsEveryHoldAndTypedTextLastsOneFrame) {
  Input in;
  in.BeginFrame();
  in.InjectKey(KeyCode::Escape, true);
  in.InjectPointer(0, true, {5, 5});
  in.InjectText("hé");
  EXPECT_TRUE(in.IsKeyDown(KeyCode::Escape));
  EXPECT_TRUE(in.IsButtonDown(0));
  EXPECT_TRUE(in.AnyKeyDown());
  EXPECT_EQ(in.TypedText(), "hé");
  in.BeginFrame();
  // Called after BeginFrame so that the releases show up as key and button "up" in this very
  // frame.
  in.ReleaseAll();  // focus lost
  EXPECT_TRUE(in.IsKeyUp(KeyCode::Escape));
  EXPECT_TRUE(in.IsButtonUp(0));
  EXPECT_FALSE(in.IsKeyHeld(KeyCode::Escape));
  EXPECT_EQ(in.TypedText(), "");
}

}  // namespace
