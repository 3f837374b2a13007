#include "ViewerDriver.h"

#include "SceneShow.h"

ViewerDriver::ViewerDriver(std::shared_ptr<const ViewerScene> shownScene,
                           const ViewerOptions& options, QObject* parent)
    : QObject(parent), scene(std::move(shownScene)), viewer(std::make_unique<irrWindow>(options)) {
  if (!scene || !viewer->isOpen()) return;
  loadScene(*viewer, *scene);
  open = viewer->beginLoop();
  if (!open) return;
  timer.setInterval(kFrameInterval);
  connect(&timer, &QTimer::timeout, this, &ViewerDriver::onFrame);
  timer.start();
}

// A viewer still open when the main window goes is closed with it.
ViewerDriver::~ViewerDriver() = default;

void ViewerDriver::onFrame() {
  if (viewer->frameStep()) return;
  timer.stop();
  open = false;
  emit closed();
}
