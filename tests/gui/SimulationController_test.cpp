// The simulation controller: what it stores, where the next save dialog starts, and the hand-over
// to the kernel.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <stdexcept>
#include <vector>

#include "FileName.h"
#include "G4Kernel.h"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "SimulationController.h"

namespace {

// Every stored field, read back in one comparable record.
struct Stored {
  G4Material* material;
  std::string particle;
  double minEnergy, maxEnergy, width, height, thickness;
  int steps, particles;
  QString outputFile;

  bool operator==(const Stored& o) const {
    return material == o.material && particle == o.particle && minEnergy == o.minEnergy &&
           maxEnergy == o.maxEnergy && width == o.width && height == o.height &&
           thickness == o.thickness && steps == o.steps && particles == o.particles &&
           outputFile == o.outputFile;
  }
};

Stored read(const SimulationController& c) {
  return {c.getSelectedMaterial(), c.getParticleName(), c.getMinEnergy(),   c.getMaxEnergy(),
          c.getTargetWidth(),      c.getTargetHeight(), c.getTargetThickness(),
          c.getNumberOfSteps(),    c.getParticlesPerStep(), c.getStoredOutputFile()};
}

G4Material* material(const char* name) {
  return G4NistManager::Instance()->FindOrBuildMaterial(name, true, false);
}

}  // namespace

class SimulationControllerTest : public QObject {
  Q_OBJECT

 private slots:
  void startState();
  void eachSetterStoresOnlyItsField();
  void dispatcherBeforeInitializeIsRefused();
  void outputFileFollowsTheKernel();
};

void SimulationControllerTest::startState() {
  SimulationController controller;
  QCOMPARE(controller.getSelectedMaterial(), static_cast<G4Material*>(nullptr));
  QVERIFY(controller.getParticleName().empty());
  QCOMPARE(controller.getOutputFile(), QStringLiteral("c:/"));
  QCOMPARE(controller.getKernel(), static_cast<G4Kernel*>(nullptr));
  // The kernel's own defaults, so the first hand-over changes nothing there.
  QCOMPARE(controller.getTargetWidth(), 200.0);
  QCOMPARE(controller.getTargetHeight(), 200.0);
  QCOMPARE(controller.getTargetThickness(), 5.0);
}

void SimulationControllerTest::eachSetterStoresOnlyItsField() {
  G4Material* lead = material("G4_Pb");
  G4Material* hydrogen = material("G4_H");
  struct Row {
    const char* name;
    std::function<void(SimulationController&, int)> set;  // the int picks the first/second value
    std::function<void(Stored&, int)> expect;
  };
  const std::vector<Row> rows{
      {"material",
       [&](SimulationController& c, int i) { c.setTargetMaterial(i ? hydrogen : lead); },
       [&](Stored& s, int i) { s.material = i ? hydrogen : lead; }},
      {"particle",
       [](SimulationController& c, int i) { c.setParticleName(i ? "Neutron" : "Electron"); },
       [](Stored& s, int i) { s.particle = i ? "Neutron" : "Electron"; }},
      {"min energy", [](SimulationController& c, int i) { c.setMinEnergy(i ? 0.5 : 1.5); },
       [](Stored& s, int i) { s.minEnergy = i ? 0.5 : 1.5; }},
      {"max energy", [](SimulationController& c, int i) { c.setMaxEnergy(i ? 30.0 : 20.0); },
       [](Stored& s, int i) { s.maxEnergy = i ? 30.0 : 20.0; }},
      {"width", [](SimulationController& c, int i) { c.setTargetWidth(i ? 2.0 : 3.0); },
       [](Stored& s, int i) { s.width = i ? 2.0 : 3.0; }},
      {"height", [](SimulationController& c, int i) { c.setTargetHeight(i ? 4.0 : 6.0); },
       [](Stored& s, int i) { s.height = i ? 4.0 : 6.0; }},
      {"thickness", [](SimulationController& c, int i) { c.setTargetThickness(i ? 0.5 : 0.25); },
       [](Stored& s, int i) { s.thickness = i ? 0.5 : 0.25; }},
      {"steps", [](SimulationController& c, int i) { c.setNumberOfSteps(i ? 7 : 9); },
       [](Stored& s, int i) { s.steps = i ? 7 : 9; }},
      {"particles", [](SimulationController& c, int i) { c.setParticlesPerStep(i ? 11 : 13); },
       [](Stored& s, int i) { s.particles = i ? 11 : 13; }},
      {"output file",
       [](SimulationController& c, int i) { c.setOutputFile(i ? "/tmp/b.txt" : "/tmp/a.txt"); },
       [](Stored& s, int i) { s.outputFile = i ? "/tmp/b.txt" : "/tmp/a.txt"; }},
  };

  SimulationController controller;
  Stored expected = read(controller);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Row& row : rows) {
      row.set(controller, pass);
      row.expect(expected, pass);
      QVERIFY2(read(controller) == expected, row.name);
    }
  }
  // Storing is all a setter does; the save dialog's start path does not move.
  QCOMPARE(controller.getOutputFile(), QStringLiteral("c:/"));
  QCOMPARE(controller.getKernel(), static_cast<G4Kernel*>(nullptr));
}

void SimulationControllerTest::dispatcherBeforeInitializeIsRefused() {
  SimulationController controller;
  QVERIFY_EXCEPTION_THROWN(controller.runDedx(), std::logic_error);
  QVERIFY_EXCEPTION_THROWN(controller.runMfp(), std::logic_error);
  QVERIFY_EXCEPTION_THROWN(controller.runDose(), std::logic_error);
  QVERIFY_EXCEPTION_THROWN(controller.runThinTarget(), std::logic_error);
  QVERIFY_EXCEPTION_THROWN(controller.runCrossSections(), std::logic_error);
}

// "c:/" before the first run; after it the file handed to that run, also while a newer file is
// stored but not yet handed over. The kernel is made once and kept.
void SimulationControllerTest::outputFileFollowsTheKernel() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString first = dir.filePath(QStringLiteral("first.txt"));
  const QString second = dir.filePath(QStringLiteral("second.txt"));

  SimulationController controller;
  controller.setTargetMaterial(material("G4_Al"));
  controller.setParticleName("Proton");
  controller.setOutputFile(first);
  controller.setMinEnergy(5.0);
  controller.setMaxEnergy(20.0);
  controller.setNumberOfSteps(2);
  QCOMPARE(controller.getOutputFile(), QStringLiteral("c:/"));

  controller.initialize("dedx");
  G4Kernel* kernel = controller.getKernel();
  QVERIFY(kernel);
  QCOMPARE(orvel::fileNameFromBytes(kernel->getOutputFile()), first);
  QCOMPARE(kernel->getTargetWidth(), 200.0);
  QCOMPARE(kernel->getTargetThickness(), 5.0);
  controller.runDedx();
  QCOMPARE(kernel->getNumberOfSteps(), 2);
  QCOMPARE(kernel->getMinEnergy(), 5.0);
  QCOMPARE(kernel->getMaxEnergy(), 20.0);
  QCOMPARE(controller.getOutputFile(), first);
  QVERIFY(QFile::exists(first));

  controller.setOutputFile(second);
  QCOMPARE(controller.getOutputFile(), first);

  controller.setTargetWidth(10.0);
  controller.setTargetHeight(12.0);
  controller.setTargetThickness(0.5);
  controller.setMaxEnergy(10.0);
  controller.setNumberOfSteps(1);
  controller.initialize("dedx");
  QCOMPARE(controller.getKernel(), kernel);
  QCOMPARE(kernel->getTargetWidth(), 10.0);
  QCOMPARE(kernel->getTargetHeight(), 12.0);
  QCOMPARE(kernel->getTargetThickness(), 0.5);
  QCOMPARE(controller.getOutputFile(), second);
}

QTEST_MAIN(SimulationControllerTest)
#include "SimulationController_test.moc"
