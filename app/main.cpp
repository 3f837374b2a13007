// Orvel: starts Qt, shows the main window and runs the event loop until it is closed.
#include <QApplication>

#include "EventAction.h"
#include "MainWindow.h"
#include "SceneShow.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  EventAction::setSceneShower(&showScene);
  MainWindow window(nullptr);
  window.setWindowTitle(QStringLiteral("Orvel light v0.1 beta"));
  window.show();
  return application.exec();
}
