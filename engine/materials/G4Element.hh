// A chemical element as materials use it: Z, molar mass, its atomic shells, and the Coulomb and
// Tsai radiation-length factors of bremsstrahlung and pair production (Tsai, Rev. Mod. Phys. 46
// (1974) 815). Every element is registered in the element table, which owns it.
#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "G4IonisParamElm.hh"
#include "G4Types.hh"

class G4Element;
using G4ElementTable = std::vector<G4Element*>;
using G4ElementVector = std::vector<const G4Element*>;

class G4Element {
 public:
  // zeff: atomic number; aeff: mass of a mole [g/mole in internal units].
  G4Element(const G4String& name, const G4String& symbol, G4double zeff, G4double aeff);
  ~G4Element();
  G4Element(const G4Element&) = delete;
  G4Element& operator=(const G4Element&) = delete;

  const G4String& GetName() const { return fName; }
  const G4String& GetSymbol() const { return fSymbol; }
  G4double GetZ() const { return fZeff; }
  G4int GetZasInt() const { return fZ; }
  G4double GetN() const { return fNeff; }  // number of nucleons, A in g/mole as a plain number
  G4double GetA() const { return fAeff; }  // [mass/mole]
  std::size_t GetIndex() const { return fIndex; }

  G4int GetNbOfAtomicShells() const { return fNbOfAtomicShells; }
  G4double GetAtomicShell(G4int index) const;      // binding energy [MeV]
  G4int GetNbOfShellElectrons(G4int index) const;

  G4double GetfCoulomb() const { return fCoulomb; }  // Coulomb correction f(alpha Z)
  // Tsai's per-atom radiation factor 4 alpha r_e^2 [Z^2 (Lrad - f) + Z L'rad] [mm^2].
  G4double GetfRadTsai() const { return fRadTsai; }

  const G4IonisParamElm* GetIonisation() const { return fIonisation.get(); }

  static G4ElementTable* GetElementTable();
  static std::size_t GetNumberOfElements();
  // The first element of that name, or null.
  static G4Element* GetElement(const G4String& name, G4bool warning = true);

 private:
  void ComputeDerivedQuantities();

  G4String fName;
  G4String fSymbol;
  G4double fZeff;
  G4int fZ;
  G4double fNeff;
  G4double fAeff;
  std::size_t fIndex = 0;
  G4int fNbOfAtomicShells = 0;
  G4double fCoulomb = 0.0;
  G4double fRadTsai = 0.0;
  std::unique_ptr<G4IonisParamElm> fIonisation;
};

std::ostream& operator<<(std::ostream& out, const G4Element& element);
