#include "G4IonTable.hh"

#include <cmath>
#include <cstdio>

#include "G4Alpha.hh"
#include "G4Deuteron.hh"
#include "G4Exception.hh"
#include "G4He3.hh"
#include "G4NistManager.hh"
#include "G4ParticleTable.hh"
#include "G4PhysicalConstants.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"
#include "G4Triton.hh"

namespace {
G4ParticleDefinition* LightIon(G4int Z, G4int A) {
  if (Z == 1 && A == 1) return G4Proton::Definition();
  if (Z == 1 && A == 2) return G4Deuteron::Definition();
  if (Z == 1 && A == 3) return G4Triton::Definition();
  if (Z == 2 && A == 3) return G4He3::Definition();
  if (Z == 2 && A == 4) return G4Alpha::Definition();
  return nullptr;
}

// Semi-empirical binding energy [MeV] (Bethe-Weizsaecker; coefficients of Rohlf, Modern Physics
// from alpha to Z0, 1994: aV 15.75, aS 17.8, aC 0.711, aA 23.7, aP 11.18 MeV).
G4double BindingEnergy(G4int Z, G4int A) {
  if (A < 2) return 0.0;
  const G4double a = A, z = Z, n = A - Z;
  const G4double a13 = std::cbrt(a);
  G4double b = 15.75 * a - 17.8 * a13 * a13 - 0.711 * z * (z - 1.0) / a13 -
               23.7 * (n - z) * (n - z) / a;
  if (Z % 2 == 0 && (A - Z) % 2 == 0) b += 11.18 / std::sqrt(a);
  if (Z % 2 == 1 && (A - Z) % 2 == 1) b -= 11.18 / std::sqrt(a);
  return std::max(b, 0.0) * MeV;
}
}  // namespace

G4String G4IonTable::GetIonName(G4int Z, G4int A, G4double excitationEnergy) {
  G4String name = G4NistManager::Instance()->GetElementSymbol(Z) + std::to_string(A);
  if (excitationEnergy > 0.0) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "[%.3f]", excitationEnergy / keV);
    name += buffer;
  }
  return name;
}

G4double G4IonTable::GetNucleusMass(G4int Z, G4int A, G4double excitationEnergy) {
  if (auto* light = LightIon(Z, A)) return light->GetPDGMass() + excitationEnergy;
  return Z * proton_mass_c2 + (A - Z) * neutron_mass_c2 - BindingEnergy(Z, A) + excitationEnergy;
}

G4int G4IonTable::GetNucleusEncoding(G4int Z, G4int A, G4double excitationEnergy) {
  return 1000000000 + Z * 10000 + A * 10 + (excitationEnergy > 0.0 ? 9 : 0);
}

G4bool G4IonTable::IsIon(const G4ParticleDefinition* definition) {
  return definition != nullptr && definition->GetParticleType() == "nucleus";
}

G4ParticleDefinition* G4IonTable::FindIon(G4int Z, G4int A, G4double excitationEnergy) const {
  if (excitationEnergy <= 0.0) {
    if (auto* light = LightIon(Z, A)) return light;
  }
  if (Z < 1 || Z > 118 || A < Z) return nullptr;
  return G4ParticleTable::GetParticleTable()->FindParticle(GetIonName(Z, A, excitationEnergy));
}

G4ParticleDefinition* G4IonTable::GetIon(G4int Z, G4int A, G4double excitationEnergy) {
  if (Z < 1 || Z > 118 || A < Z || (A == Z && Z > 1)) {
    G4ExceptionDescription what;
    what << "no nucleus with Z = " << Z << " and A = " << A;
    G4Exception("G4IonTable::GetIon", "PART102", JustWarning, what);
    return nullptr;
  }
  if (auto* found = FindIon(Z, A, excitationEnergy)) return found;
  auto* ion = new G4ParticleDefinition(GetIonName(Z, A, excitationEnergy),
                                       GetNucleusMass(Z, A, excitationEnergy), Z * eplus,
                                       GetNucleusEncoding(Z, A, excitationEnergy), "nucleus",
                                       "generic", 0, A, Z, A, true, -1.0);
  ion->SetGeneralIon(true);
  return G4ParticleTable::GetParticleTable()->Insert(ion);
}
