// Helpers shared by the viewer tests: input events, a headless device.
#pragma once

#include <irrlicht.h>

namespace viewertest {

inline irr::SEvent KeyEvent(irr::EKEY_CODE key, bool down) {
  irr::SEvent e{};
  e.EventType = irr::EET_KEY_INPUT_EVENT;
  e.KeyInput.Key = key;
  e.KeyInput.PressedDown = down;
  e.KeyInput.Char = 0;
  e.KeyInput.Shift = false;
  e.KeyInput.Control = false;
  return e;
}

inline irr::SEvent MouseEvent(irr::EMOUSE_INPUT_EVENT kind, irr::s32 x, irr::s32 y) {
  irr::SEvent e{};
  e.EventType = irr::EET_MOUSE_INPUT_EVENT;
  e.MouseInput.Event = kind;
  e.MouseInput.X = x;
  e.MouseInput.Y = y;
  e.MouseInput.Wheel = 0;
  e.MouseInput.Shift = false;
  e.MouseInput.Control = false;
  e.MouseInput.ButtonStates = 0;
  return e;
}

// A device of the null driver: a scene and a driver without any window.
inline irr::IrrlichtDevice* NullDevice() {
  irr::SIrrlichtCreationParameters params;
  params.DriverType = irr::video::EDT_NULL;
  params.LoggingLevel = irr::ELL_NONE;
  return irr::createDeviceEx(params);
}

}  // namespace viewertest
