// The plugin of orvel-batch (liborvel-batch-gui.so): the plot picture, with Qt's widgets and
// charts, and the track viewer, with Irrlicht, loaded only when a run asks for one of them.
#include <memory>
#include <string>

#include <QApplication>
#include <QSize>
#include <QString>

#include "BatchGui.h"
#include "ChartExport.h"
#include "FileName.h"
#include "RunResult.h"

extern "C" {

// Draws the run's chart as the window does, without a display: a QApplication on the offscreen
// platform for the time of the drawing, unless the caller already runs one.
__attribute__((visibility("default"))) bool orvel_batch_write_plot(const RunResult& result,
                                                                   const std::string& file,
                                                                   std::string& error) {
  std::unique_ptr<QApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvel-batch";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  QString problem;
  if (!orvel::results::saveChartPicture(
          {result}, orvel::fileNameFromBytes(file),
          QSize(orvel::results::kPictureWidth, orvel::results::kPictureHeight), &problem)) {
    error = problem.toStdString();
    return false;
  }
  return true;
}

__attribute__((visibility("default"))) ViewerOutcome orvel_batch_show_scene(
    const ViewerScene& scene, const ViewerOptions& options, const ViewerFactory& factory) {
  return showScene(scene, options, factory);
}

}  // extern "C"
