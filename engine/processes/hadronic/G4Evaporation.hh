// De-excitation of a hot nucleus: Weisskopf-Ewing evaporation of n, p, d, t, He3 and alpha, then
// gammas once no particle channel is open.
//
// Channel j opens when U_j = E* - S_j - V_j > 0 (S_j separation energy from the mass table, V_j the
// Coulomb barrier 1.44 MeV fm z Z_d / (1.5 fm (A_d^(1/3) + a_j^(1/3)))). Its width is the
// Weisskopf-Ewing integral with a Fermi-gas level density exp(2 sqrt(a U)), a = A/8 MeV^-1, and a
// geometric inverse cross section: Gamma_j ~ (2s+1) a_j R_j^2 (U_j / a) exp(2 sqrt(a U_j)). The
// kinetic energy above the barrier follows eps exp(-eps/T), T = sqrt(U_j/a), truncated at U_j.
// Gammas: energies from eps^2 exp(-eps/T) (a statistical E1 cascade), the last one taking the
// rest once less than 50 keV would be left; below 1 keV the excitation is deposited locally.
// Each emission is an exact two-body decay of the nucleus' four-momentum, so energy and momentum
// are conserved to rounding. Simplifications: no angular momentum, no discrete levels, no fission;
// light residuals without excited states still emit their excitation as a gamma.
#pragma once

#include <CLHEP/Random/RandomEngine.h>

#include "G4HadronicFinalState.hh"
#include "G4NuclearMassTable.hh"

class G4Evaporation {
 public:
  explicit G4Evaporation(const G4NuclearMassTable& masses) : fMasses(masses) {}

  // De-excites nucleus (Z, A) of four-momentum p4 (its invariant mass minus the ground-state mass
  // is the excitation). Appends the emitted particles to fs and sets the residual and the local
  // deposit there. Light residuals (n, p, d, t, He3, alpha) are emitted as products.
  // gammasOnly: radiative decay only (the capture channel, whose particle re-emission is part of
  // the elastic cross section).
  void BreakUp(G4int Z, G4int A, const CLHEP::HepLorentzVector& p4,
               CLHEP::HepRandomEngine& engine, G4HadronicFinalState& fs,
               G4bool gammasOnly = false) const;

 private:
  static constexpr G4int kChannelCount = 6;  // n, p, d, t, He3, alpha
  // What the particle channels of one nucleus need besides its excitation: a gamma cascade asks
  // for the same nucleus at every emission.
  struct Limits {
    G4int Z = -1, A = -1;
    G4NuclearMassTable masses;      // the masses these were computed with
    G4double groundMass = 0.;       // [MeV]
    G4bool valid[kChannelCount] = {};   // the daughter exists
    G4double separation[kChannelCount] = {};  // [MeV]
    G4double barrier[kChannelCount] = {};     // [MeV]
    G4double level[kChannelCount] = {};       // the daughter's level density parameter [1/MeV]
    G4double geometry[kChannelCount] = {};    // (2s + 1) a_j R_j^2 [fm^2]
  };
  const Limits& LimitsOf(G4int Z, G4int A) const;

  const G4NuclearMassTable& fMasses;
  mutable Limits fLimits;  // of the nucleus asked last
};
