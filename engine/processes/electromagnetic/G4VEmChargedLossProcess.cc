#include "G4VEmChargedLossProcess.hh"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "G4DynamicParticle.hh"
#include "G4EmStoppingModels.hh"
#include "G4ExpOfSmall.hh"
#include "G4FiniteGuard.hh"
#include "G4GammaSamplers.hh"
#include "G4LogKineticEnergy.hh"
#include "G4Material.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4ParticleDefinition.hh"
#include "G4PhysicalConstants.hh"
#include "G4ProductionCuts.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Step.hh"
#include "G4StepPoint.hh"
#include "G4SystemOfUnits.hh"
#include "G4TableEnergyTop.hh"
#include "G4Track.hh"
#include "G4VacuumMaterial.hh"
#include "Randomize.hh"

namespace {
// Every energy-loss process uses the same grid, so one remembered point serves them all.
struct GridPoint {
  G4double energy = -1.;  // [MeV]
  std::size_t bin = 0;
  G4double fraction = 0.;
};
thread_local GridPoint gLastPoint;

constexpr G4double kLn10 = 2.302585092994045684;
const G4double kLogLowEnergy = std::log(G4VEmChargedLossProcess::kTableLowEnergy);
// Grid points per unit of ln E, and the ln E step between neighbours.
constexpr G4double kBinsPerLog = G4VEmChargedLossProcess::kBinsPerDecade / kLn10;
constexpr G4double kLogStep = kLn10 / G4VEmChargedLossProcess::kBinsPerDecade;

}  // namespace

G4VEmChargedLossProcess::G4VEmChargedLossProcess(const G4String& name, G4int subType,
                                                 G4bool carriesLoss)
    : G4VContinuousDiscreteProcess(name, fElectromagnetic), fCarriesLoss(carriesLoss)
{
  SetProcessSubType(subType);
  pParticleChange = &aParticleChange;
  // A process whose loss is in the ionisation's has nothing to do along the step: it stays out
  // of the along-step lists, so the stepping loop does not ask it twice a step for nothing.
  enableAlongStepDoIt = carriesLoss;
  fAppliesAlongStepDirectly = carriesLoss;
  const G4double decades = std::log10(kTableHighEnergy / kTableLowEnergy);
  const G4int nBins = G4int(std::lround(decades * kBinsPerDecade));
  for (G4int i = 0; i <= nBins; ++i)
    fEnergies.push_back(kTableLowEnergy * std::pow(10., G4double(i) / kBinsPerDecade));
}

void G4VEmChargedLossProcess::SetStepFunction(G4double dRoverRange, G4double finalRange)
{
  fDRoverRange = std::clamp(dRoverRange, 0.01, 1.);
  fFinalRange = std::max(finalRange, 1.e-6 * CLHEP::mm);
}

G4double G4VEmChargedLossProcess::RestrictedLoss(const G4EmLossMaterial& mat, G4double T,
                                                 const std::vector<G4double>& cuts) const
{
  const G4double eCut = cuts[idxG4ElectronCut];
  G4double loss = G4EmChargedLoss::ElectronicDEDX(fKind, mat, T, fMass, fCharge, eCut);
  loss += G4EmChargedLoss::RadiativeDEDX(fKind, mat, T, cuts[idxG4GammaCut]);
  return loss;
}

void G4VEmChargedLossProcess::StartTracking(G4Track* track)
{
  G4VContinuousDiscreteProcess::StartTracking(track);
  fRangeAt = RangeAt();
}

void G4VEmChargedLossProcess::BuildPhysicsTable(const G4ParticleDefinition& particle)
{
  fRangeAt = RangeAt();
  fCoupleAt.couple = nullptr;
  fCoupleAt.table = nullptr;
  fKind = G4EmChargedLoss::Classify(particle);
  fMass = particle.GetPDGMass();
  fCharge = particle.GetPDGCharge() / CLHEP::eplus;
  G4ProductionCutsTable* cutsTable = G4ProductionCutsTable::GetProductionCutsTable();
  const std::size_t n = cutsTable->GetTableSize();
  std::vector<CoupleTable>& tables = fTables.Build();
  tables.resize(std::max(n, tables.size()));
  // the nodes the run can reach; those above hold the last of them
  const G4double top = G4TableEnergyTop::Get();
  const std::size_t exact =
      G4TableEnergyTop::Nodes(fEnergies.size(), [this](std::size_t i) { return fEnergies[i]; });
  for (std::size_t c = 0; c < n; ++c) {
    const G4MaterialCutsCouple* couple = cutsTable->GetMaterialCutsCouple(G4int(c));
    if (couple == nullptr || couple->GetMaterial() == nullptr) continue;
    std::vector<G4double> cuts(4);
    for (std::size_t k = 0; k < 4; ++k) cuts[k] = cutsTable->GetEnergyCut(couple, k);
    CoupleTable& t = tables[c];
    if ((t.vacuum || (t.built && t.top >= top)) && !couple->IsRecalcNeeded() && t.cuts == cuts)
      continue;
    if (G4IsVacuum(*couple->GetMaterial())) {
      // no tables: particles cross it unchanged; the models still answer a query about it
      t = CoupleTable();
      t.material = G4EmMakeLossMaterial(*couple->GetMaterial());
      t.cuts = cuts;
      t.vacuum = true;
      continue;
    }
    t.vacuum = false;
    t.top = top;
    t.material = G4EmMakeLossMaterial(*couple->GetMaterial());
    t.bohrFactor = CLHEP::twopi_mc2_rcl2 * fCharge * fCharge * t.material.electronDensity;
    t.cuts = cuts;
    t.dedx.assign(fEnergies.size(), 0.);
    t.lambda.assign(fEnergies.size(), 0.);
    t.range.assign(fEnergies.size(), 0.);
    for (std::size_t i = 0; i < fEnergies.size(); ++i) {
      if (i >= exact) {
        t.dedx[i] = t.dedx[i - 1];
        t.lambda[i] = t.lambda[i - 1];
        continue;
      }
      if (fCarriesLoss) t.dedx[i] = RestrictedLoss(t.material, fEnergies[i], cuts);
      t.lambda[i] = DiscreteCrossSection(t.material, fEnergies[i], cuts);
    }
    if (fCarriesLoss) {
      // Below the grid the loss goes as sqrt(E), so R(E0) = 2 E0 / S(E0); between points the
      // loss is a power of E, integrated exactly.
      t.range[0] = 2. * fEnergies[0] / t.dedx[0];
      for (std::size_t i = 1; i < fEnergies.size(); ++i) {
        const G4double e1 = fEnergies[i - 1], e2 = fEnergies[i];
        const G4double s1 = t.dedx[i - 1], s2 = t.dedx[i];
        const G4double a = std::log(s2 / s1) / std::log(e2 / e1);
        const G4double r = e2 / e1;
        const G4double piece = std::abs(1. - a) < 1.e-6
                                   ? e1 / s1 * std::log(r)
                                   : e1 / s1 * (std::pow(r, 1. - a) - 1.) / (1. - a);
        t.range[i] = t.range[i - 1] + piece;
      }
    }
    t.built = true;
  }
}

const G4VEmChargedLossProcess::CoupleTable* G4VEmChargedLossProcess::Table(
    const G4MaterialCutsCouple* couple) const
{
  if (couple == fCoupleAt.couple) return fCoupleAt.table;
  const CoupleTable* table = nullptr;
  if (couple != nullptr) {
    const std::size_t i = std::size_t(couple->GetIndex());
    if (i < fTables->size() && (*fTables)[i].built) table = &(*fTables)[i];
  }
  fCoupleAt.couple = couple;
  fCoupleAt.table = table;
  return table;
}

G4bool G4VEmChargedLossProcess::LastGridPlace(G4double e, std::size_t& i, G4double& f)
{
  const GridPoint& last = gLastPoint;
  if (e != last.energy) return false;
  i = last.bin;
  f = last.fraction;
  return true;
}

void G4VEmChargedLossProcess::Locate(G4double e, std::size_t& i, G4double& f)
{
  GridPoint& last = gLastPoint;
  if (e != last.energy) {
    constexpr std::size_t lastBin =
        std::size_t(kBinsPerDecade) * 11 - 1;  // 11 decades from kTableLowEnergy
    static_assert(kTableHighEnergy / kTableLowEnergy == 1.e11, "grid span changed");
    const G4double x = (G4LogKineticEnergy(e) - kLogLowEnergy) * kBinsPerLog;
    last.bin = std::min(std::size_t(x), lastBin);
    last.fraction = x - G4double(last.bin);
    last.energy = e;
  }
  i = last.bin;
  f = last.fraction;
}

G4double G4VEmChargedLossProcess::Interpolate(const std::vector<G4double>& v, G4double e) const
{
  // the step's energy, located already (only an energy inside the grid is)
  const GridPoint& last = gLastPoint;
  if (e == last.energy) return v[last.bin] + last.fraction * (v[last.bin + 1] - v[last.bin]);
  if (e <= fEnergies.front()) return v.front();
  if (!(e < fEnergies.back())) {
    // held at the top of the table, but a NaN or an infinity is no energy to hold
    G4RequireFinite(e, "G4VEmChargedLossProcess", "kinetic energy [MeV]");
    return v.back();
  }
  std::size_t i;
  G4double f;
  Locate(e, i, f);
  return v[i] + f * (v[i + 1] - v[i]);
}

G4double G4VEmChargedLossProcess::GetDEDX(G4double e, const G4MaterialCutsCouple* couple) const
{
  const CoupleTable* t = Table(couple);
  if (t == nullptr) return 0.;
  return DEDXIn(*t, e);
}

G4double G4VEmChargedLossProcess::DEDXIn(const CoupleTable& t, G4double e) const
{
  if (e < fEnergies.front()) return t.dedx.front() * std::sqrt(e / fEnergies.front());
  return Interpolate(t.dedx, e);
}

G4double G4VEmChargedLossProcess::GetRange(G4double e, const G4MaterialCutsCouple* couple) const
{
  const CoupleTable* t = Table(couple);
  if (t == nullptr || !fCarriesLoss) return DBL_MAX;
  return RangeIn(*t, e);
}

G4double G4VEmChargedLossProcess::RangeIn(const CoupleTable& t, G4double e) const
{
  if (e < fEnergies.front()) return t.range.front() * std::sqrt(e / fEnergies.front());
  return Interpolate(t.range, e);
}

G4double G4VEmChargedLossProcess::GetKineticEnergy(G4double r,
                                                   const G4MaterialCutsCouple* couple) const
{
  const CoupleTable* t = Table(couple);
  if (t == nullptr || !fCarriesLoss) return 0.;
  return EnergyIn(*t, r);
}

G4double G4VEmChargedLossProcess::EnergyIn(const CoupleTable& t, G4double r) const
{
  const std::vector<G4double>& R = t.range;
  if (r <= R.front()) {
    const G4double q = r / R.front();
    return fEnergies.front() * q * q;
  }
  if (!(r < R.back())) {
    G4RequireFinite(r, "G4VEmChargedLossProcess::GetKineticEnergy", "range [mm]");
    return fEnergies.back();
  }
  // The range asked for is usually a step short of the last one looked up: walk down from that
  // bin, and search only if it is far.
  std::size_t i = gLastPoint.energy > 0. ? std::min(gLastPoint.bin, R.size() - 2) : 0;
  for (G4int walk = 0; walk < 4 && i > 0 && R[i] > r; ++walk) --i;
  if (R[i] > r) {
    // far below: the search only below the walk's end
    i = std::size_t(std::upper_bound(R.begin(), R.begin() + std::ptrdiff_t(i), r) - R.begin()) - 1;
  } else if (R[i + 1] <= r) {
    i = std::size_t(std::upper_bound(R.begin() + std::ptrdiff_t(i) + 1, R.end(), r) - R.begin()) - 1;
  }
  const G4double f = (r - R[i]) / (R[i + 1] - R[i]);
  // Neighbours on the grid differ by the factor exp(kLogStep).
  return fEnergies[i] * G4ExpOfSmall(f * kLogStep);  // f kLogStep <= 0.115
}

G4double G4VEmChargedLossProcess::GetCrossSectionPerVolume(G4double e,
                                                           const G4MaterialCutsCouple* couple)
{
  const CoupleTable* t = Table(couple);
  if (t == nullptr && couple != nullptr && std::size_t(couple->GetIndex()) < fTables->size() &&
      (*fTables)[std::size_t(couple->GetIndex())].vacuum) {
    t = &(*fTables)[std::size_t(couple->GetIndex())];
  }
  if (t == nullptr) return 0.;
  G4RequireFinite(e, "G4VEmChargedLossProcess::GetCrossSectionPerVolume", "kinetic energy [MeV]");
  return DiscreteCrossSection(t->material, e, t->cuts);
}

G4double G4VEmChargedLossProcess::GetMeanFreePath(const G4Track& track, G4double,
                                                  G4ForceCondition* condition)
{
  *condition = NotForced;
  return MeanFreePathIn(track);
}

G4double G4VEmChargedLossProcess::MeanFreePathIn(const G4Track& track) const
{
  const CoupleTable* t = Table(track.GetMaterialCutsCouple());
  if (t == nullptr) return DBL_MAX;
  const G4double xs = Interpolate(t->lambda, track.GetKineticEnergy());
  return xs > 0. ? 1. / xs : DBL_MAX;
}

G4double G4VEmChargedLossProcess::PostStepGetPhysicalInteractionLength(
    const G4Track& track, G4double, G4ForceCondition* condition)
{
  if (theNumberOfInteractionLengthLeft < 0.) ResetNumberOfInteractionLengthLeft();
  *condition = NotForced;
  return DiscreteProposal(MeanFreePathIn(track));
}

G4double G4VEmChargedLossProcess::FinalRange() const
{
  return fKind == G4EmLossKind::kElectron || fKind == G4EmLossKind::kPositron
             ? fFinalRange
             : std::min(fFinalRange, 0.1 * CLHEP::mm);
}

G4bool G4VEmChargedLossProcess::StopsIn(const CoupleTable& t, G4double e) const
{
  return e <= kTableLowEnergy && RangeIn(t, e) <= FinalRange();
}

G4double G4VEmChargedLossProcess::GetContinuousStepLimit(const G4Track& track, G4double,
                                                         G4double, G4double&)
{
  return ContinuousLimit(track);
}

inline G4double G4VEmChargedLossProcess::ContinuousLimit(const G4Track& track)
{
  if (!fCarriesLoss) return DBL_MAX;
  const CoupleTable* t = Table(track.GetMaterialCutsCouple());
  if (t == nullptr) return DBL_MAX;
  const G4double e = track.GetKineticEnergy();
  const G4double range = RangeIn(*t, e);
  fRangeAt = RangeAt{t, e, range};
  if (range >= DBL_MAX) return DBL_MAX;
  const G4double finalRange = FinalRange();
  if (range <= finalRange) return range;
  return fDRoverRange * range +
         finalRange * (1. - fDRoverRange) * (2. - finalRange / range);
}

G4double G4VEmChargedLossProcess::AlongStepGetPhysicalInteractionLength(
    const G4Track& track, G4double, G4double, G4double&, G4GPILSelection* selection)
{
  *selection = fCarriesLoss ? CandidateForSelection : NotCandidateForSelection;
  return ContinuousLimit(track);
}

inline G4bool G4VEmChargedLossProcess::AlongStepLoss(const G4Track& track, const G4Step& step,
                                                     G4double& left, G4double& deposit,
                                                     G4bool& stopped)
{
  const CoupleTable* t = Table(track.GetMaterialCutsCouple());
  if (t == nullptr) return false;
  const G4double e = step.GetPreStepPoint()->GetKineticEnergy();
  const G4double s = step.GetStepLength();
  const G4double range =
      t == fRangeAt.table && e == fRangeAt.energy ? fRangeAt.range : RangeIn(*t, e);
  if (s >= range || StopsIn(*t, e)) {
    left = 0.;
    deposit = e;
    stopped = true;
    return true;
  }
  G4double mean = (s < 0.01 * range) ? s * DEDXIn(*t, e) : e - EnergyIn(*t, range - s);
  mean = std::clamp(mean, 0., e);

  // Bohr variance of the loss with transfers up to the delta-ray cut.
  G4double loss = mean;
  if (mean > 0.) {
    const G4double gamma = e / fMass + 1.;
    const G4double beta2 = 1. - 1. / (gamma * gamma);
    const G4double tmax = fKind == G4EmLossKind::kElectron   ? 0.5 * e
                          : fKind == G4EmLossKind::kPositron ? e
                                                             : G4EmStopping::MaxSecondaryEnergy(e, fMass);
    const G4double tcut = std::min(t->cuts[idxG4ElectronCut], tmax);
    // (the factor's product first, as the whole product would be evaluated)
    const G4double var = t->bohrFactor * tcut * s * (1. - 0.5 * beta2) / beta2;
    if (var > 0.) {
      const G4double shape = mean * mean / var;
      loss = SampleGamma(shape, mean);
      loss = std::min(loss, e);
    }
  }
  if (StopsIn(*t, e - loss)) {
    left = 0.;
    deposit = e;
    stopped = true;
    return true;
  }
  left = e - loss;
  deposit = loss;
  stopped = false;
  return true;
}

G4VParticleChange* G4VEmChargedLossProcess::AlongStepDoIt(const G4Track& track,
                                                          const G4Step& step)
{
  // the loss of a process that carries none is in the ionisation's: no change to fill or apply
  if (!fCarriesLoss) return nullptr;
  G4ParticleChangeForLoss& change = fAlong.change;
  change.InitializeForAlongStep(track);
  G4double left, deposit;
  G4bool stopped;
  if (!AlongStepLoss(track, step, left, deposit, stopped)) return &change;
  change.ProposeEnergy(left);
  change.ProposeLocalEnergyDeposit(deposit);
  if (stopped) change.ProposeTrackStatus(StoppedStatus());
  return &change;
}

void G4VEmChargedLossProcess::ApplyAlongStep(const G4Track& track, G4Step& step)
{
  // what AlongStepDoIt's change would do to the step, without the change
  if (!fCarriesLoss) return;
  G4StepPoint* post = step.GetPostStepPoint();
  G4double left, deposit;
  G4bool stopped;
  if (!AlongStepLoss(track, step, left, deposit, stopped)) {
    step.AddTotalEnergyDeposit(0.);
    post->SetWeight(track.GetWeight());
    return;
  }
  // losses compose: the change is taken from the energy the track had at the start
  const G4double energy = post->GetKineticEnergy() + (left - track.GetKineticEnergy());
  post->SetKineticEnergy(energy > 0. ? energy : 0.);
  step.AddTotalEnergyDeposit(deposit);
  post->SetWeight(track.GetWeight());
  if (stopped) step.GetTrack()->SetTrackStatus(StoppedStatus());
}

G4double G4VEmChargedLossProcess::SampleGamma(G4double shape, G4double mean)
{
  // Marsaglia and Tsang, ACM TOMS 26 (2000) 363: exact for shape >= 1 at the price of about one
  // Gaussian and one uniform number; below 1 the shape is raised by one and the variate scaled
  // by u^(1/shape), which is exact too.
  G4double scale = mean / shape;
  if (shape < 1.) {
    scale *= std::pow(G4UniformRand(), 1. / shape);
    shape += 1.;
  }
  const G4double d = shape - 1. / 3.;
  const G4double c = 1. / std::sqrt(9. * d);
  for (;;) {
    G4double x, v;
    do {
      x = G4Random::Gauss();
      v = 1. + c * x;
    } while (v <= 0.);
    v = v * v * v;
    const G4double u = G4UniformRand();
    const G4double x2 = x * x;
    if (u < 1. - 0.0331 * x2 * x2) return scale * d * v;
    if (u > 0. && std::log(u) < 0.5 * x2 + d * (1. - v + std::log(v))) return scale * d * v;
  }
}

G4VParticleChange* G4VEmChargedLossProcess::PostStepDoIt(const G4Track& track, const G4Step&)
{
  aParticleChange.Initialize(track);
  ClearNumberOfInteractionLengthLeft();
  const CoupleTable* t = Table(track.GetMaterialCutsCouple());
  if (t == nullptr) return &aParticleChange;
  // The step was sampled with the cross section at the start; the loss along it may have
  // brought the particle where no secondary above the cut can be made.
  if (Interpolate(t->lambda, track.GetKineticEnergy()) <= 0.) {
    return &aParticleChange;
  }
  SampleFinalState(track, t->material, t->cuts);
  return &aParticleChange;
}

void G4VEmChargedLossProcess::EmitSecondary(const G4Track& track,
                                            const G4ParticleDefinition* secondary,
                                            G4double tSec, G4double cosTheta)
{
  const G4double t = track.GetKineticEnergy();
  const G4ThreeVector& dir = track.GetMomentumDirection();
  const G4double cost = std::clamp(cosTheta, -1., 1.);
  // the azimuth as a fraction of a turn: no library cos/sin
  const G4ThreeVector secDir = G4GammaSamplers::RotateToAxisTurns(dir, cost, G4UniformRand());
  const G4double mSec = secondary->GetPDGMass();
  const G4double pSec = std::sqrt(tSec * (tSec + 2. * mSec));
  const G4double p = std::sqrt(t * (t + 2. * fMass));
  G4ThreeVector newMomentum = p * dir - pSec * secDir;
  const G4double left = t - tSec;
  aParticleChange.SetNumberOfSecondaries(1);
  aParticleChange.AddSecondary(new G4DynamicParticle(secondary, secDir, tSec));
  aParticleChange.ProposeEnergy(left);
  if (newMomentum.mag2() > 0.) aParticleChange.ProposeMomentumDirection(newMomentum.unit());
}
