/*
 * Turns per-atom cross sections into interaction lengths and model final states into secondaries.
 * The particle is set first, then one table per material is filled on a common logarithmic energy
 * grid. The step proposal interpolates in that table; a concrete process then asks for a target
 * element and hands its final state over for conversion. A worker's copy only reads the tables,
 * while each instance remembers its last material, energy and answer through raw pointers into
 * them, so code that clears or rebuilds a table must also reset that memory.
 */
#include "G4HadronicProcess.hh"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "G4Alpha.hh"
#include "G4Deuteron.hh"
#include "G4DynamicParticle.hh"
#include "G4Element.hh"
#include "G4Gamma.hh"
#include "G4HadronicKinematics.hh"
#include "G4He3.hh"
#include "G4LogKineticEnergy.hh"
#include "G4Material.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4Neutron.hh"
#include "G4ParticleDefinition.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"
#include "G4TableEnergyTop.hh"
#include "G4Track.hh"
#include "G4Triton.hh"
#include "Randomize.hh"

namespace {

constexpr G4int kBinsPerDecade = G4HadronicProcess::kBinsPerDecade;

// The range spans 16 decades, so 50 points per decade give 800 intervals and 801 nodes, both ends
// included. Rounding instead of truncating keeps a logarithm slightly below 16 from losing the
// last node.
G4int TableSize() {
  return static_cast<G4int>(std::lround(std::log10(G4HadronicProcess::kTableMax /
                                                   G4HadronicProcess::kTableMin) *
                                        kBinsPerDecade)) + 1;
}

// The grid's energies, made once for every table of every process (a pow per node and table
// was most of a table's cost after the cross sections themselves).
G4double GridEnergy(G4int i) {
  static const std::vector<G4double> energies = [] {
    std::vector<G4double> e(static_cast<std::size_t>(TableSize()));
    for (std::size_t j = 0; j < e.size(); ++j) {
      // Each energy comes from its own power, so rounding errors do not accumulate: node 50 is
      // 1e-10 MeV, node 800 is 1e5 MeV.
      e[j] = G4HadronicProcess::kTableMin *
             std::pow(10., static_cast<G4double>(j) / kBinsPerDecade);
    }
    return e;
  }();
  return energies[static_cast<std::size_t>(i)];
}


}  // namespace

G4HadronicProcess::G4HadronicProcess(const G4String& name) : G4VDiscreteProcess(name, fHadronic) {
  pParticleChange = &aParticleChange;
}

G4bool G4HadronicProcess::IsApplicable(const G4ParticleDefinition& particle) {
  return &particle == G4Proton::Definition() || &particle == G4Neutron::Definition();
}

void G4HadronicProcess::SetParticle(const G4ParticleDefinition* particle) {
  if (particle != fParticle) {
    // the tables are the previous particle's
    Tables& t = fTables.Build();
    t.sigma.clear();
    t.logSigma.clear();
    t.elementShares.clear();
    t.materials.clear();
    t.tops.clear();
    // Its pointers led into the vectors just cleared.
    fLast = Last();
  }
  fParticle = particle;
  fIsNeutron = particle == G4Neutron::Definition();
  // Q-values must use the masses the secondaries will carry.
  fMasses.proton = G4Proton::Definition()->GetPDGMass();
  fMasses.neutron = G4Neutron::Definition()->GetPDGMass();
  fMasses.deuteron = G4Deuteron::Definition()->GetPDGMass();
  fMasses.triton = G4Triton::Definition()->GetPDGMass();
  fMasses.helion = G4He3::Definition()->GetPDGMass();
  fMasses.alpha = G4Alpha::Definition()->GetPDGMass();
}

void G4HadronicProcess::PreparePhysicsTable(const G4ParticleDefinition& particle) {
  SetParticle(&particle);
}

void G4HadronicProcess::BuildPhysicsTable(const G4ParticleDefinition& particle) {
  if (fParticle != &particle) SetParticle(&particle);
  fLast = Last();
  // Only the materials of the geometry; a table depends on the material alone, so one already
  // built is kept across re-initialisations.
  const G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  for (std::size_t c = 0; c < cuts->GetTableSize(); ++c) {
    const G4MaterialCutsCouple* couple = cuts->GetMaterialCutsCouple(static_cast<G4int>(c));
    if (couple != nullptr && couple->IsUsed()) FindOrBuildTable(couple->GetMaterial());
  }
}

void G4HadronicProcess::FindOrBuildTable(const G4Material* material) {
  // a worker's copy reads the master's tables and builds none
  if (material == nullptr || fTables.IsCopy()) return;
  const std::size_t index = material->GetIndex();
  // A table is reused only if it is exact up to the present top energy: raising the top forces a
  // rebuild, lowering it does not.
  if (HasTable(material) && fTables->tops[index] >= G4TableEnergyTop::Get()) return;
  Tables& t = fTables.Build();
  // All five vectors grow together, so an index valid in sigma is valid in the others; slots
  // skipped on the way stay empty with a null material.
  if (t.sigma.size() <= index) {
    t.sigma.resize(index + 1);
    t.logSigma.resize(index + 1);
    t.elementShares.resize(index + 1);
    t.materials.resize(index + 1, nullptr);
    t.tops.resize(index + 1, 0.);
  }
  const G4int n = TableSize();
  std::vector<G4double>& table = t.sigma[index];
  std::vector<G4double>& logTable = t.logSigma[index];
  table.resize(n);
  logTable.resize(n);
  // A compound keeps each element's share too, for the choice of the target nucleus; the total
  // is their sum in the order ComputeCrossSectionPerVolume takes.
  const std::size_t elements = material->GetNumberOfElements();
  std::vector<G4double>& shares = t.elementShares[index];
  // Shares lie row by row, element k of node i at i * elements + k. Three elements over 801 nodes
  // take 2403 values; a single-element material stores none, as SelectElement needs none for it.
  shares.assign(elements > 1 ? n * elements : 0, 0.);
  const G4double* atoms = material->GetVecNbOfAtomsPerVolume();
  // exact up to the run's top; the nodes above hold the last one computed
  t.tops[index] = G4TableEnergyTop::Get();
  const G4int exact = static_cast<G4int>(
      G4TableEnergyTop::Nodes(static_cast<std::size_t>(n), [](std::size_t i) {
        return GridEnergy(static_cast<G4int>(i));
      }));
  for (G4int i = 0; i < n; ++i) {
    // Nodes past the exact range repeat the one below, a flat continuation without cross-section
    // calls. Node 0 has no node below it, so at least one node must be exact.
    if (i >= exact) {
      table[i] = table[i - 1];
      logTable[i] = logTable[i - 1];
      for (std::size_t k = 0; k < elements && elements > 1; ++k)
        shares[i * elements + k] = shares[(i - 1) * elements + k];
      continue;
    }
    if (elements > 1) {
      G4double sum = 0.;
      for (std::size_t k = 0; k < elements; ++k) {
        const G4double share = atoms[k] * ElementCrossSection(
                                              GridEnergy(i), material->GetElement(static_cast<G4int>(k)));
        shares[i * elements + k] = share;
        sum += share;
      }
      table[i] = sum;
    } else {
      table[i] = ComputeCrossSectionPerVolume(GridEnergy(i), material);
    }
    // The 0 for a vanishing cross section is a filler: interpolation uses the logarithms only
    // where both neighbouring values are positive.
    logTable[i] = table[i] > 0. ? std::log(table[i]) : 0.;
  }
  t.materials[index] = material;
  // the remembered table may be the one just rebuilt
  fLast = Last();
}

std::size_t G4HadronicProcess::GetNumberOfBuiltTables() const {
  return static_cast<std::size_t>(std::count_if(
      fTables->sigma.begin(), fTables->sigma.end(),
      [](const std::vector<G4double>& t) { return !t.empty(); }));
}

// The bounds test comes first because it guards the other two look-ups. The pointer comparison
// rejects a slot filled for another material under the same index.
G4bool G4HadronicProcess::HasTable(const G4Material* material) const {
  const std::size_t index = material->GetIndex();
  return index < fTables->sigma.size() && fTables->materials[index] == material &&
         !fTables->sigma[index].empty();
}

// The view borrows the table's storage and owns nothing, so it must not be kept past a SetParticle
// call that changes the particle and clears the tables.
G4HadronicProcess::TableView G4HadronicProcess::GetTable(const G4Material* material) {
  TableView view;
  if (material == nullptr) return view;
  FindOrBuildTable(material);  // (nothing when it holds the run's top)
  if (!HasTable(material)) return view;
  const std::size_t index = material->GetIndex();
  view.sigma = fTables->sigma[index].data();
  view.logSigma = fTables->logSigma[index].data();
  view.points = static_cast<G4int>(fTables->sigma[index].size());
  return view;
}

G4double G4HadronicProcess::ElementCrossSection(G4double kineticEnergy,
                                                const G4Element* element) const {
  // The mean mass number goes in unrounded, unlike in TargetMassNumber; SelectXS then takes the
  // concrete process' part of the result.
  return SelectXS(G4NucleonNucleusXS::Compute(fIsNeutron, kineticEnergy, element->GetZasInt(),
                                              element->GetN()));
}

G4double G4HadronicProcess::ComputeCrossSectionPerVolume(G4double kineticEnergy,
                                                         const G4Material* material) const {
  if (material == nullptr || kineticEnergy <= 0.) return 0.;
  const G4double* atoms = material->GetVecNbOfAtomsPerVolume();
  G4double sum = 0.;
  for (std::size_t i = 0; i < material->GetNumberOfElements(); ++i)
    sum += atoms[i] * ElementCrossSection(kineticEnergy, material->GetElement(static_cast<G4int>(i)));
  return sum;
}

G4double G4HadronicProcess::GetCrossSectionPerVolume(G4double kineticEnergy,
                                                     const G4MaterialCutsCouple* couple) {
  if (couple == nullptr || kineticEnergy <= 0.) return 0.;
  const G4Material* material = couple->GetMaterial();
  if (!(kineticEnergy >= kTableMin && kineticEnergy <= kTableMax)) {
    // off the grid: computed directly, which refuses a NaN or an infinity
    return ComputeCrossSectionPerVolume(kineticEnergy, material);
  }
  if (material != fLast.material) {
    // A couple outside the geometry (a query after Initialize) gets its table here; those of the
    // geometry were all built at Initialize, so tracking never builds.
    if (!HasTable(material)) {
      FindOrBuildTable(material);
      // On a worker's copy the build does nothing, so a material without a table is summed
      // directly at each query and fLast keeps the previous material.
      if (!HasTable(material)) return ComputeCrossSectionPerVolume(kineticEnergy, material);
    }
    const std::size_t index = material->GetIndex();
    fLast.material = material;
    fLast.sigma = fTables->sigma[index].data();
    fLast.logSigma = fTables->logSigma[index].data();
    // With 801 nodes this is 799: at kTableMax the interpolation starts from node 799 with a
    // fraction of about 1, and reading node i + 1 stays inside the table.
    fLast.lastBin = static_cast<G4int>(fTables->sigma[index].size()) - 2;
    // An energy that gets this far is positive, so the previous material's value cannot be
    // returned for this one.
    fLast.energy = -1.;
  } else if (kineticEnergy == fLast.energy) {
    return fLast.value;
  }
  return InterpolateLast(kineticEnergy);
}

G4double G4HadronicProcess::GetMeanFreePath(const G4Track& track, G4double,
                                            G4ForceCondition*) {
  const G4double sigma = LookUp(track.GetKineticEnergy(), track.GetMaterialCutsCouple());
  return sigma > 0. ? 1. / sigma : DBL_MAX;
}

G4double G4HadronicProcess::PostStepGetPhysicalInteractionLength(const G4Track& track,
                                                                 G4double previousStepSize,
                                                                 G4ForceCondition* condition) {
  // A negative count means no draw is pending; a count that is not negative is kept, not drawn
  // again.
  if (theNumberOfInteractionLengthLeft < 0.0) ResetNumberOfInteractionLengthLeft();
  *condition = NotForced;
  return DiscreteProposal(GetMeanFreePath(track, previousStepSize, condition));
}

const G4Element* G4HadronicProcess::SelectElement(G4double kineticEnergy,
                                                  const G4Material* material) const {
  const std::size_t n = material->GetNumberOfElements();
  if (n == 1) return material->GetElement(0);
  // The scratch vector saves an allocation per interaction, but it is state changed by a const
  // method, so one instance must serve one thread at a time.
  fElementShares.resize(n);
  G4double total = 0.;
  const std::size_t index = material->GetIndex();
  // The size test ensures n shares at every node before rows are addressed; otherwise the shares
  // are computed directly below.
  if (kineticEnergy >= kTableMin && kineticEnergy <= kTableMax && HasTable(material) &&
      fTables->elementShares[index].size() == fTables->sigma[index].size() * n) {
    // the shares from the table, linear between its points (they are smooth, and a zero stays
    // zero)
    const G4double x = GridCoordinate(kineticEnergy);
    const std::size_t points = fTables->sigma[index].size();
    // The clamp leaves a row above for hi: at the top energy x is about 800, i becomes 799 and f
    // about 1, which yields the last row.
    const std::size_t i = std::min(static_cast<std::size_t>(x), points - 2);
    const G4double f = x - static_cast<G4double>(i);
    const G4double* lo = fTables->elementShares[index].data() + i * n;
    const G4double* hi = lo + n;
    for (std::size_t k = 0; k < n; ++k) {
      fElementShares[k] = lo[k] + f * (hi[k] - lo[k]);
      total += fElementShares[k];
    }
  } else {
    // Each element's share is computed once and serves both the total and the pick.
    const G4double* atoms = material->GetVecNbOfAtomsPerVolume();
    for (std::size_t k = 0; k < n; ++k) {
      fElementShares[k] = atoms[k] * ElementCrossSection(
                                         kineticEnergy, material->GetElement(static_cast<G4int>(k)));
      total += fElementShares[k];
    }
  }
  // Walks down the shares: with 0.2, 0.5 and 0.3 and a random number of 0.6, pick goes from 0.6 to
  // 0.4 to -0.1, which selects the second element. If all shares are zero, the first element is
  // returned.
  G4double pick = G4UniformRand() * total;
  for (std::size_t i = 0; i < n; ++i) {
    pick -= fElementShares[i];
    if (pick <= 0.) return material->GetElement(static_cast<G4int>(i));
  }
  // Reached when rounding leaves a tiny positive remainder after the last subtraction.
  return material->GetElement(static_cast<G4int>(n - 1));
}

// Rounds the mean mass number to the nearest integer, 63.55 to 64, but not below Z, so that the
// neutron number A - Z cannot be negative.
G4int G4HadronicProcess::TargetMassNumber(const G4Element* element) {
  const G4int Z = element->GetZasInt();
  // N > 0: rounding by truncation of N + 1/2 is lround's answer without the library call
  return std::max(Z, static_cast<G4int>(element->GetN() + 0.5));
}

// Z decides only for A of 1 and 3. An A above 3 ends at alpha, so a model must not list heavier
// fragments among its products.
const G4ParticleDefinition* G4HadronicProcess::ProductDefinition(G4int Z, G4int A) const {
  if (A == 0) return G4Gamma::Definition();
  if (A == 1) return Z == 1 ? G4Proton::Definition() : G4Neutron::Definition();
  if (A == 2) return G4Deuteron::Definition();
  if (A == 3) return Z == 1 ? G4Triton::Definition() : G4He3::Definition();
  return G4Alpha::Definition();
}

void G4HadronicProcess::FillFinalState(const G4HadronicFinalState& fs,
                                       const G4ThreeVector& direction) {
  // Expects aParticleChange to be initialised from the track beforehand, since only the changes
  // are proposed here.
  aParticleChange.ProposeEnergy(0.);
  aParticleChange.ProposeTrackStatus(fStopAndKill);
  aParticleChange.SetNumberOfSecondaries(static_cast<G4int>(fs.products.size()));
  for (const G4HadronicProduct& p : fs.products) {
    const G4ParticleDefinition* def = ProductDefinition(p.Z, p.A);
    const G4double kinetic = p.momentum.e() - def->GetPDGMass();
    // A gamma with no energy left by rounding is dropped; a nucleus at rest is still emitted.
    if (kinetic <= 0. && p.A == 0) continue;
    // A product at rest has no direction to normalise, so it gets the model's z axis, which FromZ
    // turns into `direction`.
    const G4ThreeVector dir = G4HadronicKinematics::FromZ(
        p.momentum.vect().mag2() > 0. ? p.momentum.vect().unit() : G4ThreeVector(0., 0., 1.),
        direction);
    // Rounding can put the total energy slightly below the mass; the floor at zero stops that from
    // becoming a negative kinetic energy.
    aParticleChange.AddSecondary(new G4DynamicParticle(def, dir, std::max(kinetic, 0.)));
  }
  aParticleChange.ProposeLocalEnergyDeposit(fs.localDeposit);
}

G4bool G4HadronicProcess::GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const {
  // every particle ProductDefinition can name
  made = {G4Gamma::Definition(),    G4Proton::Definition(), G4Neutron::Definition(),
          G4Deuteron::Definition(), G4Triton::Definition(), G4He3::Definition(),
          G4Alpha::Definition()};
  return true;
}
