// Records the mouse buttons, the mouse position, the last press point and the held keys of the
// viewer window; the camera step reads them once per frame.
#pragma once

#include <IEventReceiver.h>
#include <Keycodes.h>

class MyEventReceiver : public irr::IEventReceiver {
 public:
  MyEventReceiver();

  // Records the event and always answers false, so the GUI and the scene see every event too.
  bool OnEvent(const irr::SEvent& event) override;
  virtual bool isKeyPressed(irr::EKEY_CODE keyCode) const;

  bool isLeftDown() const { return leftDown; }
  bool isRightDown() const { return rightDown; }
  irr::s32 getMouseX() const { return mouseX; }
  irr::s32 getMouseY() const { return mouseY; }
  irr::s32 getPressX() const { return pressX; }
  irr::s32 getPressY() const { return pressY; }

 private:
  bool leftDown;
  bool rightDown;
  irr::s32 mouseX;       // [pixel] at the last mouse move
  irr::s32 mouseY;       // [pixel] at the last mouse move, growing downwards
  irr::s32 pressX;       // [pixel] where the left or right button last went down
  irr::s32 pressY;       // [pixel]
  bool keyState[irr::KEY_KEY_CODES_COUNT];
};
