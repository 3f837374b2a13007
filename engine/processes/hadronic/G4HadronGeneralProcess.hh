// A nucleon's hadronic channels proposed as one ("nGeneral" for the neutron's elastic, inelastic
// and capture channels, "pGeneral" for the proton's elastic and inelastic). Competing exponential
// distances are one exponential of the summed rate, so a step asks one table of the sum (per
// material, on the channels' grid, added up from the channels' own tables) and draws one number
// of interaction lengths; at the interaction a channel is picked with probability
// sigma_i / sigma_total at the same energy (each channel's share interpolated on the grid, held
// to the channels' own tables within kSumTolerance) and acts. A neutron slowing down makes
// hundreds of steps and a proton tens, each of which would otherwise ask every channel's table.
//
// The channels stay in the particle's process list in no part of a step: they build their tables
// and answer the cross-section queries as before. The step's process is the channel that acted.
// A worker's copy uses the channels of its own process manager (found by name at the start of a
// track), never the master's.
//
// A time cut (nKiller, G4NeutronGeneralProcess::SetTimeCut), when it is given, is asked in this
// process' proposal rather than as a step process of its own: it then stays in the list in no
// part of a step like the channels, a late track's step is proposed with no length and handed to
// it, and it is named as the step's process.
#pragma once

#include <array>
#include <initializer_list>
#include <vector>

#include "G4HadronicProcess.hh"
#include "G4SharedTables.hh"
#include "G4VDiscreteProcess.hh"

class G4Material;
class G4MaterialCutsCouple;
class G4NeutronKiller;

class G4HadronGeneralProcess : public G4VDiscreteProcess {
 public:
  static constexpr G4int kMaxChannels = 3;
  // The summed table, and each channel's share of it interpolated linearly, answer where they
  // follow the channels' own interpolations to this (relative, for each channel); between grid
  // points that is the curvature of the interpolations.
  static constexpr G4double kSumTolerance = 1e-4;

  // Two or three channels of one particle (the processes' own, set by their SetParticle or
  // PreparePhysicsTable before this process is asked anything).
  G4HadronGeneralProcess(std::initializer_list<G4HadronicProcess*> channels,
                         const G4ParticleDefinition* particle, const G4String& name);
  G4VProcess* CloneForWorker() const override { return new G4HadronGeneralProcess(*this); }

  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override;
  // The summed tables of the geometry's materials, from the channels' (built before: this
  // process' tables are not built concurrently).
  void BuildPhysicsTable(const G4ParticleDefinition& particle) override;
  void StartTracking(G4Track* track) override;

  // The summed macroscopic cross section [1/mm].
  G4double GetCrossSectionPerVolume(G4double kineticEnergy,
                                    const G4MaterialCutsCouple* couple) override;
  G4double PostStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                G4ForceCondition* condition) final;
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;

  G4int GetNumberOfChannels() const { return fNumChannels; }
  G4HadronicProcess* GetChannel(G4int k) const { return fChannels[static_cast<std::size_t>(k)]; }
  // The channel an interaction at this energy and couple picks for a uniform u in [0, 1): by
  // their cross sections at that energy, never one with none; -1 when no channel has any.
  G4int SelectChannel(G4double kineticEnergy, const G4MaterialCutsCouple* couple, G4double u);

 protected:
  G4double GetMeanFreePath(const G4Track& track, G4double previousStepSize,
                           G4ForceCondition* condition) final;
  // A worker's copy reads the master's tables and finds its channels at its first track.
  G4HadronGeneralProcess(const G4HadronGeneralProcess& other);

  G4NeutronKiller* fKiller = nullptr;  // the time cut (null: none), of fChannelsOf's list

 private:
  // Per material: the sum [1/mm] and the channels on the grid (0 the sum, 1 + k channel k),
  // each with its logarithms.
  struct MaterialTable {
    std::array<std::vector<G4double>, kMaxChannels + 1> sigma, logSigma;
    // each channel's part of the sum at the grid points: the pick interpolates these
    std::array<std::vector<G4double>, kMaxChannels> share;
    // Intervals where the sum or a channel's part of it strays from the channels' own
    // interpolations by more than kSumTolerance (thresholds, kinks of one channel): there the
    // look-up adds up the channels and the pick weighs them.
    std::vector<char> bySum;
    G4double top = 0.;  // [MeV] the channels' tables it was made from are exact up to here
  };
  struct Tables {
    std::vector<MaterialTable> byIndex;             // by material index
    std::vector<const G4Material*> materials;       // the material each was built for
  };
  const MaterialTable* FindTable(const G4Material* material);
  void BuildTable(const G4Material* material);
  // The sum at this energy; remembers the grid position for the pick.
  G4double LookUp(G4double kineticEnergy, const G4MaterialCutsCouple* couple);
  // The channels' cross sections [1/mm] at the energy last looked up or at this one.
  void ChannelCrossSections(G4double kineticEnergy, const G4MaterialCutsCouple* couple,
                            G4double* sigma);
  // The weights the pick compares: the interpolated shares in an interval where they hold,
  // else the channels' cross sections.
  void ChannelWeights(G4double kineticEnergy, const G4MaterialCutsCouple* couple,
                      G4double* weight);
  // The same at the energy and material of the last look-up (the step's interaction: a neutron
  // keeps its energy and material along its step, and a proton's post-step energy is the one its
  // next step looks up).
  void WeightsAtLast(G4double* weight) const;
  // The channel the uniform u picks by these weights, -1 when none has any.
  static G4int Pick(const G4double* weight, G4double u);
  // The channels' cross sections added in their order (a channel not there adds a zero).
  static G4double Sum(const G4double* sigma) { return sigma[0] + sigma[1] + sigma[2]; }
  static_assert(kMaxChannels == 3, "Sum adds three channels");

  std::array<G4HadronicProcess*, kMaxChannels> fChannels{};
  G4int fNumChannels = 0;
  const G4ParticleDefinition* fParticle = nullptr;
  const G4ProcessManager* fChannelsOf = nullptr;  // the manager whose channels fChannels are
  G4bool fKilling = false;                        // this step's proposal was the time cut's
  G4SharedTables<Tables> fTables;
  // The material asked last and the last look-up on its table (a neutron keeps its energy
  // between interactions).
  struct Last {
    const G4Material* material = nullptr;
    const MaterialTable* table = nullptr;
    G4int lastBin = 0;      // the highest grid point an interpolation starts from
    G4double energy = -1.;  // [MeV]; only energies on the grid are remembered
    G4double value = 0.;    // [1/mm]
    G4int i = 0;            // grid point and fraction of that energy
    G4double f = 0.;
  };
  Last fLast;
};
