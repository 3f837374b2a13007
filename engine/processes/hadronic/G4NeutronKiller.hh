// "nKiller": ends neutrons made by reactions once their global time passes a limit (10 us by
// default). A neutron slowing down in a heavy medium scatters hundreds of times for almost no
// dose, so FTFP_BERT stops following it there. The check is made at the start of a step: the
// neutron makes a step of no length there, deposits its kinetic energy on the spot (so every
// event still balances its energy) and is killed.
//
// A neutron the run fires itself (parent ID 0) is never cut: it is what the calculation follows,
// and a slow one would otherwise die in the vacuum before the target (at 1 eV, 200 mm take
// 14 us).
#pragma once

#include "G4Track.hh"
#include "G4VDiscreteProcess.hh"

class G4NeutronKiller : public G4VDiscreteProcess {
 public:
  explicit G4NeutronKiller(const G4String& name = "nKiller");
  G4VProcess* CloneForWorker() const override { return new G4NeutronKiller(*this); }

  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override {
    made.clear();
    return true;
  }

  // Neutrons made by reactions whose global time exceeds this [ns] are killed.
  void SetTimeLimit(G4double limit) { fTimeLimit = limit; }
  G4double GetTimeLimit() const { return fTimeLimit; }

  // Whether this track is to die at the start of its step.
  G4bool Kills(const G4Track& track) const {
    return track.GetGlobalTime() > fTimeLimit && track.GetParentID() != 0;
  }
  // Zero when the track is to die now, else no limit.
  G4double PostStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                G4ForceCondition* condition) override;
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;

  static constexpr G4double kDefaultTimeLimit = 1.e4;  // [ns] 10 us

 protected:
  G4double GetMeanFreePath(const G4Track&, G4double, G4ForceCondition*) override {
    return DBL_MAX;
  }

 private:
  G4NeutronKiller(const G4NeutronKiller& other) = default;

  G4double fTimeLimit = kDefaultTimeLimit;  // [ns]
};
