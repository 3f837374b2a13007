// The program's one window: the settings frame on the left, the run frame on the right. It turns
// the frames' signals into calls on the simulation controller and carries out the four run
// requests: material check, parameter dialog, save dialog, hand-over, initialise, run.
#pragma once

#include <string>

#include <QString>
#include <QWidget>

class G4Material;
class SimulationController;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window's only link to the simulation; never replaced.
  SimulationController* getController() const { return controller; }

 protected:
  // Asks for the output file, starting at startPath; an empty result means the user cancelled.
  // Tests answer it without a native dialog.
  virtual QString askOutputFile(const QString& startPath);

 private slots:
  void onMfp();
  void onDose();
  void onDedx();
  void onThinTarget();
  void onSetMaterial(G4Material*);
  void onSetParticle(QString);

 private:
  // Shows the no-material box with this caption when nothing is chosen; true when a run may go on.
  bool materialChosen(const char* caption);
  // The file step of a request; false when the user cancelled the save dialog.
  bool chooseOutputFile();
  // Initialises the kernel for runMode and runs the dispatcher; a failure is shown, never
  // thrown on, so the window stays usable. what names the calculation for the user.
  void runCalculation(const std::string& runMode, void (SimulationController::*dispatcher)(),
                      const QString& what);

  SimulationController* controller;
};
