/*
 * Checks how held keys and mouse drags become a camera distance, two orbit angles and a position.
 * Synthetic key and mouse events go into a MyEventReceiver, which holds the input state; step then
 * reads that state and rewrites the CameraView passed to it, while the control keeps its own saved
 * distance and angles between drags. Events have no effect on the view until the next step, so the
 * tests interleave the two. Drags count from the saved values and key presses from the current
 * view, which is why a new drag drops what keys did before it.
 */
#include "CameraControl.h"

#include "MyEventReceiver.h"
#include "ViewerTestSupport.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using viewertest::KeyEvent;
using viewertest::MouseEvent;

namespace {

// The default limit of 7500 is the one the A key cases run against; angles are in radians and
// distances in mm.
CameraView View(double distance, double azimuth = 0, double elevation = 0,
                double maxDistance = 7500) {
  CameraView v;
  v.distance = distance;
  v.maxDistance = maxDistance;
  v.azimuth = azimuth;
  v.elevation = elevation;
  return v;
}

void Hold(MyEventReceiver& r, irr::EKEY_CODE key) { r.OnEvent(KeyEvent(key, true)); }
void Release(MyEventReceiver& r, irr::EKEY_CODE key) { r.OnEvent(KeyEvent(key, false)); }
// Takes the event kind as an argument, so the tests send button releases through it as well as
// presses.
void Press(MyEventReceiver& r, irr::EMOUSE_INPUT_EVENT button, int x, int y) {
  r.OnEvent(MouseEvent(button, x, y));
}
void Move(MyEventReceiver& r, int x, int y) { r.OnEvent(MouseEvent(irr::EMIE_MOUSE_MOVED, x, y)); }

// The vector holds floats while the expected values are doubles, hence a default tolerance of
// 1e-3.
void ExpectNear(const irr::core::vector3df& got, double x, double y, double z, double tol = 1e-3) {
  EXPECT_NEAR(got.X, x, tol);
  EXPECT_NEAR(got.Y, y, tol);
  EXPECT_NEAR(got.Z, z, tol);
}

// One frame with keys held: 2000/fps mm of zoom and 3.3/fps rad of turn per frame.
TEST(CameraControl, HeldKeysInOneFrame) {
  struct Case {
    const char* name;
    std::vector<irr::EKEY_CODE> keys;
    int fps;
    CameraView before;
    double distance, azimuth, elevation;
  };
  // At 50 fps a step is 2000/50 = 40 mm and 3.3/50 = 0.066 rad. The limits are tested before the
  // step is taken, so 10 goes to -30 and 7490 to 7530, but 0 and 7500 stay. With both keys down Z
  // acts first: 7510 drops to 7470, which is under 7500, so A brings it back to 7510. In the other
  // order A would be refused and the result would be 7470.
  const Case cases[] = {
      {"Z at 50 fps", {irr::KEY_KEY_Z}, 50, View(500), 460, 0, 0},
      {"Z at 25 fps", {irr::KEY_KEY_Z}, 25, View(500), 420, 0, 0},
      {"Z stops at 0", {irr::KEY_KEY_Z}, 50, View(0), 0, 0, 0},
      {"Z may step once below 0", {irr::KEY_KEY_Z}, 50, View(10), -30, 0, 0},
      {"A at 50 fps", {irr::KEY_KEY_A}, 50, View(500), 540, 0, 0},
      {"A stops at the limit", {irr::KEY_KEY_A}, 50, View(7500), 7500, 0, 0},
      {"A may step once past the limit", {irr::KEY_KEY_A}, 50, View(7490), 7530, 0, 0},
      {"A compares after Z", {irr::KEY_KEY_Z, irr::KEY_KEY_A}, 50, View(7510), 7510, 0, 0},
      {"Z then A cancel", {irr::KEY_KEY_Z, irr::KEY_KEY_A}, 50, View(500), 500, 0, 0},
      {"Up", {irr::KEY_UP}, 50, View(500), 500, 0, -0.066},
      {"Down", {irr::KEY_DOWN}, 50, View(500), 500, 0, 0.066},
      {"Left", {irr::KEY_LEFT}, 50, View(500), 500, -0.066, 0},
      {"Right", {irr::KEY_RIGHT}, 50, View(500), 500, 0.066, 0},
      {"Right and Down at 10 fps", {irr::KEY_RIGHT, irr::KEY_DOWN}, 10, View(500, 1, 1), 500, 1.33,
       1.33},
  };
  for (const Case& c : cases) {
    // A new receiver per case, because a held key stays held until its release event and would
    // leak into the next case.
    MyEventReceiver input;
    for (irr::EKEY_CODE k : c.keys) Hold(input, k);
    // The step changes the view in place, so it works on a copy and the table stays constant.
    CameraView view = c.before;
    CameraControl control(view);
    control.step(input, c.fps, view);
    EXPECT_NEAR(view.distance, c.distance, 1e-9) << c.name;
    EXPECT_NEAR(view.azimuth, c.azimuth, 1e-12) << c.name;
    EXPECT_NEAR(view.elevation, c.elevation, 1e-12) << c.name;
    // Keys alone never move the camera: it stays where the loop started it.
    ExpectNear(control.getCameraPosition(), 0, 0, c.before.distance);
  }
}

// Azimuth turns about the y axis starting from +z, and elevation lifts towards +y. The negative
// distance checks that the point is mirrored through the origin instead of being clamped.
TEST(CameraControl, OrbitPositionFormula) {
  struct Case {
    double d, a, e;
  };
  const Case cases[] = {{500, 0, 0}, {15, 0, 0}, {100, 1, 0}, {100, 0, 0.5},
                        {100, -2, 1.2}, {-40, 0.3, 0.2}};
  for (const Case& c : cases) {
    const irr::core::vector3df p = orbitPosition(c.d, c.a, c.e);
    ExpectNear(p, c.d * std::cos(c.e) * std::sin(c.a), c.d * std::sin(c.e),
               c.d * std::cos(c.e) * std::cos(c.a));
  }
  // Tolerance 0: with both angles zero the sines vanish and the cosines are 1, so the result has
  // to be exact.
  ExpectNear(orbitPosition(500, 0, 0), 0, 0, 500, 0);
}

TEST(CameraControl, LeftDragOrbitsFromTheSavedAngles) {
  MyEventReceiver input;
  CameraView view = View(200, 0.25, 0.0);
  CameraControl control(view);
  Press(input, irr::EMIE_LMOUSE_PRESSED_DOWN, 300, 200);
  // A pixel is worth 0.01 rad: azimuth 0.25 + 100 * 0.01 = 1.25, elevation 0 + 50 * 0.01 = 0.5.
  Move(input, 400, 250);  // 100 px right, 50 px down
  control.step(input, 50, view);
  EXPECT_DOUBLE_EQ(view.azimuth, 1.25);
  EXPECT_DOUBLE_EQ(view.elevation, 0.5);
  const irr::core::vector3df p = control.getCameraPosition();
  ExpectNear(p, 200 * std::cos(0.5) * std::sin(1.25), 200 * std::sin(0.5),
             200 * std::cos(0.5) * std::cos(1.25));
  EXPECT_GT(p.Y, 0);  // dragging down raises the camera

  // Releasing saves the angles; arrow keys between two drags are dropped by the next drag.
  Press(input, irr::EMIE_LMOUSE_LEFT_UP, 400, 250);
  // The control learns of the release only through a step, so one must run before the saved angles
  // are read.
  control.step(input, 50, view);
  EXPECT_DOUBLE_EQ(control.getSavedAzimuth(), 1.25);
  EXPECT_DOUBLE_EQ(control.getSavedElevation(), 0.5);
  Hold(input, irr::KEY_RIGHT);
  // The key turns the view by 0.066 but leaves the saved azimuth at 1.25, the value the next drag
  // starts from.
  control.step(input, 50, view);
  EXPECT_NEAR(view.azimuth, 1.25 + 0.066, 1e-12);
  EXPECT_DOUBLE_EQ(control.getSavedAzimuth(), 1.25);
  Release(input, irr::KEY_RIGHT);
  // Pressed where the mouse already is, so the drag offset is zero and the view falls back to
  // exactly the saved angles.
  Press(input, irr::EMIE_LMOUSE_PRESSED_DOWN, 400, 250);
  control.step(input, 50, view);
  EXPECT_DOUBLE_EQ(view.azimuth, 1.25);
  EXPECT_DOUBLE_EQ(view.elevation, 0.5);
}

TEST(CameraControl, RightDragZoomsWithoutLimitAndKeyZoomIsDroppedByTheNext) {
  MyEventReceiver input;
  CameraView view = View(100);
  CameraControl control(view);
  Press(input, irr::EMIE_RMOUSE_PRESSED_DOWN, 50, 300);
  Move(input, 80, 330);  // 30 px down; the horizontal part does nothing
  control.step(input, 50, view);
  // One pixel down adds 1 mm: 100 + 30 = 130.
  EXPECT_DOUBLE_EQ(view.distance, 130);
  ExpectNear(control.getCameraPosition(), 0, 0, 130);

  Press(input, irr::EMIE_RMOUSE_LEFT_UP, 80, 330);
  control.step(input, 50, view);
  EXPECT_DOUBLE_EQ(control.getSavedDistance(), 130);
  Hold(input, irr::KEY_KEY_Z);
  control.step(input, 50, view);
  // One key step from the dragged distance, 130 - 40 = 90; the saved distance remains 130.
  EXPECT_DOUBLE_EQ(view.distance, 90);
  Release(input, irr::KEY_KEY_Z);

  // Dragging 200 px up from the saved 130 passes through the origin to the other side.
  Press(input, irr::EMIE_RMOUSE_PRESSED_DOWN, 80, 330);
  Move(input, 80, 130);
  control.step(input, 50, view);
  // 130 + (130 - 330) = -70. Starting from the key's 90 would give -110 instead.
  EXPECT_DOUBLE_EQ(view.distance, -70);
  ExpectNear(control.getCameraPosition(), 0, 0, -70);
}

TEST(CameraControl, BothButtonsRunLeftThenRightWithTheNewAngles) {
  MyEventReceiver input;
  CameraView view = View(100);
  CameraControl control(view);
  Press(input, irr::EMIE_LMOUSE_PRESSED_DOWN, 0, 0);
  Press(input, irr::EMIE_RMOUSE_PRESSED_DOWN, 0, 0);
  Move(input, 100, 20);
  control.step(input, 50, view);
  EXPECT_DOUBLE_EQ(view.azimuth, 1.0);
  EXPECT_DOUBLE_EQ(view.elevation, 0.2);
  // The same 20 px of vertical travel serves both drags: 0.2 rad of elevation and 20 mm of
  // distance. The position check below fails if the zoom places the camera with the angles from
  // before this step.
  EXPECT_DOUBLE_EQ(view.distance, 120);
  ExpectNear(control.getCameraPosition(), 120 * std::cos(0.2) * std::sin(1.0),
             120 * std::sin(0.2), 120 * std::cos(0.2) * std::cos(1.0));
}

// Both buttons share one press point in the receiver, so a second press resets the origin of a
// drag already under way.
TEST(CameraControl, PressingTheOtherButtonMovesThePressPoint) {
  MyEventReceiver input;
  CameraView view = View(100);
  CameraControl control(view);
  Press(input, irr::EMIE_LMOUSE_PRESSED_DOWN, 0, 0);
  Move(input, 100, 0);
  control.step(input, 50, view);
  EXPECT_DOUBLE_EQ(view.azimuth, 1.0);
  // The press point moves from (0, 0) to (100, 0), where the mouse is, so the left drag's offset
  // becomes 0 and the azimuth returns to the saved 0.
  Press(input, irr::EMIE_RMOUSE_PRESSED_DOWN, 100, 0);  // left still held: its drag jumps back
  control.step(input, 50, view);
  EXPECT_DOUBLE_EQ(view.azimuth, 0.0);
}

}  // namespace
