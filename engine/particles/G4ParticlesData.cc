// The named particles. Masses: CLHEP (CODATA) for e, p, n; CODATA 2018 for the light nuclei
// (deuteron 1875.61294257 MeV, triton 2808.92113298 MeV, helion 2808.39160743 MeV,
// alpha 3727.3794066 MeV). PDG codes from the Review of Particle Physics numbering scheme,
// nuclei as 100ZZZAAA0.
#include "G4Alpha.hh"
#include "G4Deuteron.hh"
#include "G4Electron.hh"
#include "G4ChargedGeantino.hh"
#include "G4Gamma.hh"
#include "G4Geantino.hh"
#include "G4GenericIon.hh"
#include "G4He3.hh"
#include "G4Neutron.hh"
#include "G4ParticleTable.hh"
#include "G4PhysicalConstants.hh"
#include "G4Positron.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"
#include "G4Triton.hh"

namespace {
G4ParticleDefinition* Make(const G4String& name, G4double mass, G4double charge, G4int code,
                           const G4String& type, const G4String& subType, G4int lepton,
                           G4int baryon, G4int Z, G4int A, G4bool stable = true,
                           G4double lifeTime = -1.0) {
  auto* table = G4ParticleTable::GetParticleTable();
  if (auto* existing = table->FindParticle(name)) return existing;
  return table->Insert(new G4ParticleDefinition(name, mass, charge, code, type, subType, lepton,
                                                baryon, Z, A, stable, lifeTime));
}
}  // namespace

#define ORVEL_PARTICLE_ACCESSORS(Class, Long)                                    \
  G4ParticleDefinition* Class::Long##Definition() { return Definition(); }       \
  G4ParticleDefinition* Class::Long() { return Definition(); }

G4ParticleDefinition* G4Electron::Definition() {
  static G4ParticleDefinition* d =
      Make("e-", electron_mass_c2, -eplus, 11, "lepton", "e", 1, 0, 0, 0);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4Electron, Electron)

G4ParticleDefinition* G4Positron::Definition() {
  static G4ParticleDefinition* d =
      Make("e+", electron_mass_c2, eplus, -11, "lepton", "e", -1, 0, 0, 0);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4Positron, Positron)

G4ParticleDefinition* G4Gamma::Definition() {
  static G4ParticleDefinition* d = Make("gamma", 0.0, 0.0, 22, "gamma", "photon", 0, 0, 0, 0);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4Gamma, Gamma)

G4ParticleDefinition* G4Proton::Definition() {
  static G4ParticleDefinition* d =
      Make("proton", proton_mass_c2, eplus, 2212, "baryon", "static", 0, 1, 1, 1);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4Proton, Proton)

G4ParticleDefinition* G4Neutron::Definition() {
  // Free-neutron lifetime 878.4 s; the engine has no decay, so it only informs.
  static G4ParticleDefinition* d = Make("neutron", neutron_mass_c2, 0.0, 2112, "baryon", "nucleon",
                                        0, 1, 0, 1, false, 878.4 * s);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4Neutron, Neutron)

G4ParticleDefinition* G4Deuteron::Definition() {
  static G4ParticleDefinition* d =
      Make("deuteron", 1875.61294257 * MeV, eplus, 1000010020, "nucleus", "static", 0, 2, 1, 2);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4Deuteron, Deuteron)

G4ParticleDefinition* G4Triton::Definition() {
  // Triton half-life 12.32 y, mean life 17.77 y; no decay in the engine.
  static G4ParticleDefinition* d = Make("triton", 2808.92113298 * MeV, eplus, 1000010030,
                                        "nucleus", "static", 0, 3, 1, 3, false,
                                        17.77 * 365.25 * 86400.0 * s);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4Triton, Triton)

G4ParticleDefinition* G4He3::Definition() {
  static G4ParticleDefinition* d =
      Make("He3", 2808.39160743 * MeV, 2.0 * eplus, 1000020030, "nucleus", "static", 0, 3, 2, 3);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4He3, He3)

G4ParticleDefinition* G4Alpha::Definition() {
  static G4ParticleDefinition* d =
      Make("alpha", 3727.3794066 * MeV, 2.0 * eplus, 1000020040, "nucleus", "static", 0, 4, 2, 4);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4Alpha, Alpha)

G4ParticleDefinition* G4GenericIon::Definition() {
  // The stand-in that carries the processes of every ion made by G4IonTable.
  static G4ParticleDefinition* d =
      Make("GenericIon", proton_mass_c2, eplus, 0, "nucleus", "generic", 0, 1, 1, 1);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4GenericIon, GenericIon)

G4ParticleDefinition* G4Geantino::Definition() {
  static G4ParticleDefinition* d = Make("geantino", 0.0, 0.0, 0, "geantino", "", 0, 0, 0, 0);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4Geantino, Geantino)

G4ParticleDefinition* G4ChargedGeantino::Definition() {
  static G4ParticleDefinition* d =
      Make("chargedgeantino", 0.0, eplus, 0, "geantino", "", 0, 0, 0, 0);
  return d;
}
ORVEL_PARTICLE_ACCESSORS(G4ChargedGeantino, ChargedGeantino)
