// Helpers shared by the viewer tests: input events, a headless device.
#pragma once

#include <gtest/gtest.h>
#include <irrlicht.h>

#include "CoutCapture.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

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

// A null-driver scene for one scene-node type; MakeNode attaches a node under the root with the
// viewer's id for that type, and the scene owns it.
template <class Node, int kId>
class SceneNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = NullDevice();
    ASSERT_NE(device, nullptr);
    scene = device->getSceneManager();
  }
  void TearDown() override {
    if (device) device->drop();
  }
  Node* MakeNode() {
    Node* node = new Node(scene->getRootSceneNode(), scene, kId);
    node->drop();
    return node;
  }
  irr::IrrlichtDevice* device = nullptr;
  irr::scene::ISceneManager* scene = nullptr;
};

using orvel_test::CoutCapture;

inline int CountOf(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// Points DISPLAY at a server that does not exist while it lives, so no window can open.
class NoDisplay {
 public:
  NoDisplay() {
    const char* value = std::getenv("DISPLAY");
    had = value != nullptr;
    if (had) saved = value;
    setenv("DISPLAY", ":4093", 1);
  }
  ~NoDisplay() {
    if (had)
      setenv("DISPLAY", saved.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

 private:
  bool had = false;
  std::string saved;
};

}  // namespace viewertest
