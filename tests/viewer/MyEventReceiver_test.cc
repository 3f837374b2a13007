/*
 * Checks the receiver that turns a stream of Irrlicht events into a state that can be polled:
 * which keys and which of two mouse buttons are held, where the mouse is and where a button was
 * last pressed. OnEvent updates this state and the getters read it, so nothing is queued and later
 * events overwrite earlier ones. The expected return is false throughout, which in Irrlicht leaves
 * the event unabsorbed for other handlers.
 */
#include "MyEventReceiver.h"

#include "ViewerTestSupport.hh"

#include <gtest/gtest.h>

using viewertest::KeyEvent;
using viewertest::MouseEvent;

namespace {

TEST(MyEventReceiver, StartsWithNothingHeld) {
  MyEventReceiver r;
  EXPECT_FALSE(r.isLeftDown());
  EXPECT_FALSE(r.isRightDown());
  EXPECT_EQ(r.getMouseX(), 0);
  EXPECT_EQ(r.getMouseY(), 0);
  EXPECT_EQ(r.getPressX(), 0);
  EXPECT_EQ(r.getPressY(), 0);
  // Goes through the whole key table, since one uninitialised entry would look like a held key.
  for (int k = 0; k < irr::KEY_KEY_CODES_COUNT; ++k)
    EXPECT_FALSE(r.isKeyPressed(static_cast<irr::EKEY_CODE>(k))) << k;
}

TEST(MyEventReceiver, KeysAreHeldUntilReleased) {
  MyEventReceiver r;
  EXPECT_FALSE(r.OnEvent(KeyEvent(irr::KEY_KEY_Z, true)));
  EXPECT_FALSE(r.OnEvent(KeyEvent(irr::KEY_LEFT, true)));
  EXPECT_TRUE(r.isKeyPressed(irr::KEY_KEY_Z));
  EXPECT_TRUE(r.isKeyPressed(irr::KEY_LEFT));
  EXPECT_FALSE(r.isKeyPressed(irr::KEY_KEY_A));
  EXPECT_FALSE(r.OnEvent(KeyEvent(irr::KEY_KEY_Z, false)));
  EXPECT_FALSE(r.isKeyPressed(irr::KEY_KEY_Z));
  EXPECT_TRUE(r.isKeyPressed(irr::KEY_LEFT));
  // The key codes the camera step relies on.
  EXPECT_EQ(irr::KEY_KEY_Z, 0x5A);
  // Irrlicht's codes for letter keys equal the capital's ASCII code: A is 0x41.
  EXPECT_EQ(irr::KEY_KEY_A, 0x41);
  EXPECT_EQ(irr::KEY_UP, 0x26);
  EXPECT_EQ(irr::KEY_DOWN, 0x28);
  EXPECT_EQ(irr::KEY_LEFT, 0x25);
  EXPECT_EQ(irr::KEY_RIGHT, 0x27);
}

// Each mouse event kind against the state it leaves, starting from the same held state.
TEST(MyEventReceiver, MouseEventsByKind) {
  // The expected state after the event, which is sent at (30, 40). Those numbers occur nowhere in
  // the starting state, so they show which pair was written: a left or right press sets the press
  // point alone, a move sets the mouse position alone, and a release sets neither.
  struct Case {
    irr::EMOUSE_INPUT_EVENT kind;
    bool left, right;
    irr::s32 mouseX, mouseY, pressX, pressY;
  };
  // Before each case: left and right held, mouse at (5, 6), last press at (1, 2).
  const Case cases[] = {
      {irr::EMIE_LMOUSE_PRESSED_DOWN, true, true, 5, 6, 30, 40},
      {irr::EMIE_RMOUSE_PRESSED_DOWN, true, true, 5, 6, 30, 40},
      {irr::EMIE_LMOUSE_LEFT_UP, false, true, 5, 6, 1, 2},
      {irr::EMIE_RMOUSE_LEFT_UP, true, false, 5, 6, 1, 2},
      {irr::EMIE_MOUSE_MOVED, true, true, 30, 40, 1, 2},
      {irr::EMIE_MMOUSE_PRESSED_DOWN, true, true, 5, 6, 1, 2},
      {irr::EMIE_MMOUSE_LEFT_UP, true, true, 5, 6, 1, 2},
      {irr::EMIE_MOUSE_WHEEL, true, true, 5, 6, 1, 2},
      {irr::EMIE_LMOUSE_DOUBLE_CLICK, true, true, 5, 6, 1, 2},
      {irr::EMIE_RMOUSE_TRIPLE_CLICK, true, true, 5, 6, 1, 2},
  };
  for (const Case& c : cases) {
    MyEventReceiver r;
    // Right goes first, so the left press is the last and leaves the press point at (1, 2). The
    // move then sets the mouse to (5, 6) without touching it.
    r.OnEvent(MouseEvent(irr::EMIE_RMOUSE_PRESSED_DOWN, 9, 9));
    r.OnEvent(MouseEvent(irr::EMIE_LMOUSE_PRESSED_DOWN, 1, 2));
    r.OnEvent(MouseEvent(irr::EMIE_MOUSE_MOVED, 5, 6));
    EXPECT_FALSE(r.OnEvent(MouseEvent(c.kind, 30, 40))) << c.kind;
    EXPECT_EQ(r.isLeftDown(), c.left) << c.kind;
    EXPECT_EQ(r.isRightDown(), c.right) << c.kind;
    EXPECT_EQ(r.getMouseX(), c.mouseX) << c.kind;
    EXPECT_EQ(r.getMouseY(), c.mouseY) << c.kind;
    EXPECT_EQ(r.getPressX(), c.pressX) << c.kind;
    EXPECT_EQ(r.getPressY(), c.pressY) << c.kind;
  }
}

TEST(MyEventReceiver, OtherEventTypesChangeNothing) {
  MyEventReceiver r;
  // Zero-initialised, so the fields not set here have defined values.
  irr::SEvent log{};
  log.EventType = irr::EET_LOG_TEXT_EVENT;
  log.LogEvent.Text = "x";
  log.LogEvent.Level = irr::ELL_INFORMATION;
  EXPECT_FALSE(r.OnEvent(log));
  irr::SEvent user{};
  user.EventType = irr::EET_USER_EVENT;
  EXPECT_FALSE(r.OnEvent(user));
  EXPECT_FALSE(r.isLeftDown());
  EXPECT_EQ(r.getMouseX(), 0);
}

}  // namespace
