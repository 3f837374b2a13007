// Common part of the nucleon hadronic processes: per-element cross sections from
// G4NucleonNucleusXS summed into a macroscopic cross section per material (tables on a log grid,
// built at initialisation for the geometry's materials), the choice of the target element, and
// the conversion of a model final state into secondaries and a local deposit.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <CLHEP/Random/RandomEngine.h>

#include "G4HadronicFinalState.hh"
#include "G4LogKineticEnergy.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4NuclearMassTable.hh"
#include "G4NucleonNucleusXS.hh"
#include "G4SharedTables.hh"
#include "G4ThreeVector.hh"
#include "G4VDiscreteProcess.hh"

class G4Element;
class G4Material;
class G4ParticleDefinition;

class G4HadronicProcess : public G4VDiscreteProcess {
 public:
  explicit G4HadronicProcess(const G4String& name);
  ~G4HadronicProcess() override = default;

  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override;
  void PreparePhysicsTable(const G4ParticleDefinition& particle) override;
  void BuildPhysicsTable(const G4ParticleDefinition& particle) override;
  G4bool CanBuildTablesConcurrently() const override { return true; }

  // Macroscopic cross section [1/mm] in the couple's material (from the table).
  G4double GetCrossSectionPerVolume(G4double kineticEnergy,
                                    const G4MaterialCutsCouple* couple) override;
  // The discrete helper's proposal with the look-up in line: every neutron step asks it once
  // per channel.
  G4double PostStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                G4ForceCondition* condition) final;
  // The same computed directly, usable without geometry, for this process' particle.
  G4double ComputeCrossSectionPerVolume(G4double kineticEnergy, const G4Material* material) const;
  // Material tables built so far (those of the geometry's couples, and of any couple queried).
  std::size_t GetNumberOfBuiltTables() const;
  // Cross section per atom [mm2] of this process for an element.
  G4double ElementCrossSection(G4double kineticEnergy, const G4Element* element) const;
  // The material's table on the grid: values [1/mm] and their logarithms, `points` long; null
  // values when there is none (built here if missing, unless this is a worker's copy).
  struct TableView {
    const G4double* sigma = nullptr;
    const G4double* logSigma = nullptr;
    G4int points = 0;
  };
  TableView GetTable(const G4Material* material);

  // The particle this instance serves (proton or neutron); set by PreparePhysicsTable.
  void SetParticle(const G4ParticleDefinition* particle);
  G4bool IsNeutron() const { return fIsNeutron; }

  // Energy range of the tables [MeV].
  static constexpr G4double kTableMin = 1.e-11;
  static constexpr G4double kTableMax = 1.e5;
  // The grid: points per decade from kTableMin (50 keep log-log interpolation within about 1%
  // of the direct sum for neutrons, worst at the kinks: the 14 MeV join of the low-energy model
  // and the evaluation, and the evaluation's own tabulated energies; 20 left up to 3%, C at
  // 15 MeV); ln kTableMin and points per unit of ln E.
  static constexpr G4int kBinsPerDecade = 50;
  static constexpr G4double kLogTableMin = -11. * 2.302585092994045684;
  static constexpr G4double kBinsPerLog = kBinsPerDecade / 2.302585092994045684;
  // Place of an energy on the grid: node index plus the fraction to the next.
  static G4double GridCoordinate(G4double kineticEnergy) {
    return (G4LogKineticEnergy(kineticEnergy) - kLogTableMin) * kBinsPerLog;
  }

 protected:
  G4double GetMeanFreePath(const G4Track& track, G4double previousStepSize,
                           G4ForceCondition* condition) final;
  // The process' own share of the element cross sections.
  virtual G4double SelectXS(const G4NucleonElementXS& xs) const = 0;

  const G4Element* SelectElement(G4double kineticEnergy, const G4Material* material) const;
  // Integer mass number used for the target nucleus of an element.
  static G4int TargetMassNumber(const G4Element* element);
  // Fills the particle change: products as secondaries rotated from the model's +z into
  // `direction`, the local deposit, the primary stopped and killed.
  void FillFinalState(const G4HadronicFinalState& fs, const G4ThreeVector& direction);
  const G4ParticleDefinition* ProductDefinition(G4int Z, G4int A) const;
  // Builds the material's table unless it exists.
  void FindOrBuildTable(const G4Material* material);

  G4NuclearMassTable fMasses;
  G4bool fIsNeutron = false;
  const G4ParticleDefinition* fParticle = nullptr;

 private:
  struct Tables {
    std::vector<std::vector<G4double>> sigma;     // [1/mm] per material index, on the log grid
    std::vector<std::vector<G4double>> logSigma;  // ln of sigma where positive, else 0
    // compounds: each element's part of sigma [1/mm], element by element at each grid point
    std::vector<std::vector<G4double>> elementShares;
    std::vector<const G4Material*> materials;     // the material each table was built for
    std::vector<G4double> tops;                   // [MeV] each table is exact up to here
  };
  G4bool HasTable(const G4Material* material) const;
  // The table answer for the material asked last, in line; anything else goes to
  // GetCrossSectionPerVolume.
  inline G4double LookUp(G4double kineticEnergy, const G4MaterialCutsCouple* couple);
  // The remembered material's table at this energy (on the grid), remembered as its last answer.
  inline G4double InterpolateLast(G4double kineticEnergy);
  G4SharedTables<Tables> fTables;
  // The table of the material asked last, and its last answer: a neutron keeps its energy
  // between interactions, so its next steps ask again for the same material and energy.
  struct Last {
    const G4Material* material = nullptr;
    const G4double* sigma = nullptr;     // that material's table, and its logarithms
    const G4double* logSigma = nullptr;
    G4int lastBin = 0;                   // the highest grid point an interpolation starts from
    G4double energy = -1.;               // [MeV]
    G4double value = 0.;                 // [1/mm]
  };
  Last fLast;
  mutable std::vector<G4double> fElementShares;  // [1/mm] per element, scratch of SelectElement
};

// exp(y) as the table interpolation needs it: y is a fraction of the log step between two grid
// points, small on every smooth stretch (a 1/v curve moves 0.046 per point). There the Taylor
// series to y^9 is within 3e-16 of exp(y) for |y| <= 1/8; beyond it (thresholds, the joins of
// the models) the library answers.
[[gnu::always_inline]] inline G4double G4HadronicExpOfFraction(G4double y) {
  if (!(std::abs(y) <= 0.125)) return std::exp(y);
  return 1. + y * (1. + y * (1. / 2. + y * (1. / 6. + y * (1. / 24. + y * (1. / 120. +
         y * (1. / 720. + y * (1. / 5040. + y * (1. / 40320. + y * (1. / 362880.)))))))));
}

// A table's value at grid point i plus the fraction f of the step to i + 1: log-log where both
// ends are positive (exact for the 1/v capture), else linear.
// In line always: every hadronic proposal makes one or more.
[[gnu::always_inline]] inline G4double G4HadronicTableValue(const G4double* sigma,
                                                           const G4double* logSigma, G4int i,
                                                           G4double f) {
  const G4double a = sigma[i], b = sigma[i + 1];
  return a > 0. && b > 0. ? a * G4HadronicExpOfFraction(f * (logSigma[i + 1] - logSigma[i]))
                          : a + f * (b - a);
}

inline G4double G4HadronicProcess::LookUp(G4double kineticEnergy,
                                          const G4MaterialCutsCouple* couple) {
  // within the grid (a NaN fails), in the remembered material, at a new energy
  if (couple == nullptr || couple->GetMaterial() != fLast.material || kineticEnergy == fLast.energy ||
      !(kineticEnergy >= kTableMin && kineticEnergy <= kTableMax)) {
    return GetCrossSectionPerVolume(kineticEnergy, couple);
  }
  return InterpolateLast(kineticEnergy);
}

inline G4double G4HadronicProcess::InterpolateLast(G4double kineticEnergy) {
  const G4double x = GridCoordinate(kineticEnergy);
  const G4int i = std::min(static_cast<G4int>(x), fLast.lastBin);
  const G4double sigma = G4HadronicTableValue(fLast.sigma, fLast.logSigma, i, x - i);
  fLast.energy = kineticEnergy;
  fLast.value = sigma;
  return sigma;
}
