// Condensed-history multiple scattering ("msc") shared by electrons, positrons and hadrons.
//
// Physics: the transport mean free path lambda1 of the screened Rutherford cross section with
// Moliere's screening angle (Moliere 1947; Z(Z+1) for the atomic electrons), integrated along
// the step with the particle's energy loss (unrestricted stopping from the loss models), so that
// <cos theta> = exp(-K) with K = integral ds / lambda1 (Goudsmit-Saunderson / Lewis 1950). The
// angle comes from a mixed scheme in the manner of Kawrakow and Bielajec (1998): collisions above
// a cut in w = 1 - cos theta (about eight per lambda1) are drawn one by one from the screened
// Rutherford tail up to the nuclear-size limit, the many below it are summed into one near-
// Gaussian soft deflection carrying their share of K. A step that fits inside the safety is a
// random hinge (straight for tau t, then along the new direction; <tau> set so that
// <z> = t (1 - exp(-K)) / K), which ties the depth reached to the angle. Other steps keep the
// mean path-length correction z = t (1 - exp(-K)) / K with a lateral displacement of a fixed
// fraction of sqrt(t^2 - z^2), along the deflection and never beyond the safety.
// Simplified: no spin (Mott) or nuclear form factor in the cross section (only a sharp cut at
// hbar / R_N); near a boundary the displacement is the mean, not correlated with the angle.
//
// The step passed to transportation is geometric; AlongStepDoIt turns the geometric length
// actually travelled back into the true path length (ProposeTrueStepLength).
#pragma once

#include <vector>

#include "G4ThreeVector.hh"
#include "Randomize.hh"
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
  // Screening a and largest w = 1 - cos theta of the screened Rutherford cross section
  // dsigma/dw = c / (w + 2a)^2 per atom; returns c [mm2].
  static G4double ScreeningPerAtom(G4int Z, G4double nucleons, G4double kineticEnergy,
                                   G4double mass, G4double charge, G4double& screening,
                                   G4double& wMax);

 protected:
  G4double GetMeanFreePath(const G4Track&, G4double, G4ForceCondition*) override;
  G4double GetContinuousStepLimit(const G4Track&, G4double, G4double, G4double&) override;

 private:
  struct Table {
    const G4Material* material = nullptr;
    std::vector<G4double> lambda1;  // [mm]
    std::vector<G4double> range;    // CSDA range from the grid's low end [mm]
    std::vector<G4double> kappa;    // integral dE / (lambda1 dE/dx) from the low end
    std::vector<G4double> screening;  // effective screening parameter a of the material
    std::vector<G4double> wMax;       // largest 1 - cos theta the nuclear size allows
  };
  G4double Interp(const std::vector<G4double>& v, G4double energy) const;
  G4double EnergyFromRange(const Table& t, G4double range) const;
  G4double K(const Table& t, G4double energy, G4double trueLength) const;
  const Table* Find(const G4Material* m) const;
  // Direction after a step of k transport lengths (mixed soft / hard collision scheme).
  G4ThreeVector SampleDirection(const Table& t, G4double energy, G4double k,
                                const G4ThreeVector& dir0, CLHEP::HepRandomEngine& rng) const;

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
  G4bool fHinge = false;         // this step is a random hinge inside the safety
  G4ThreeVector fHingeDir;       // its final direction
  G4ThreeVector fHingeShift;     // its displacement from the pre-step point [mm]
  const G4VPhysicalVolume* fLastVolume = nullptr;  // volume of the previous step
};
