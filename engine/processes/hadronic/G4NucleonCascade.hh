// Final states of nucleon-nucleus reactions: a simplified intranuclear cascade followed by
// evaporation (G4Evaporation), and radiative neutron capture.
//
// Cascade (after Serber 1947 and the Bertini / Metropolis Monte Carlo, much reduced): the nucleus
// is a uniform sphere, R = 1.16 A^(1/3) fm, of protons and neutrons each filling a Fermi sphere
// (p_F from its density). A nucleon inside moves on straight lines with its kinetic energy raised
// by the well depth V = E_F + S (S the separation energy from the mass table), and collides with
// nucleons sampled from the Fermi sea with the free cross sections of G4NucleonNucleon; the
// scattering is elastic, exp(-b|t|) with b = 6 GeV^-2 (near isotropic at low energy). A collision
// is Pauli-blocked unless both nucleons end above their Fermi momenta. A nucleon reaching the
// surface escapes if its energy exceeds V (plus the Coulomb barrier for protons) and leaves with
// T - V; otherwise it stays and heats the nucleus. The residual's four-momentum is what the
// escaping nucleons leave of the initial one, so its excitation follows from exact energy and
// momentum conservation; then it evaporates.
// Simplifications: no pion production or absorption (all nucleon-nucleon collisions elastic, so
// above ~400 MeV the energy goes to nucleons that in nature would make pions), no refraction,
// no pre-equilibrium stage, no cluster knock-out.
#pragma once

#include <CLHEP/Random/RandomEngine.h>

#include "G4Evaporation.hh"
#include "G4HadronicFinalState.hh"
#include "G4NuclearMassTable.hh"

class G4NucleonCascade {
 public:
  explicit G4NucleonCascade(const G4NuclearMassTable& masses) : fMasses(masses), fEvap(masses) {}

  // Nucleon (proton if projectileIsProton) of kinetic energy ekin [MeV] along +z on nucleus
  // (Z, A) at rest. False when no reaction could be formed (the projectile then goes on as it was).
  G4bool Inelastic(G4bool projectileIsProton, G4double ekin, G4int Z, G4int A,
                   CLHEP::HepRandomEngine& engine, G4HadronicFinalState& fs) const;

  // Neutron capture on (Z, A): compound (Z, A+1) de-excited by gammas only.
  G4bool Capture(G4double ekin, G4int Z, G4int A, CLHEP::HepRandomEngine& engine,
                 G4HadronicFinalState& fs) const;

  const G4NuclearMassTable& Masses() const { return fMasses; }

 private:
  G4bool RunCascade(G4bool projectileIsProton, G4double ekin, G4int Z, G4int A,
                    CLHEP::HepRandomEngine& engine, G4HadronicFinalState& fs) const;

  // What a cascade needs of its target nucleus alone, kept for the next cascade in it (a
  // reaction's attempts, and the next reaction in the same material, ask for the same nucleus).
  struct Nucleus {
    G4int Z = -1, A = -1;
    G4double radius = 0.;            // [fm]
    G4double density = 0.;           // [fm^-3] nucleons
    G4double pFp = 0., pFn = 0.;     // [MeV] Fermi momenta of the protons and the neutrons
    G4double eFp = 0., eFn = 0.;     // [MeV] total energies at them
    G4double wellP = 0., wellN = 0.; // [MeV] well depths: Fermi kinetic plus separation energy
  };
  const Nucleus& TargetNucleus(G4int Z, G4int A) const;

  const G4NuclearMassTable& fMasses;
  G4Evaporation fEvap;
  mutable Nucleus fNucleus;  // of the nucleus asked last
};
