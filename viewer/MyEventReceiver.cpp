#include "MyEventReceiver.h"

MyEventReceiver::MyEventReceiver()
    : leftDown(false), rightDown(false), mouseX(0), mouseY(0), pressX(0), pressY(0) {
  for (bool& held : keyState) held = false;
}

bool MyEventReceiver::OnEvent(const irr::SEvent& event) {
  if (event.EventType == irr::EET_KEY_INPUT_EVENT) {
    const unsigned code = static_cast<unsigned>(event.KeyInput.Key);
    if (code < irr::KEY_KEY_CODES_COUNT) keyState[code] = event.KeyInput.PressedDown;
  } else if (event.EventType == irr::EET_MOUSE_INPUT_EVENT) {
    const irr::SEvent::SMouseInput& mouse = event.MouseInput;
    switch (mouse.Event) {
      case irr::EMIE_LMOUSE_PRESSED_DOWN:
        leftDown = true;
        pressX = mouse.X;
        pressY = mouse.Y;
        break;
      case irr::EMIE_RMOUSE_PRESSED_DOWN:
        rightDown = true;
        pressX = mouse.X;
        pressY = mouse.Y;
        break;
      case irr::EMIE_LMOUSE_LEFT_UP:
        leftDown = false;
        break;
      case irr::EMIE_RMOUSE_LEFT_UP:
        rightDown = false;
        break;
      case irr::EMIE_MOUSE_MOVED:
        mouseX = mouse.X;
        mouseY = mouse.Y;
        break;
      default:
        break;
    }
  }
  return false;
}

bool MyEventReceiver::isKeyPressed(irr::EKEY_CODE keyCode) const {
  const unsigned code = static_cast<unsigned>(keyCode);
  return code < irr::KEY_KEY_CODES_COUNT && keyState[code];
}
