// Common part of the charged-particle energy-loss processes (eIoni, eBrem, hIoni, ionIoni).
//
// Tables per material-cuts couple, built at initialisation on a log grid (1 keV .. 100 TeV, 20
// points per decade): restricted dE/dx, range and the macroscopic cross section for secondaries
// above the cut. A process that carries the continuous loss (the ionisation processes) sums into
// its dE/dx every loss of the particle below the cuts (for e-/e+ the radiative loss below the
// gamma cut too), so one range table serves the particle; eBrem is then only discrete.
//
// Along the step: mean loss from the range table, fluctuations from a gamma distribution with
// the Bohr variance (a skewed, Landau-like shape in thin layers that tends to the Gaussian in
// thick ones), tracking cut at the table's lowest energy. The continuous step limit is
// f R + finalRange (1 - f)(2 - finalRange / R), f = dRoverRange, as is standard (SetStepFunction:
// 0.2 and 1 mm for e-/e+, 0.2 and 0.1 mm for hadrons, 0.1 and 0.02 mm for ions).
#pragma once

#include <vector>

#include "G4EmChargedLoss.hh"
#include "G4EmLossMaterial.hh"
#include "G4ParticleChangeForLoss.hh"
#include "G4SharedTables.hh"
#include "G4VContinuousDiscreteProcess.hh"

class G4Material;
class G4MaterialCutsCouple;

class G4VEmChargedLossProcess : public G4VContinuousDiscreteProcess {
 public:
  G4VEmChargedLossProcess(const G4String& name, G4int subType, G4bool carriesLoss);

  void BuildPhysicsTable(const G4ParticleDefinition& particle) override;
  G4bool CanBuildTablesConcurrently() const override { return true; }
  void StartTracking(G4Track* track) override;
  // The helper base's proposal with the mean free path looked up in line (no further call).
  G4double PostStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                G4ForceCondition* condition) final;
  G4double AlongStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                 G4double currentMinimumStep,
                                                 G4double& currentSafety,
                                                 G4GPILSelection* selection) final;
  G4VParticleChange* AlongStepDoIt(const G4Track& track, const G4Step& step) final;
  // The same loss applied to the step at once (the stepping loop's way).
  void ApplyAlongStep(const G4Track& track, G4Step& step) final;
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;
  G4double GetCrossSectionPerVolume(G4double kineticEnergy,
                                    const G4MaterialCutsCouple* couple) override;

  // Table look-ups for a couple (index as in G4ProductionCutsTable) [MeV/mm, mm, 1/mm].
  G4double GetDEDX(G4double kineticEnergy, const G4MaterialCutsCouple* couple) const;
  G4double GetRange(G4double kineticEnergy, const G4MaterialCutsCouple* couple) const;
  G4double GetKineticEnergy(G4double range, const G4MaterialCutsCouple* couple) const;

  static constexpr G4double kTableLowEnergy = 1.e-3;   // [MeV]
  static constexpr G4double kTableHighEnergy = 1.e8;   // [MeV]
  static constexpr G4int kBinsPerDecade = 20;
  // Bin and fraction on the common grid of the energy last located on it (the step's, at which
  // the loss processes were asked), for another process on the same grid: false unless e is it.
  static G4bool LastGridPlace(G4double e, std::size_t& i, G4double& f);

  void SetStepFunction(G4double dRoverRange, G4double finalRange);

  // Loss fluctuation: a gamma variate of this shape and mean [MeV].
  static G4double SampleGamma(G4double shape, G4double mean);

 protected:
  G4double GetMeanFreePath(const G4Track& track, G4double previousStepSize,
                           G4ForceCondition* condition) override;
  G4double GetContinuousStepLimit(const G4Track& track, G4double previousStepSize,
                                  G4double currentMinimumStep, G4double& currentSafety) override;

  // The process's own discrete cross section above cuts [1/mm] and its final state.
  virtual G4double DiscreteCrossSection(const G4EmLossMaterial& mat, G4double T,
                                        const std::vector<G4double>& cuts) const = 0;
  virtual void SampleFinalState(const G4Track& track, const G4EmLossMaterial& mat,
                                const std::vector<G4double>& cuts) = 0;

  // Emits a secondary of kinetic energy tSec at polar angle acos(cosTheta) to the primary with a
  // random azimuth, and gives the primary the balance of energy and momentum.
  void EmitSecondary(const G4Track& track, const G4ParticleDefinition* secondary, G4double tSec,
                     G4double cosTheta);

  G4EmLossKind fKind = G4EmLossKind::kNone;
  G4double fMass = 0.;
  G4double fCharge = 0.;

 private:
  struct CoupleTable {
    G4EmLossMaterial material;
    std::vector<G4double> cuts;    // energy thresholds by G4ProductionCutsIndex [MeV]
    std::vector<G4double> dedx;    // restricted loss [MeV/mm]
    std::vector<G4double> range;   // [mm]
    std::vector<G4double> lambda;  // cross section above cuts [1/mm]
    G4bool built = false;
    G4bool vacuum = false;  // a vacuum (G4IsVacuum): material and cuts only, no tables
    G4double top = 0.;      // exact up to this energy (G4TableEnergyTop) [MeV]
    // 2 pi m c^2 r_e^2 z^2 n_e, the Bohr variance's factor before the cut and the path
    // [MeV^2/mm per MeV per mm]
    G4double bohrFactor = 0.;
  };
  const CoupleTable* Table(const G4MaterialCutsCouple* couple) const;
  // The mean free path [mm] of the track's couple and energy (DBL_MAX: none).
  G4double MeanFreePathIn(const G4Track& track) const;
  // Bin and fraction of e on the common grid (inside it); the last answer is kept, because one
  // step asks for range, dE/dx and cross sections of every process at the same energy.
  static void Locate(G4double e, std::size_t& i, G4double& f);
  G4double Interpolate(const std::vector<G4double>& v, G4double e) const;
  // Residual range below which the continuous limit takes the particle to its end in one step.
  G4double FinalRange() const;
  // Below the tables' low end a particle is stopped where it is only if its residual range is
  // that short; in a near-vacuum it flies on (its energy would otherwise land in the vacuum).
  G4bool StopsIn(const CoupleTable& t, G4double e) const;
  // A positron stopped waits for its annihilation at rest; anything else ends.
  G4TrackStatus StoppedStatus() const
  {
    return fKind == G4EmLossKind::kPositron ? fStopButAlive : fStopAndKill;
  }
  // The public look-ups in the couple's table once it is found [MeV/mm, mm, MeV].
  G4double DEDXIn(const CoupleTable& t, G4double e) const;
  G4double RangeIn(const CoupleTable& t, G4double e) const;
  G4double EnergyIn(const CoupleTable& t, G4double range) const;
  G4double RestrictedLoss(const G4EmLossMaterial& mat, G4double T,
                          const std::vector<G4double>& cuts) const;
  // The continuous step limit at the track's energy (DBL_MAX: none); keeps the range found.
  G4double ContinuousLimit(const G4Track& track);
  // The step's continuous loss: the kinetic energy left [MeV], the energy deposited [MeV] and
  // whether the particle stops. False (nothing changes) where the couple has no tables.
  G4bool AlongStepLoss(const G4Track& track, const G4Step& step, G4double& left,
                       G4double& deposit, G4bool& stopped);

  // The along-step change: energy, deposit and status only. A copy of the process (a worker's)
  // gets a fresh one.
  struct AlongChange {
    AlongChange() = default;
    AlongChange(const AlongChange&) {}
    AlongChange& operator=(const AlongChange&) = delete;
    G4ParticleChangeForLoss change;
  };
  // The residual range the step's proposal found at the pre-step energy, for the along-step
  // action of the same step (the same table and energy give the same value).
  struct RangeAt {
    const CoupleTable* table = nullptr;
    G4double energy = -1.;  // [MeV]
    G4double range = 0.;    // [mm]
  };

  // The couple looked up last and its table (null: none): a step asks for it four times. A
  // copy of the process starts without one.
  struct CoupleAt {
    CoupleAt() = default;
    CoupleAt(const CoupleAt&) {}
    CoupleAt& operator=(const CoupleAt&) = delete;
    const G4MaterialCutsCouple* couple = nullptr;
    const CoupleTable* table = nullptr;
  };

  G4bool fCarriesLoss;
  AlongChange fAlong;
  RangeAt fRangeAt;
  mutable CoupleAt fCoupleAt;
  G4double fDRoverRange = 0.2;
  G4double fFinalRange = 1.;  // [mm]
  std::vector<G4double> fEnergies;
  G4SharedTables<std::vector<CoupleTable>> fTables;  // by couple index
};
