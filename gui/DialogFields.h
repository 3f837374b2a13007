// Pieces the three run-parameter dialogs share: the energy-unit selector and the checked reading
// of one typed field.
#pragma once

#include <QString>

#include "InputValidation.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace orvel {

// Caption of the box that refuses a typed value.
extern const char* const kInvalidInputCaption;

// Fills a selector with "eV", "keV", "MeV", "GeV" in this order, starting at "eV".
void fillEnergyUnits(QComboBox* box);

// Size of the unit at this selector index in the internal energy unit (MeV); 0 for no unit.
double energyUnitFactor(int index);

// Reads the field by rule. A refused text leaves *value untouched, shows a box over dialog that
// names the field and what it takes, puts the focus in the field and returns false; the text stays
// as typed.
bool readField(QWidget* dialog, QLineEdit* edit, const QString& fieldName, FieldRule rule,
               double* value);

}  // namespace orvel
