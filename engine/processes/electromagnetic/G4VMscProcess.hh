// Condensed-history multiple scattering ("msc") shared by electrons, positrons and hadrons.
//
// Physics: the transport mean free path lambda1 of the screened Rutherford cross section with
// Moliere's screening angle (Moliere 1947; Z(Z+1) for the atomic electrons), integrated along
// the step with the particle's energy loss (unrestricted stopping from the loss models), so that
// <cos theta> = exp(-K) with K = integral ds / lambda1 (Goudsmit-Saunderson / Lewis 1950). The
// angle comes from a mixed scheme in the manner of Kawrakow and Bielajec (1998): collisions above
// a cut in w = 1 - cos theta (about eight per lambda1) are drawn one by one from the screened
// Rutherford tail up to the nuclear-size limit, the many below it are summed into one near-
// Gaussian soft deflection carrying their share of K (a long step keeps about eight hard ones
// and raises the cut). The step is symmetric about its first direction, so the collisions
// compose only the polar angle to it (spherical law of cosines) and the direction turns once, by
// a uniform azimuth about it. The mean depth of a true path t is Lewis's (1950)
// <z> = integral_0^t exp(-K(s)) ds, with K(s) growing faster toward the end as lambda1 falls with
// the energy (a long step goes deeper than t (1 - exp(-K)) / K, the value for lambda1 held): a
// cubic K(s) with both end slopes for a step of up to a few lambda1, the tabulated depth to rest
// beyond. A step that fits inside the safety is a random hinge (straight for tau t, then along
// the new direction; <tau> set so that its <z> is that depth), which ties the depth reached to
// the angle. Near a boundary an e-/e+ step is either such a hinge (at most half a transport
// length; deeper than half the range, a tenth of the range if that is longer) or short, a few
// percent of lambda1 and of the range: the first step after entering a volume has no safety,
// and the mean path-length correction with a lateral displacement of a fixed fraction of
// sqrt(t^2 - z^2) (along the deflection, never beyond the safety) is right only while K is
// small.
// For electrons and positrons the hard collisions follow the screened Rutherford cross section
// times the Mott ratio R of a point nucleus (exact Dirac partial waves), and lambda1 carries it;
// the soft part keeps R = 1. Simplified: R at the energy node below (not interpolated in energy
// while sampling), and no nuclear form factor (only a sharp cut at hbar / R_N, or for heavy
// particles of eta = z Z alpha / beta above about 1 at the classical orbit's closest approach R_N).
//
// The step passed to transportation is geometric; AlongStepDoIt turns the geometric length
// actually travelled back into the true path length (ProposeTrueStepLength).
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "G4ExpOfSmall.hh"
#include "G4FastExp.hh"
#include "G4SharedTables.hh"
#include "G4ThreeVector.hh"
#include "G4VContinuousDiscreteProcess.hh"
#include "Randomize.hh"

class G4Material;
class G4VPhysicalVolume;

class G4VMscProcess : public G4VContinuousDiscreteProcess {
 public:
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override {
    made.clear();
    return true;
  }
  G4VMscProcess(const G4String& name, G4bool boundaryLimit);

  // Energy span of the tables [MeV]: 1 keV to 100 TeV.
  static constexpr G4double kTableLowEnergy = 1.e-3;
  static constexpr G4double kTableHighEnergy = 1.e8;

  void BuildPhysicsTable(const G4ParticleDefinition& particle) override;
  G4bool CanBuildTablesConcurrently() const override { return true; }
  G4double AlongStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                 G4double currentMinimumStep,
                                                 G4double& currentSafety,
                                                 G4GPILSelection* selection) override;
  G4VParticleChange* AlongStepDoIt(const G4Track& track, const G4Step& step) override;
  // what AlongStepDoIt's change would do to the step, applied to it at once
  void ApplyAlongStep(const G4Track& track, G4Step& step) override;
  G4double PostStepGetPhysicalInteractionLength(const G4Track&, G4double,
                                                G4ForceCondition* condition) override;
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;

  // Transport mean free path [mm] in the material at this kinetic energy (after
  // BuildPhysicsTable; a material without a table gets one).
  G4double GetTransportMeanFreePath(const G4Material* material, G4double energy);
  // The step model on its own, from the tables tracking uses (built here if need be), for
  // checks: transport lengths K and Lewis mean depth <z> [mm] of a true path t [mm] started at
  // this kinetic energy, and one random hinge over that path (displacement, final direction).
  G4double GetTransportLengths(const G4Material* material, G4double energy, G4double trueLength);
  G4double GetMeanDepth(const G4Material* material, G4double energy, G4double trueLength);
  void SampleHinge(const G4Material* material, G4double energy, G4double trueLength,
                   const G4ThreeVector& dir0, CLHEP::HepRandomEngine& rng, G4ThreeVector& shift,
                   G4ThreeVector& dir1);
  // cos theta of the soft part of a step whose soft collisions have mean w = 1 - cos theta m
  static G4double SampleSoftCosine(G4double m, CLHEP::HepRandomEngine& rng);
  // Material tables built so far (those of the geometry's couples, and of any material queried).
  std::size_t GetNumberOfBuiltTables() const;

  // Screening a and largest w = 1 - cos theta of the screened Rutherford cross section
  // dsigma/dw = c / (w + 2a)^2 per atom; returns c [mm2]. nucleons: mass number A of the
  // element (sets the nuclear radius).
  static G4double ScreeningPerAtom(G4int Z, G4double nucleons, G4double kineticEnergy,
                                   G4double mass, G4double charge, G4double& screening,
                                   G4double& wMax);

 protected:
  G4double GetMeanFreePath(const G4Track&, G4double, G4ForceCondition*) override;
  G4double GetContinuousStepLimit(const G4Track&, G4double, G4double, G4double&) override;

 private:
  // Per material, on the shared log energy grid. Quantities that vary as powers of the energy
  // are kept as logarithms with the slope to the next node, so a lookup is one exp; the
  // sampling constants of the angular distribution are smooth and interpolated linearly. What a
  // step reads at one node sits together (one or two cache lines), each with its change to the
  // next node.
  struct alignas(64) StepNode {
    G4double range, dLnRange;      // CSDA range from the grid's low end [mm], ln step to the next
    G4double kappa, dLnKappa;      // integral dE / (lambda1 dE/dx) from the low end, ln step
    G4double lambda1, dLnLambda1;  // transport mean free path [mm], ln step
    G4double depth, dLnDepth;      // mean depth reached to rest [mm], ln step
  };
  struct alignas(64) AngleNode {
    G4double a2, dA2;                // twice the effective screening parameter
    G4double invWmax, dInvWmax;      // 1 / (wMax + 2a), wMax the nuclear-size limit of w
    G4double hard, dHard;            // 1/(wc + 2a) - 1/(wMax + 2a): hard part of sigma / c
    G4double hardRate, dHardRate;    // hard collisions per transport length
    G4double softShare, dSoftShare;  // share of the first moment carried by soft collisions
    G4double moment, dMoment;        // first moment of w per c: sigma1 / c (with the Mott ratio)
    G4double mottMax;                // largest R at the node (1 without the ratio)
    // e-/e+: the candidates below mottSplitW are drawn under the bound mottLow on R (most fall
    // there, where R is near 1), those above it under mottMax: fewer rejections
    G4double mottSplitW, mottLow;
  };
  struct Table {
    const G4Material* material = nullptr;
    G4double top = 0.;                 // exact up to this energy (G4TableEnergyTop) [MeV]
    std::vector<G4double> range;       // CSDA range from the grid's low end [mm]
    std::vector<G4double> lnRange;     // ln(range / mm) and the inverse of its step to the next
    std::vector<G4double> invDLnRange;
    std::vector<StepNode> step;
    std::vector<AngleNode> angle;
    std::vector<G4double> mottShape;   // e-/e+: R at s = j / kPoints, j = 0..kPoints, per node
    std::vector<G4double> mottExcess;  // e-/e+: the moment R adds below s_j, per node
  };
  // Place of an energy on the grid: node and fraction to the next.
  struct Loc {
    std::size_t i = 0;
    G4double f = 0.;
  };
  Loc Locate(G4double energy) const;
  // v at the node times e^(f dLnV): within one grid step the exponent is small, its series
  // short (dLnV is at most about 0.2, the range's at the lowest energies)
  static G4double LogLog(G4double v, G4double dLnV, G4double f) {
    const G4double y = f * dLnV;
    return v * (std::abs(y) <= 0.125 ? G4ExpOfSmall(y) : G4FastExp(y));
  }
  static G4double Lin(G4double v, G4double dV, G4double f) { return v + f * dV; }
  static G4double Lambda1(const Table& t, Loc l) {
    const StepNode& n = t.step[l.i];
    return LogLog(n.lambda1, n.dLnLambda1, l.f);
  }
  static G4double Range(const Table& t, Loc l) {
    const StepNode& n = t.step[l.i];
    return LogLog(n.range, n.dLnRange, l.f);
  }
  static G4double Kappa(const Table& t, Loc l) {
    const StepNode& n = t.step[l.i];
    return LogLog(n.kappa, n.dLnKappa, l.f);
  }
  static G4double DepthToRest(const Table& t, Loc l) {
    const StepNode& n = t.step[l.i];
    return LogLog(n.depth, n.dLnDepth, l.f);
  }
  static constexpr std::size_t kNoLoc = static_cast<std::size_t>(-1);
  // Transport lengths K over a true path t from the place l (range r, kappa kE there); endLoc,
  // if given, gets the end energy's place (i = kNoLoc where K came from the local lambda1).
  G4double K(const Table& t, Loc l, G4double r, G4double kE, G4double trueLength,
             Loc* endLoc = nullptr) const;
  // the same, in line in the step's depth (the call and return were a sixth of K's work)
  G4double KInLine(const Table& t, Loc l, G4double r, G4double kE, G4double trueLength,
                   Loc* endLoc) const;
  // Mean depth <z> [mm] reached over a true path t from the place l, with lambda1 falling along
  // it (lambda1 at the start given); k gets the path's transport lengths.
  G4double Depth(const Table& t, Loc l, G4double r, G4double kE, G4double lambda1,
                 G4double trueLength, G4double& k) const;
  // The along-step action: the true length of the step and its post-step direction and
  // position, where they change.
  struct AlongMove {
    G4double trueLength = -1.;  // [mm], below 0 where it is not set
    G4bool hasDirection = false;
    G4bool hasPosition = false;
    G4ThreeVector direction;
    G4ThreeVector position;
  };
  void MoveAlongStep(const G4Track& track, const G4Step& step, AlongMove& move) const;
  const Table* Find(const G4Material* m) const;
  // Builds the material's table unless it exists (after BuildPhysicsTable set the particle).
  void FindOrBuildTable(const G4Material* m);
  // One random hinge over a true path t of k transport lengths and mean depth `depth` from
  // the place l: its displacement and final direction.
  void Hinge(const Table& tab, Loc l, G4double k, G4double t, G4double depth,
             const G4ThreeVector& dir0, CLHEP::HepRandomEngine& rng, G4ThreeVector& shift,
             G4ThreeVector& dir1) const;
  // Direction after a step of k transport lengths (mixed soft / hard collision scheme).
  G4ThreeVector SampleDirection(const Table& t, Loc l, G4double k, const G4ThreeVector& dir0,
                                CLHEP::HepRandomEngine& rng) const;
  // The same, drawing from an engine of a known type (a worker's stream engine: no virtual
  // call per uniform, its state kept in registers through the collisions).
  template <class Engine>
  G4ThreeVector SampleDirectionWith(const Table& t, Loc l, G4double k, const G4ThreeVector& dir0,
                                    Engine& rng) const;
  template <class Engine>
  void HingeWith(const Table& tab, Loc l, G4double k, G4double t, G4double depth,
                 const G4ThreeVector& dir0, Engine& rng, G4ThreeVector& shift,
                 G4ThreeVector& dir1) const;

  G4bool fBoundaryLimit;        // e-/e+: limit the step near volume boundaries
  const G4ParticleDefinition* fParticle = nullptr;  // the tables' particle
  G4double fMass = 0.;          // [MeV]
  G4double fCharge = 0.;        // [e]
  G4double fLogEmin = 0.;
  G4double fInvDLog = 0.;
  std::vector<G4double> fEnergy;
  G4int fLastNode = 0;          // the last node a place starts from: fEnergy.size() - 2
  G4SharedTables<std::vector<Table>> fTables;  // by material index

  // state of the current step
  const Table* fTable = nullptr;
  Loc fLoc;                      // pre-step energy on the grid
  G4double fRange = 0.;          // [mm] at the pre-step energy
  G4double fKappa = 0.;          // kappa at the pre-step energy
  G4double fLambda1 = 0.;        // [mm] at the pre-step energy
  G4double fK = 0.;              // transport lengths of the proposed true length
  G4double fTrueLength = 0.;
  G4double fGeomLength = 0.;
  G4bool fHinge = false;         // this step is a random hinge inside the safety
  G4ThreeVector fHingeDir;       // its final direction
  G4ThreeVector fHingeShift;     // its displacement from the pre-step point [mm]
};
