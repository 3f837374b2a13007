// Condensed-history multiple scattering ("msc") shared by electrons, positrons and hadrons.
//
// Physics: the transport mean free path lambda1 of the screened Rutherford cross section with
// Moliere's screening angle (Moliere 1947; Z(Z+1) for the atomic electrons), integrated along
// the step with the particle's energy loss (unrestricted stopping from the loss models), so that
// <cos theta> = exp(-K) with K = integral ds / lambda1 (Goudsmit-Saunderson / Lewis 1950). The
// angle is drawn from a screened-Rutherford (Wentzel) distribution whose screening is chosen to
// give exactly that <cos theta>, which keeps a single-scattering tail. The path-length
// correction uses z = t (1 - exp(-K)) / K; the lateral displacement is sqrt(t^2 - z^2) times a
// fixed fraction, along the azimuth of the deflection, and never beyond the safety.
// Simplified: no spin (Mott) or nuclear-size factor in the cross section; the displacement is
// not sampled from its distribution.
//
// The step passed to transportation is geometric; AlongStepDoIt turns the geometric length
// actually travelled back into the true path length (ProposeTrueStepLength).
#pragma once

#include <vector>

#include "G4ThreeVector.hh"
#include "G4VContinuousDiscreteProcess.hh"

class G4Material;
class G4VPhysicalVolume;

class G4VMscProcess : public G4VContinuousDiscreteProcess {
 public:
  G4VMscProcess(const G4String& name, G4bool boundaryLimit);

  void BuildPhysicsTable(const G4ParticleDefinition& particle) override;
  G4double AlongStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                 G4double currentMinimumStep,
                                                 G4double& currentSafety,
                                                 G4GPILSelection* selection) override;
  G4VParticleChange* AlongStepDoIt(const G4Track& track, const G4Step& step) override;
  G4double PostStepGetPhysicalInteractionLength(const G4Track&, G4double,
                                                G4ForceCondition* condition) override;
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;
  void StartTracking(G4Track* track) override;

  // Transport mean free path [mm] in the material at this kinetic energy (tables built).
  G4double GetTransportMeanFreePath(const G4Material* material, G4double energy) const;
  // Mean geometric path length for a true path length t starting at energy E.
  G4double GeometricLength(const G4Material* material, G4double energy, G4double t) const;

  // Screened-Rutherford transport cross section per atom [mm2] (used to build the tables).
  // nucleons: mass number A of the element (sets the nuclear radius).
  static G4double TransportCrossSectionPerAtom(G4int Z, G4double nucleons,
                                               G4double kineticEnergy, G4double mass,
                                               G4double charge);

 protected:
  G4double GetMeanFreePath(const G4Track&, G4double, G4ForceCondition*) override;
  G4double GetContinuousStepLimit(const G4Track&, G4double, G4double, G4double&) override;

 private:
  struct Table {
    const G4Material* material = nullptr;
    std::vector<G4double> lambda1;  // [mm]
    std::vector<G4double> range;    // CSDA range from the grid's low end [mm]
    std::vector<G4double> kappa;    // integral dE / (lambda1 dE/dx) from the low end
  };
  G4double Interp(const std::vector<G4double>& v, G4double energy) const;
  G4double EnergyFromRange(const Table& t, G4double range) const;
  G4double K(const Table& t, G4double energy, G4double trueLength) const;
  const Table* Find(const G4Material* m) const;

  G4bool fBoundaryLimit;       // e-/e+: limit the step near volume boundaries
  G4double fFacRange = 0.04;   // fraction of max(range, lambda1) allowed near a boundary
  G4double fFacSafety = 0.6;   // fraction of the safety always allowed
  G4double fMass = 0.;         // [MeV]
  G4double fCharge = 0.;       // [e]
  G4double fLogEmin = 0.;
  G4double fInvDLog = 0.;
  std::vector<G4double> fEnergy;
  std::vector<Table> fTables;  // by material index

  // state of the current step
  const Table* fTable = nullptr;
  G4double fTrueLength = 0.;
  G4double fGeomLength = 0.;
  G4double fSafety = 0.;
  G4double fRangeInit = 0.;
  G4bool fFirstStep = true;
  const G4VPhysicalVolume* fLastVolume = nullptr;  // volume of the previous step
};
