// The controller's file name as the window gives and reads it (QString), in a file of its own so
// that orvel-batch, which passes bytes, links no Qt.
#include "FileName.h"
#include "G4Kernel.h"
#include "SimulationController.h"

void SimulationController::setOutputFile(const QString& file) {
  outputFile = orvel::fileNameToBytes(file);
}

QString SimulationController::getStoredOutputFile() const {
  return orvel::fileNameFromBytes(outputFile);
}

QString SimulationController::getOutputFile() const {
  if (!kernel) return QStringLiteral("c:/");
  return orvel::fileNameFromBytes(kernel->getOutputFile());
}
