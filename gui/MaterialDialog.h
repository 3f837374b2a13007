// Periodic table of the elements a user can choose as target: a click on an element picks the
// elementary NIST material "G4_<Symbol>" and closes the dialog as accepted.
#pragma once

#include <QDialog>
#include <QString>

class G4Material;
class G4NistManager;

class MaterialDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MaterialDialog(QWidget* parent);
  ~MaterialDialog() override;

  // The material of the clicked element; meaningful after exec() returned Accepted.
  G4Material* getMaterial() const { return selectedMaterial; }

 private slots:
  void onSelectElement(const QString& name);

 private:
  G4Material* selectedMaterial = nullptr;  // owned by the material table
  G4NistManager* nistManager = nullptr;    // the engine's singleton
};
