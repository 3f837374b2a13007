#include "DialogFields.h"

#include <CLHEP/Units/SystemOfUnits.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

namespace orvel {

const char* const kInvalidInputCaption = "Orvel: invalid input";

namespace {

// Item text and size, index by index, of the energy selector.
struct EnergyUnit {
  const char* name;
  double factor;
};
constexpr EnergyUnit kEnergyUnits[] = {
    {"eV", CLHEP::eV}, {"keV", CLHEP::keV}, {"MeV", CLHEP::MeV}, {"GeV", CLHEP::GeV}};
constexpr int kEnergyUnitCount = sizeof(kEnergyUnits) / sizeof(kEnergyUnits[0]);

}  // namespace

void fillEnergyUnits(QComboBox* box) {
  for (const EnergyUnit& unit : kEnergyUnits) box->addItem(QString::fromLatin1(unit.name));
  box->setEditable(false);
  box->setCurrentIndex(0);
}

double energyUnitFactor(int index) {
  if (index < 0 || index >= kEnergyUnitCount) return 0.0;
  return kEnergyUnits[index].factor;
}

bool readField(QWidget* dialog, QLineEdit* edit, const QString& fieldName, FieldRule rule,
               double* value) {
  const FieldValue result =
      parseField(fieldName.toStdString(), edit->text().toStdString(), rule);
  if (result.ok) {
    *value = result.value;
    return true;
  }
  QMessageBox::warning(dialog, QString::fromLatin1(kInvalidInputCaption),
                       QString::fromStdString(result.message));
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  return false;
}

}  // namespace orvel
