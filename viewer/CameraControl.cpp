#include "CameraControl.h"

#include "MyEventReceiver.h"

#include <matrix4.h>

#include <cmath>

irr::core::vector3df orbitPosition(double distance, double azimuth, double elevation) {
  const float d = static_cast<float>(distance);
  const float a = static_cast<float>(azimuth);
  const float e = static_cast<float>(elevation);
  const float s = std::sin(e) * d;
  const float c = std::cos(e) * d;
  irr::core::matrix4 turn(irr::core::matrix4::EM4CONST_NOTHING);
  for (irr::u32 i = 0; i < 16; ++i) turn[i] = 0;  // a pure turn: no translation
  turn.setRotationRadians(irr::core::vector3df(0, a, 0));
  irr::core::vector3df position(0, s, c);
  turn.transformVect(position);
  return position;
}

CameraControl::CameraControl(const CameraView& view)
    : cameraPosition(0, 0, static_cast<float>(view.distance)),
      savedAzimuth(view.azimuth),
      savedElevation(view.elevation),
      savedDistance(view.distance) {}

void CameraControl::step(const MyEventReceiver& input, int fps, CameraView& view) {
  const double rate = static_cast<double>(fps);
  const double zoom = kKeyZoomSpeed / rate;
  const double turn = kKeyTurnSpeed / rate;

  if (input.isKeyPressed(irr::KEY_KEY_Z) && view.distance > 0) view.distance -= zoom;
  if (input.isKeyPressed(irr::KEY_KEY_A) && view.maxDistance > view.distance) view.distance += zoom;
  if (input.isKeyPressed(irr::KEY_UP)) view.elevation -= turn;
  if (input.isKeyPressed(irr::KEY_DOWN)) view.elevation += turn;
  if (input.isKeyPressed(irr::KEY_LEFT)) view.azimuth -= turn;
  if (input.isKeyPressed(irr::KEY_RIGHT)) view.azimuth += turn;

  if (input.isLeftDown()) {
    leftDragActive = true;
    view.azimuth = (input.getMouseX() - input.getPressX()) / kPixelsPerRadian + savedAzimuth;
    view.elevation = (input.getMouseY() - input.getPressY()) / kPixelsPerRadian + savedElevation;
    cameraPosition = orbitPosition(view.distance, view.azimuth, view.elevation);
  } else {
    if (leftDragActive) {
      savedAzimuth = view.azimuth;
      savedElevation = view.elevation;
    }
    leftDragActive = false;
  }

  if (input.isRightDown()) {
    rightDragActive = true;
    view.distance = (input.getMouseY() - input.getPressY()) * kZoomPerPixel + savedDistance;
    cameraPosition = orbitPosition(view.distance, view.azimuth, view.elevation);
  } else {
    if (rightDragActive) savedDistance = view.distance;
    rightDragActive = false;
  }
}
