#include "G4Element.hh"

#include <cmath>
#include <ostream>

#include "G4AtomicShellsData.hh"
#include "G4Exception.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"

G4Element::G4Element(const G4String& name, const G4String& symbol, G4double zeff, G4double aeff)
    : fName(name),
      fSymbol(symbol),
      fZeff(zeff),
      fZ(static_cast<G4int>(std::lround(zeff))),
      fNeff(aeff / (g / mole)),
      fAeff(aeff) {
  if (zeff < 1.0 || zeff > 120.0) {
    G4ExceptionDescription what;
    what << "element \"" << name << "\": Z = " << zeff << " is outside 1..120";
    G4Exception("G4Element::G4Element", "MAT101", FatalErrorInArgument, what);
  }
  if (fNeff < zeff) {
    G4ExceptionDescription what;
    what << "element \"" << name << "\": A = " << fNeff << " g/mole is below Z = " << zeff
         << " (is the unit g/mole missing?)";
    G4Exception("G4Element::G4Element", "MAT102", FatalErrorInArgument, what);
  }
  ComputeDerivedQuantities();
  auto* table = GetElementTable();
  fIndex = table->size();
  table->push_back(this);
}

G4Element::~G4Element() {
  auto* table = GetElementTable();
  for (std::size_t i = 0; i < table->size(); ++i) {
    if ((*table)[i] == this) {
      table->erase(table->begin() + static_cast<long>(i));
      break;
    }
  }
  for (std::size_t i = 0; i < table->size(); ++i) (*table)[i]->fIndex = i;
}

void G4Element::ComputeDerivedQuantities() {
  fNbOfAtomicShells = orvel::shells::GetNumberOfShells(fZ);
  // Coulomb correction (Davies, Bethe & Maximon 1954, as fitted by Tsai 1974 eq. 3.3).
  const G4double az2 = std::pow(fine_structure_const * fZeff, 2);
  const G4double az4 = az2 * az2;
  fCoulomb = az2 * (1.0 / (1.0 + az2) + 0.20206 - 0.0369 * az2 + 0.0083 * az4 - 0.002 * az2 * az4);
  // Tsai 1974 Table B.2: radiation logarithms for the lightest elements; Thomas-Fermi above.
  static const G4double kLrad[4] = {5.31, 4.79, 4.74, 4.71};
  static const G4double kLprad[4] = {6.144, 5.621, 5.805, 5.924};
  G4double lrad, lprad;
  if (fZ >= 1 && fZ <= 4) {
    lrad = kLrad[fZ - 1];
    lprad = kLprad[fZ - 1];
  } else {
    lrad = std::log(184.15) - std::log(fZeff) / 3.0;
    lprad = std::log(1194.0) - 2.0 * std::log(fZeff) / 3.0;
  }
  fRadTsai = 4.0 * fine_structure_const * classic_electr_radius * classic_electr_radius *
             (fZeff * fZeff * (lrad - fCoulomb) + fZeff * lprad);
  fIonisation = std::make_unique<G4IonisParamElm>(fZeff);
}

G4double G4Element::GetAtomicShell(G4int index) const {
  if (index < 0 || index >= fNbOfAtomicShells) {
    G4ExceptionDescription what;
    what << "element " << fName << " has no shell " << index << " (it has " << fNbOfAtomicShells
         << ")";
    G4Exception("G4Element::GetAtomicShell", "MAT103", FatalErrorInArgument, what);
  }
  return orvel::shells::GetBindingEnergy(fZ, index);
}

G4int G4Element::GetNbOfShellElectrons(G4int index) const {
  if (index < 0 || index >= fNbOfAtomicShells) {
    G4ExceptionDescription what;
    what << "element " << fName << " has no shell " << index << " (it has " << fNbOfAtomicShells
         << ")";
    G4Exception("G4Element::GetNbOfShellElectrons", "MAT104", FatalErrorInArgument, what);
  }
  return orvel::shells::GetNumberOfElectrons(fZ, index);
}

G4ElementTable* G4Element::GetElementTable() {
  // Never destroyed: materials of static lifetime in user code may still point at elements.
  static auto* table = new G4ElementTable();
  return table;
}

std::size_t G4Element::GetNumberOfElements() { return GetElementTable()->size(); }

G4Element* G4Element::GetElement(const G4String& name, G4bool warning) {
  for (auto* element : *GetElementTable()) {
    if (element->GetName() == name) return element;
  }
  if (warning) {
    G4Exception("G4Element::GetElement", "MAT105", JustWarning,
                ("no element named \"" + name + "\"").c_str());
  }
  return nullptr;
}

std::ostream& operator<<(std::ostream& out, const G4Element& element) {
  out << " Element: " << element.GetName() << " (" << element.GetSymbol()
      << ")   Z = " << element.GetZ() << "   N = " << element.GetN()
      << "   A = " << element.GetA() / (g / mole) << " g/mole";
  return out;
}
