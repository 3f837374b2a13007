// What a process's DoIt proposes: the track's status, energy left locally, a new true step length
// (multiple scattering) and secondaries. The stepping manager applies it to the step through the
// UpdateStepFor... methods and takes the secondaries.
#pragma once

#include <vector>

#include "G4Track.hh"
#include "G4TrackStatus.hh"
#include "G4Types.hh"

class G4Step;

class G4VParticleChange {
 public:
  G4VParticleChange();
  virtual ~G4VParticleChange();
  G4VParticleChange(const G4VParticleChange&) = delete;
  G4VParticleChange& operator=(const G4VParticleChange&) = delete;

  // Resets every proposal to "no change" for this track; every DoIt calls it first.
  virtual void Initialize(const G4Track& track);

  // Apply the proposals to the step. Along the step energy changes compose (each is taken
  // relative to the pre-step energy); a proposed direction or position replaces the post-step
  // one. After a step, every proposal is absolute.
  virtual G4Step* UpdateStepForAlongStep(G4Step* step);
  virtual G4Step* UpdateStepForPostStep(G4Step* step);
  virtual G4Step* UpdateStepForAtRest(G4Step* step);

  void ProposeTrackStatus(G4TrackStatus status) { fStatus = status; }
  G4TrackStatus GetTrackStatus() const { return fStatus; }
  void ProposeLocalEnergyDeposit(G4double energy) { fLocalEnergyDeposit = energy; }
  G4double GetLocalEnergyDeposit() const { return fLocalEnergyDeposit; }
  void ProposeNonIonizingEnergyDeposit(G4double energy) { fNonIonizingEnergyDeposit = energy; }
  G4double GetNonIonizingEnergyDeposit() const { return fNonIonizingEnergyDeposit; }
  void ProposeTrueStepLength(G4double length) { fTrueStepLength = length; }
  G4double GetTrueStepLength() const { return fTrueStepLength; }
  void ProposeWeight(G4double weight) { fWeight = weight; }
  G4double GetWeight() const { return fWeight; }

  // Secondaries. SetNumberOfSecondaries only reserves room; AddSecondary takes ownership.
  // A dynamic particle becomes a track at the position and time given, or by default at the
  // proposed (or current) position and time of the parent.
  void SetNumberOfSecondaries(G4int count);
  G4int GetNumberOfSecondaries() const { return static_cast<G4int>(fSecondaries.size()); }
  G4Track* GetSecondary(G4int index) const { return fSecondaries.at(index); }
  void AddSecondary(G4Track* track);
  void AddSecondary(G4DynamicParticle* particle, G4bool isGoodForTracking = false);
  void AddSecondary(G4DynamicParticle* particle, const G4ThreeVector& position,
                    G4bool isGoodForTracking = false);
  void AddSecondary(G4DynamicParticle* particle, G4double time, G4bool isGoodForTracking = false);
  // The stepping manager takes the secondaries; they are no longer the particle change's.
  void TakeSecondaries(G4TrackVector& into);
  void Clear();

 protected:
  // The part of Initialize every change needs: status, no deposit, no step length, weight, no
  // secondaries.
  void InitializeCommon(const G4Track& track) {
    fStatus = track.GetTrackStatus();
    fLocalEnergyDeposit = 0.0;
    fNonIonizingEnergyDeposit = 0.0;
    fTrueStepLength = -1.0;
    fWeight = track.GetWeight();
    if (!fSecondaries.empty()) Clear();
  }
  // Position and time given to secondaries made from a bare dynamic particle.
  virtual G4ThreeVector SecondaryPosition() const { return fParentPosition; }
  virtual G4double SecondaryTime() const { return fParentTime; }

  G4TrackStatus fStatus = fAlive;
  G4double fLocalEnergyDeposit = 0.0;
  G4double fNonIonizingEnergyDeposit = 0.0;
  G4double fTrueStepLength = -1.0;  // negative: unchanged
  G4double fWeight = 1.0;
  G4ThreeVector fParentPosition;
  G4double fParentTime = 0.0;
  G4TrackVector fSecondaries;
};
