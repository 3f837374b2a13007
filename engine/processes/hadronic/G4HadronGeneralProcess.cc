#include "G4HadronGeneralProcess.hh"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "G4Exception.hh"
#include "G4LogKineticEnergy.hh"
#include "G4Material.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4NeutronKiller.hh"
#include "G4ProcessManager.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Step.hh"
#include "G4TableEnergyTop.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4HadronGeneralProcess::G4HadronGeneralProcess(std::initializer_list<G4HadronicProcess*> channels,
                                               const G4ParticleDefinition* particle,
                                               const G4String& name)
    : G4VDiscreteProcess(name, fGeneral), fParticle(particle) {
  if (channels.size() < 2 || channels.size() > static_cast<std::size_t>(kMaxChannels)) {
    G4Exception("G4HadronGeneralProcess", "HAD204", FatalErrorInArgument,
                "a general process takes two or three channels");
  }
  for (G4HadronicProcess* channel : channels) {
    if (channel == nullptr) {
      G4Exception("G4HadronGeneralProcess", "HAD201", FatalErrorInArgument,
                  ("a channel of \"" + name + "\" is missing: give every process it proposes for")
                      .c_str());
    }
    if (fNumChannels < kMaxChannels) fChannels[static_cast<std::size_t>(fNumChannels++)] = channel;
  }
}

// A worker's copy reads the master's tables and finds its channels at its first track.
G4HadronGeneralProcess::G4HadronGeneralProcess(const G4HadronGeneralProcess& other)
    : G4VDiscreteProcess(other), fKiller(other.fKiller), fChannels(other.fChannels),
      fNumChannels(other.fNumChannels), fParticle(other.fParticle), fTables(other.fTables) {}

G4bool G4HadronGeneralProcess::IsApplicable(const G4ParticleDefinition& particle) {
  return &particle == fParticle;
}

namespace {
// The particle's own copy of a process the general process acts through (a worker has its own).
template <class Process>
Process* OwnCopy(const G4ProcessManager& manager, const Process& process, const char* code,
                 const char* role) {
  auto* own = dynamic_cast<Process*>(manager.GetProcess(process.GetProcessName()));
  if (own == nullptr) {
    G4Exception("G4HadronGeneralProcess::StartTracking", code, FatalException,
                (std::string(role) + " \"" + process.GetProcessName() +
                 "\" is not in the particle's process list; register it there (in no part of "
                 "the step) with the general process")
                    .c_str());
  }
  return own;
}
}  // namespace

void G4HadronGeneralProcess::StartTracking(G4Track* track) {
  G4VProcess::StartTracking(track);
  const G4ProcessManager* manager = aProcessManager;
  if (manager == fChannelsOf || manager == nullptr) return;
  for (G4int k = 0; k < fNumChannels; ++k) {
    G4HadronicProcess*& channel = fChannels[static_cast<std::size_t>(k)];
    channel = OwnCopy(*manager, *channel, "HAD202", "the channel");
  }
  if (fKiller != nullptr) fKiller = OwnCopy(*manager, *fKiller, "HAD203", "the time cut");
  fChannelsOf = manager;
}

void G4HadronGeneralProcess::BuildPhysicsTable(const G4ParticleDefinition&) {
  fLast = Last();
  const G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  for (std::size_t c = 0; c < cuts->GetTableSize(); ++c) {
    const G4MaterialCutsCouple* couple = cuts->GetMaterialCutsCouple(static_cast<G4int>(c));
    if (couple != nullptr && couple->IsUsed()) FindTable(couple->GetMaterial());
  }
}

const G4HadronGeneralProcess::MaterialTable* G4HadronGeneralProcess::FindTable(
    const G4Material* material) {
  const std::size_t index = material->GetIndex();
  auto built = [&]() {
    return index < fTables->byIndex.size() && fTables->materials[index] == material &&
           fTables->byIndex[index].top >= G4TableEnergyTop::Get();
  };
  // a table once built is kept (a worker may be reading it) until a run reaches above its
  // top; a worker's copy builds none
  if (!built() && !fTables.IsCopy()) BuildTable(material);
  return index < fTables->byIndex.size() && fTables->materials[index] == material
             ? &fTables->byIndex[index]
             : nullptr;
}

void G4HadronGeneralProcess::BuildTable(const G4Material* material) {
  G4HadronicProcess::TableView views[kMaxChannels];
  for (G4int k = 0; k < fNumChannels; ++k) {
    views[k] = fChannels[static_cast<std::size_t>(k)]->GetTable(material);
    if (views[k].sigma == nullptr || views[k].points != views[0].points) return;
  }
  const G4int n = views[0].points;
  if (n < 2) return;
  Tables& t = fTables.Build();
  const std::size_t index = material->GetIndex();
  if (t.byIndex.size() <= index) {
    t.byIndex.resize(index + 1);
    t.materials.resize(index + 1, nullptr);
  }
  MaterialTable& table = t.byIndex[index];
  table.top = G4TableEnergyTop::Get();
  // a channel this process does not have keeps zeros: the look-ups run over kMaxChannels
  for (auto& v : table.sigma) v.assign(static_cast<std::size_t>(n), 0.);
  for (auto& v : table.logSigma) v.assign(static_cast<std::size_t>(n), 0.);
  for (auto& v : table.share) v.assign(static_cast<std::size_t>(n), 0.);
  for (G4int i = 0; i < n; ++i) {
    G4double sum = 0.;
    for (G4int k = 0; k < fNumChannels; ++k) {
      table.sigma[k + 1][i] = views[k].sigma[i];
      table.logSigma[k + 1][i] = views[k].logSigma[i];
      sum += views[k].sigma[i];
    }
    table.sigma[0][i] = sum;
    table.logSigma[0][i] = sum > 0. ? std::log(sum) : 0.;
    for (G4int k = 0; k < fNumChannels; ++k) {
      table.share[k][i] = sum > 0. ? views[k].sigma[i] / sum : 0.;
    }
  }
  // the interpolations' differences, checked across each interval
  table.bySum.assign(static_cast<std::size_t>(n - 1), 0);
  for (G4int i = 0; i + 1 < n; ++i) {
    // where no table moves across the interval (the nodes held above the run's top, a channel
    // closed on both ends) every fraction gives the same values: one check decides
    G4bool flat = table.sigma[0][i] == table.sigma[0][i + 1];
    for (G4int k = 0; k < fNumChannels; ++k) {
      flat = flat && table.sigma[k + 1][i] == table.sigma[k + 1][i + 1] &&
             table.share[k][i] == table.share[k][i + 1];
    }
    for (G4double f : {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875}) {
      G4double channel[kMaxChannels], channels = 0.;
      for (G4int k = 0; k < fNumChannels; ++k) {
        channel[k] =
            G4HadronicTableValue(table.sigma[k + 1].data(), table.logSigma[k + 1].data(), i, f);
        channels += channel[k];
      }
      const G4double sum = G4HadronicTableValue(table.sigma[0].data(), table.logSigma[0].data(),
                                                i, f);
      G4bool holds = std::abs(sum - channels) <= kSumTolerance * channels;
      for (G4int k = 0; k < fNumChannels; ++k) {
        const G4double share = table.share[k][i] + f * (table.share[k][i + 1] - table.share[k][i]);
        holds = holds && std::abs(sum * share - channel[k]) <= kSumTolerance * channel[k];
      }
      if (!holds) table.bySum[i] = 1;
      if (flat) break;
    }
  }
  t.materials[index] = material;
  fLast = Last();
}

G4double G4HadronGeneralProcess::LookUp(G4double kineticEnergy,
                                         const G4MaterialCutsCouple* couple) {
  if (couple == nullptr || kineticEnergy <= 0.) return 0.;
  const G4Material* material = couple->GetMaterial();
  if (material == fLast.material && kineticEnergy == fLast.energy) return fLast.value;
  const G4bool onGrid = kineticEnergy >= G4HadronicProcess::kTableMin &&
                        kineticEnergy <= G4HadronicProcess::kTableMax;  // (a NaN is not)
  if (onGrid && material != fLast.material) {
    const MaterialTable* table = FindTable(material);
    if (table != nullptr) {
      fLast.material = material;
      fLast.table = table;
      fLast.lastBin = static_cast<G4int>(table->sigma[0].size()) - 2;
      fLast.energy = -1.;
    }
  }
  if (!onGrid || material != fLast.material) {
    // off the grid or without a table: the channels answer each
    G4double sigma[kMaxChannels];
    ChannelCrossSections(kineticEnergy, couple, sigma);
    return Sum(sigma);
  }
  const G4double x = G4HadronicProcess::GridCoordinate(kineticEnergy);
  const G4int i = std::min(static_cast<G4int>(x), fLast.lastBin);
  const G4double f = x - i;
  fLast.energy = kineticEnergy;
  fLast.i = i;
  fLast.f = f;
  if (fLast.table->bySum[i]) {
    G4double sigma[kMaxChannels];
    ChannelCrossSections(kineticEnergy, couple, sigma);
    fLast.value = Sum(sigma);
  } else {
    fLast.value =
        G4HadronicTableValue(fLast.table->sigma[0].data(), fLast.table->logSigma[0].data(), i, f);
  }
  return fLast.value;
}

void G4HadronGeneralProcess::ChannelCrossSections(G4double kineticEnergy,
                                                   const G4MaterialCutsCouple* couple,
                                                   G4double* sigma) {
  if (couple != nullptr && fLast.table != nullptr && kineticEnergy > 0. &&
      couple->GetMaterial() == fLast.material && kineticEnergy == fLast.energy) {
    // at the grid position of the sum's look-up: each channel's own table answer there
    for (G4int k = 0; k < kMaxChannels; ++k) {
      sigma[k] = G4HadronicTableValue(fLast.table->sigma[k + 1].data(),
                                      fLast.table->logSigma[k + 1].data(), fLast.i, fLast.f);
    }
    return;
  }
  for (G4int k = 0; k < kMaxChannels; ++k) {
    sigma[k] = k < fNumChannels ? fChannels[static_cast<std::size_t>(k)]->GetCrossSectionPerVolume(
                                      kineticEnergy, couple)
                                : 0.;
  }
}

void G4HadronGeneralProcess::ChannelWeights(G4double kineticEnergy,
                                             const G4MaterialCutsCouple* couple,
                                             G4double* weight) {
  if (couple != nullptr && fLast.table != nullptr && kineticEnergy > 0. &&
      couple->GetMaterial() == fLast.material && kineticEnergy == fLast.energy &&
      !fLast.table->bySum[fLast.i]) {
    const G4int i = fLast.i;
    for (G4int k = 0; k < kMaxChannels; ++k) {
      const G4double* share = fLast.table->share[k].data();
      weight[k] = share[i] + fLast.f * (share[i + 1] - share[i]);
    }
    return;
  }
  ChannelCrossSections(kineticEnergy, couple, weight);
}

G4double G4HadronGeneralProcess::GetCrossSectionPerVolume(G4double kineticEnergy,
                                                           const G4MaterialCutsCouple* couple) {
  return LookUp(kineticEnergy, couple);
}

G4double G4HadronGeneralProcess::GetMeanFreePath(const G4Track& track, G4double,
                                                  G4ForceCondition*) {
  const G4double sigma = LookUp(track.GetKineticEnergy(), track.GetMaterialCutsCouple());
  return sigma > 0. ? 1. / sigma : DBL_MAX;
}

G4double G4HadronGeneralProcess::PostStepGetPhysicalInteractionLength(
    const G4Track& track, G4double previousStepSize, G4ForceCondition* condition) {
  // the count is drawn first, as it was when the time cut was a process of its own
  if (theNumberOfInteractionLengthLeft < 0.0) ResetNumberOfInteractionLengthLeft();
  *condition = NotForced;
  fKilling = fKiller != nullptr && fKiller->Kills(track);
  if (fKilling) return 0.;
  return DiscreteProposal(GetMeanFreePath(track, previousStepSize, condition));
}

G4int G4HadronGeneralProcess::SelectChannel(G4double kineticEnergy,
                                             const G4MaterialCutsCouple* couple, G4double u) {
  // the same energy as the step's look-up: its grid position is reused
  LookUp(kineticEnergy, couple);
  G4double sigma[kMaxChannels];
  ChannelWeights(kineticEnergy, couple, sigma);
  return Pick(sigma, u);
}

G4int G4HadronGeneralProcess::Pick(const G4double* weight, G4double u) {
  G4double total = 0.;
  for (G4int k = 0; k < kMaxChannels; ++k) total += weight[k] > 0. ? weight[k] : 0.;
  G4double pick = u * total;
  G4int chosen = -1;
  for (G4int k = 0; k < kMaxChannels; ++k) {
    if (!(weight[k] > 0.)) continue;
    chosen = k;
    if (pick < weight[k]) break;
    pick -= weight[k];
  }
  return chosen;  // rounding past the end: the last channel that has a cross section
}

void G4HadronGeneralProcess::WeightsAtLast(G4double* weight) const {
  const MaterialTable& table = *fLast.table;
  const G4int i = fLast.i;
  const G4double f = fLast.f;
  if (!table.bySum[static_cast<std::size_t>(i)]) {
    for (G4int k = 0; k < kMaxChannels; ++k) {
      const G4double* share = table.share[static_cast<std::size_t>(k)].data();
      weight[k] = share[i] + f * (share[i + 1] - share[i]);
    }
    return;
  }
  for (G4int k = 0; k < kMaxChannels; ++k) {
    weight[k] = G4HadronicTableValue(table.sigma[static_cast<std::size_t>(k) + 1].data(),
                                     table.logSigma[static_cast<std::size_t>(k) + 1].data(), i, f);
  }
}

G4VParticleChange* G4HadronGeneralProcess::PostStepDoIt(const G4Track& track,
                                                         const G4Step& step) {
  ClearNumberOfInteractionLengthLeft();
  if (fKilling) {
    fKilling = false;
    step.GetPostStepPoint()->SetProcessDefinedStep(fKiller);
    return fKiller->PostStepDoIt(track, step);
  }
  // The channel is picked at the energy the step's distance was drawn at, the pre-step one (a
  // neutron's energy does not change along its step; a proton's does, and each channel then
  // acts at the energy the track has now, as separate processes would).
  const G4double kineticEnergy = step.GetPreStepPoint()->GetKineticEnergy();
  const G4MaterialCutsCouple* couple = track.GetMaterialCutsCouple();
  const G4double u = G4UniformRand();
  G4int k;
  if (couple != nullptr && fLast.table != nullptr && couple->GetMaterial() == fLast.material &&
      kineticEnergy == fLast.energy) {
    // the step's look-up is at this energy and material: its grid position serves the pick
    G4double weight[kMaxChannels];
    WeightsAtLast(weight);
    k = Pick(weight, u);
  } else {
    k = SelectChannel(kineticEnergy, couple, u);
  }
  if (k < 0) {
    // nothing to interact with here (the proposal had no length then): nothing changes
    aParticleChange.Initialize(track);
    return &aParticleChange;
  }
  G4HadronicProcess* channel = fChannels[static_cast<std::size_t>(k)];
  // what the step records and the scoring show is the channel that acted
  step.GetPostStepPoint()->SetProcessDefinedStep(channel);
  return channel->PostStepDoIt(track, step);
}

G4bool G4HadronGeneralProcess::GetSecondaryParticles(
    std::vector<const G4ParticleDefinition*>& made) const {
  // what its channels make
  made.clear();
  for (G4int k = 0; k < fNumChannels; ++k) {
    const G4HadronicProcess* channel = fChannels[static_cast<std::size_t>(k)];
    std::vector<const G4ParticleDefinition*> some;
    if (channel == nullptr || !channel->GetSecondaryParticles(some)) return false;
    for (const G4ParticleDefinition* p : some) {
      if (std::find(made.begin(), made.end(), p) == made.end()) made.push_back(p);
    }
  }
  return true;
}
