#include "G4Material.hh"

#include <cmath>
#include <ostream>

#include "G4Exception.hh"
#include "G4NistManager.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"

namespace {
G4double CheckedDensity(const G4String& name, G4double density) {
  if (density < universe_mean_density) {
    G4ExceptionDescription what;
    what << "material \"" << name << "\": density " << density / (g / cm3)
         << " g/cm3 is below the smallest allowed (" << universe_mean_density / (g / cm3)
         << " g/cm3); that value is used instead";
    G4Exception("G4Material::G4Material", "MAT201", JustWarning, what);
    return universe_mean_density;
  }
  return density;
}

G4State ResolvedState(G4State state, G4double density) {
  if (state != kStateUndefined) return state;
  return density > kGasThreshold ? kStateSolid : kStateGas;
}
}  // namespace

G4Material::G4Material(const G4String& name, G4double z, G4double a, G4double density,
                       G4State state, G4double temp, G4double pressure)
    : fName(name),
      fDensity(CheckedDensity(name, density)),
      fState(ResolvedState(state, fDensity)),
      fTemperature(temp),
      fPressure(pressure),
      fComponentsExpected(1) {
  if (z < 1.0) {
    G4ExceptionDescription what;
    what << "material \"" << name << "\": Z = " << z << " is not an element";
    G4Exception("G4Material::G4Material", "MAT202", FatalErrorInArgument, what);
  }
  // The element carries the material's name, as single-element materials are named.
  auto* element = new G4Element(name, G4NistManager::Instance()->GetElementName(
                                          static_cast<G4int>(std::lround(z))),
                                z, a);
  fElements.push_back(element);
  fMassFractions.push_back(1.0);
  fAtomsVector.push_back(1);
  fComponentsAdded = 1;
  fByAtomCount = true;
  auto* table = GetMaterialTable();
  fIndex = table->size();
  table->push_back(this);
  ComputeDerivedQuantities();
}

G4Material::G4Material(const G4String& name, G4double density, G4int nComponents, G4State state,
                       G4double temp, G4double pressure)
    : fName(name),
      fDensity(CheckedDensity(name, density)),
      fState(ResolvedState(state, fDensity)),
      fTemperature(temp),
      fPressure(pressure),
      fComponentsExpected(nComponents) {
  if (nComponents < 1) {
    G4ExceptionDescription what;
    what << "material \"" << name << "\": " << nComponents << " components";
    G4Exception("G4Material::G4Material", "MAT203", FatalErrorInArgument, what);
  }
  auto* table = GetMaterialTable();
  fIndex = table->size();
  table->push_back(this);
}

G4Material::~G4Material() {
  auto* table = GetMaterialTable();
  for (std::size_t i = 0; i < table->size(); ++i) {
    if ((*table)[i] == this) {
      table->erase(table->begin() + static_cast<long>(i));
      break;
    }
  }
  for (std::size_t i = 0; i < table->size(); ++i) (*table)[i]->fIndex = i;
}

void G4Material::AddElement(G4Element* element, G4int nAtoms) {
  if (element == nullptr || nAtoms < 1 || fByMassFraction || IsComplete()) {
    G4ExceptionDescription what;
    what << "material \"" << fName << "\": cannot add "
         << (element ? element->GetName() : G4String("a null element")) << " by atom count "
         << nAtoms << (fByMassFraction ? " (components are given by mass fraction)" : "")
         << (IsComplete() ? " (all components are already given)" : "");
    G4Exception("G4Material::AddElement", "MAT204", FatalErrorInArgument, what);
  }
  fByAtomCount = true;
  fElements.push_back(element);
  fAtomsVector.push_back(nAtoms);
  ++fComponentsAdded;
  if (IsComplete()) {
    G4double molarMass = 0.0;
    for (std::size_t i = 0; i < fElements.size(); ++i) {
      molarMass += fAtomsVector[i] * fElements[i]->GetA();
    }
    fMassFractions.clear();
    for (std::size_t i = 0; i < fElements.size(); ++i) {
      fMassFractions.push_back(fAtomsVector[i] * fElements[i]->GetA() / molarMass);
    }
    ComputeDerivedQuantities();
  }
}

void G4Material::AddMassFraction(const G4Element* element, G4double massFraction) {
  for (std::size_t i = 0; i < fElements.size(); ++i) {
    if (fElements[i] == element) {
      fMassFractions[i] += massFraction;
      return;
    }
  }
  fElements.push_back(element);
  fMassFractions.push_back(massFraction);
}

void G4Material::AddElement(G4Element* element, G4double massFraction) {
  if (element == nullptr || massFraction <= 0.0 || massFraction > 1.0 || fByAtomCount ||
      IsComplete()) {
    G4ExceptionDescription what;
    what << "material \"" << fName << "\": cannot add "
         << (element ? element->GetName() : G4String("a null element")) << " with mass fraction "
         << massFraction;
    G4Exception("G4Material::AddElement", "MAT205", FatalErrorInArgument, what);
  }
  fByMassFraction = true;
  AddMassFraction(element, massFraction);
  ++fComponentsAdded;
  if (IsComplete()) ComputeDerivedQuantities();
}

void G4Material::AddMaterial(G4Material* material, G4double massFraction) {
  if (material == nullptr || massFraction <= 0.0 || massFraction > 1.0 || fByAtomCount ||
      IsComplete()) {
    G4ExceptionDescription what;
    what << "material \"" << fName << "\": cannot add "
         << (material ? material->GetName() : G4String("a null material"))
         << " with mass fraction " << massFraction;
    G4Exception("G4Material::AddMaterial", "MAT206", FatalErrorInArgument, what);
  }
  fByMassFraction = true;
  for (std::size_t i = 0; i < material->GetNumberOfElements(); ++i) {
    AddMassFraction(material->GetElement(static_cast<G4int>(i)),
                    massFraction * material->GetFractionVector()[i]);
  }
  ++fComponentsAdded;
  if (IsComplete()) ComputeDerivedQuantities();
}

void G4Material::ComputeDerivedQuantities() {
  G4double sum = 0.0;
  for (G4double w : fMassFractions) sum += w;
  if (std::abs(sum - 1.0) > 1.0e-3) {
    G4ExceptionDescription what;
    what << "material \"" << fName << "\": mass fractions add up to " << sum
         << "; they are scaled to 1";
    G4Exception("G4Material::ComputeDerivedQuantities", "MAT207", JustWarning, what);
  }
  fVecNbOfAtomsPerVolume.assign(fElements.size(), 0.0);
  fTotNbOfAtomsPerVolume = 0.0;
  fTotNbOfElectPerVolume = 0.0;
  G4double invRadlen = 0.0;
  G4double invNuclInterLen = 0.0;
  for (std::size_t i = 0; i < fElements.size(); ++i) {
    fMassFractions[i] /= sum;
    const G4Element* element = fElements[i];
    const G4double n = Avogadro * fDensity * fMassFractions[i] / element->GetA();
    fVecNbOfAtomsPerVolume[i] = n;
    fTotNbOfAtomsPerVolume += n;
    fTotNbOfElectPerVolume += n * element->GetZ();
    invRadlen += n * element->GetfRadTsai();
    // Inelastic cross section of the nucleus from the empirical lambda_I = 35 g/cm2 A^(1/3)
    // (PDG, Atomic and nuclear properties of materials).
    const G4double sigma =
        element->GetA() / (Avogadro * 35.0 * (g / cm2) * std::cbrt(element->GetN()));
    invNuclInterLen += n * sigma;
  }
  fRadlen = invRadlen > 0.0 ? 1.0 / invRadlen : DBL_MAX;
  fNuclInterLen = invNuclInterLen > 0.0 ? 1.0 / invNuclInterLen : DBL_MAX;
  fIonisation = std::make_unique<G4IonisParamMat>(this);
}

G4double G4Material::GetZ() const {
  if (fElements.size() != 1) {
    G4Exception("G4Material::GetZ", "MAT208", FatalException,
                ("material \"" + fName + "\" is a mixture; it has no single Z").c_str());
  }
  return fElements[0]->GetZ();
}

G4double G4Material::GetA() const {
  if (fElements.size() != 1) {
    G4Exception("G4Material::GetA", "MAT209", FatalException,
                ("material \"" + fName + "\" is a mixture; it has no single A").c_str());
  }
  return fElements[0]->GetA();
}

G4MaterialTable* G4Material::GetMaterialTable() {
  // Never destroyed: the application keeps material pointers for the life of the process.
  static auto* table = new G4MaterialTable();
  return table;
}

std::size_t G4Material::GetNumberOfMaterials() { return GetMaterialTable()->size(); }

G4Material* G4Material::GetMaterial(const G4String& name, G4bool warning) {
  for (auto* material : *GetMaterialTable()) {
    if (material->GetName() == name) return material;
  }
  if (warning) {
    G4Exception("G4Material::GetMaterial", "MAT210", JustWarning,
                ("no material named \"" + name + "\"").c_str());
  }
  return nullptr;
}

std::ostream& operator<<(std::ostream& out, const G4Material& material) {
  out << " Material: " << material.GetName()
      << "   density: " << material.GetDensity() / (g / cm3) << " g/cm3"
      << "   RadL: " << material.GetRadlen() / cm << " cm"
      << "   I: " << material.GetIonisation()->GetMeanExcitationEnergy() / eV << " eV"
      << "   elements: " << material.GetNumberOfElements();
  return out;
}
