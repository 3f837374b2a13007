#include "G4EventManager.hh"

#include <algorithm>

#include "G4DynamicParticle.hh"
#include "G4Event.hh"
#include "G4Exception.hh"
#include "G4Navigator.hh"
#include "G4PrimaryVertex.hh"
#include "G4StackManager.hh"
#include "G4Threading.hh"
#include "G4SystemOfUnits.hh"
#include "G4TrackingManager.hh"
#include "G4UserEventAction.hh"
#include "G4VPhysicalVolume.hh"
#include "Randomize.hh"

G4EventManager* G4EventManager::fInstance = nullptr;
thread_local G4EventManager* G4EventManager::fWorkerInstance = nullptr;

G4EventManager* G4EventManager::GetEventManager() {
  return G4Threading::IsWorkerThread() ? fWorkerInstance : fInstance;
}

G4EventManager::G4EventManager()
    : fTrackingManager(new G4TrackingManager()), fStackManager(new G4StackManager()) {
  (G4Threading::IsWorkerThread() ? fWorkerInstance : fInstance) = this;
}

G4EventManager::~G4EventManager() {
  delete fStackManager;
  delete fTrackingManager;
  if (fInstance == this) fInstance = nullptr;
  if (fWorkerInstance == this) fWorkerInstance = nullptr;
}

void G4EventManager::SetUserAction(G4UserEventAction* action) {
  fUserEventAction = action;
  if (action != nullptr) action->SetEventManager(this);
}

void G4EventManager::SetUserAction(G4UserSteppingAction* action) {
  fTrackingManager->SetUserAction(action);
}

void G4EventManager::SetUserAction(G4UserTrackingAction* action) {
  fTrackingManager->SetUserAction(action);
}

G4UserSteppingAction* G4EventManager::GetUserSteppingAction() const {
  return fTrackingManager->GetUserSteppingAction();
}

G4UserTrackingAction* G4EventManager::GetUserTrackingAction() const {
  return fTrackingManager->GetUserTrackingAction();
}

void G4EventManager::AbortCurrentEvent() {
  fAbort = true;
  fTrackingManager->EventAborted();
}

namespace {
// The particles of a vertex that can become tracks (those with a definition), in order.
std::vector<G4PrimaryParticle*> TrackableParticles(const G4PrimaryVertex* vertex) {
  std::vector<G4PrimaryParticle*> particles;
  for (G4int p = 0; p < vertex->GetNumberOfParticle(); ++p) {
    G4PrimaryParticle* primary = vertex->GetPrimary(p);
    if (primary->GetParticleDefinition() != nullptr) particles.push_back(primary);
  }
  return particles;
}
}  // namespace

void G4EventManager::FeedPrimaries(G4Event* event) {
  G4Navigator* navigator =
      G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking();
  // First the layout: which stored vertices lie in the world, and how many tracks come before
  // each, so that primaries keep the IDs 1..N in vertex order however they are fed.
  struct Block {
    G4PrimaryVertex* vertex;
    G4int copies;
    std::vector<G4PrimaryParticle*> particles;
    G4int firstID;  // ID of the first track of the block, less one
  };
  std::vector<Block> blocks;
  long long outside = 0;
  G4ThreeVector firstOutside;
  G4int tracks = 0;
  for (G4int k = 0; k < event->GetNumberOfStoredVertices(); ++k) {
    Block block{};
    block.vertex = event->GetStoredVertex(k, &block.copies);
    block.particles = TrackableParticles(block.vertex);
    if (block.particles.empty()) continue;
    const G4ThreeVector direction = block.particles.front()->GetMomentumDirection();
    if (navigator->LocateGlobalPointAndSetup(block.vertex->GetPosition(), &direction) == nullptr) {
      if (outside == 0) firstOutside = block.vertex->GetPosition();
      outside += static_cast<long long>(block.copies) * block.particles.size();
      continue;
    }
    block.firstID = tracks;
    tracks += block.copies * static_cast<G4int>(block.particles.size());
    blocks.push_back(std::move(block));
  }
  if (outside > 0) {
    G4ExceptionDescription what;
    what << outside << " primary particle(s) of event " << event->GetEventID()
         << " start outside the world volume";
    if (const G4VPhysicalVolume* world = navigator->GetWorldVolume()) {
      what << " \"" << world->GetName() << "\"";
    }
    what << " (the first at " << firstOutside / mm
         << " mm) and were not tracked; make the world large enough to hold the source";
    G4Exception("G4EventManager::ProcessOneEvent", "EVENT201", JustWarning, what);
  }
  // Secondaries are numbered after every primary.
  fTrackIDCounter = tracks;
  for (auto block = blocks.rbegin(); block != blocks.rend() && !fAbort; ++block) {
    const G4int n = static_cast<G4int>(block->particles.size());
    for (G4int c = block->copies - 1; c >= 0 && !fAbort; --c) {
      for (G4int p = n - 1; p >= 0 && !fAbort; --p) {
        G4PrimaryParticle* primary = block->particles[static_cast<std::size_t>(p)];
        auto* particle = new G4DynamicParticle(primary->GetParticleDefinition(),
                                               primary->GetMomentumDirection(),
                                               primary->GetKineticEnergy());
        particle->SetPrimaryParticle(primary);
        auto* track = new G4Track(particle, block->vertex->GetT0(), block->vertex->GetPosition());
        track->SetTrackID(block->firstID + c * n + p + 1);
        track->SetParentID(0);
        primary->SetTrackID(track->GetTrackID());
        fStackManager->PushOneTrack(track);
        TrackStack(event, nullptr, nullptr);
      }
    }
  }
}

void G4EventManager::TrackStack(G4Event* event, std::vector<G4VTrajectory*>* collect,
                                std::atomic<G4int>* sharedTrackID) {
  while (G4Track* track = fStackManager->PopNextTrack()) {
    fCurrentTrack = track;
    // Beyond the limit a trajectory is not even made: a shower of millions of tracks would
    // otherwise keep every point of every one of them.
    const G4int store = fTrackingManager->GetStoreTrajectory();
    const G4bool full = store != 0 && fTrajectoryLimit > 0 &&
                        fKept >= static_cast<std::size_t>(fTrajectoryLimit);
    if (full) {
      fTrackingManager->SetStoreTrajectory(0);
      ++fNotKept;
    }
    try {
      fTrackingManager->ProcessOneTrack(track);
    } catch (...) {
      if (full) fTrackingManager->SetStoreTrajectory(store);
      throw;
    }
    if (full) fTrackingManager->SetStoreTrajectory(store);
    // Secondaries are numbered in the order they were made, then stacked (LIFO).
    G4TrackVector* secondaries = fTrackingManager->GimmeSecondaries();
    for (G4Track* secondary : *secondaries) {
      secondary->SetTrackID(sharedTrackID != nullptr ? ++*sharedTrackID : ++fTrackIDCounter);
      if (fAbort) secondary->SetTrackStatus(fKillTrackAndSecondaries);
      fStackManager->PushOneTrack(secondary);
    }
    secondaries->clear();
    if (G4VTrajectory* trajectory = fTrackingManager->GimmeTrajectory()) {
      ++fKept;
      if (collect != nullptr) {
        collect->push_back(trajectory);
      } else {
        if (event->GetTrajectoryContainer() == nullptr) {
          event->SetTrajectoryContainer(new G4TrajectoryContainer());
        }
        event->GetTrajectoryContainer()->push_back(trajectory);
      }
    }
    delete track;
    fCurrentTrack = nullptr;
    // Another thread (or the master) stopping a shared event ends a long history early.
    if (fSharedAbort != nullptr && fSharedAbort->load(std::memory_order_relaxed)) fAbort = true;
    if (fAbort) {
      fStackManager->ClearStack();
      // A shared event is marked by the master once every worker has stopped.
      if (sharedTrackID == nullptr) event->SetEventAborted();
      break;
    }
  }
}

void G4EventManager::DiscardEventState() {
  // Leave nothing of the broken event behind for the next one.
  fStackManager->ClearStack();
  G4TrackVector* secondaries = fTrackingManager->GimmeSecondaries();
  for (G4Track* secondary : *secondaries) delete secondary;
  secondaries->clear();
  delete fTrackingManager->GimmeTrajectory();
  delete fCurrentTrack;
  fCurrentTrack = nullptr;
  fCurrentEvent = nullptr;
}

void G4EventManager::ProcessOneEvent(G4Event* event) {
  fCurrentEvent = event;
  fAbort = false;
  fTrackIDCounter = 0;
  fKept = 0;
  fNotKept = 0;
  fStackManager->ClearStack();
  try {
    if (fUserEventAction != nullptr) fUserEventAction->BeginOfEventAction(event);
    FeedPrimaries(event);
    if (fNotKept > 0) {
      if (event->GetTrajectoryContainer() == nullptr) {
        event->SetTrajectoryContainer(new G4TrajectoryContainer());
      }
      event->GetTrajectoryContainer()->CountNotKept(fNotKept);
    }
    if (fUserEventAction != nullptr) fUserEventAction->EndOfEventAction(event);
  } catch (...) {
    DiscardEventState();
    throw;
  }
  fCurrentEvent = nullptr;
}

void G4EventManager::ProcessSharedEvent(SharedEvent& shared, G4StreamEngine& engine,
                                        std::vector<G4VTrajectory*>& trajectories) {
  G4Event* event = shared.event;
  fCurrentEvent = event;
  fAbort = false;
  fSharedAbort = &shared.abort;
  fKept = 0;
  fNotKept = 0;
  fStackManager->ClearStack();
  G4Navigator* navigator =
      G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking();
  try {
    if (fUserEventAction != nullptr) fUserEventAction->BeginOfEventAction(event);
    for (;;) {
      if (shared.abort.load(std::memory_order_relaxed)) fAbort = true;
      if (fAbort) break;
      const std::size_t i = shared.next.fetch_add(1);
      if (i >= shared.Count()) break;
      const SharedEvent::Primary at = shared.At(i);
      const G4PrimaryVertex* vertex = at.vertex;
      G4PrimaryParticle* primary = at.particle;
      const G4ThreeVector direction = primary->GetMomentumDirection();
      if (navigator->LocateGlobalPointAndSetup(vertex->GetPosition(), &direction) == nullptr) {
        ++shared.outside;
        ++shared.done;
        continue;
      }
      engine.SetStream(shared.seed, i);
      auto* particle = new G4DynamicParticle(primary->GetParticleDefinition(), direction,
                                             primary->GetKineticEnergy());
      particle->SetPrimaryParticle(primary);
      auto* track = new G4Track(particle, vertex->GetT0(), vertex->GetPosition());
      track->SetTrackID(static_cast<G4int>(i) + 1);
      track->SetParentID(0);
      primary->SetTrackID(track->GetTrackID());
      fStackManager->PushOneTrack(track);
      TrackStack(event, &trajectories, &shared.nextTrackID);
      if (fAbort) {
        shared.abort = true;
      } else {
        ++shared.done;
      }
    }
    shared.notKept += fNotKept;
    if (fUserEventAction != nullptr) fUserEventAction->EndOfEventAction(event);
  } catch (...) {
    fSharedAbort = nullptr;
    DiscardEventState();
    throw;
  }
  fSharedAbort = nullptr;
  fCurrentEvent = nullptr;
}

void G4EventManager::SharedEvent::Fill(G4Event* source) {
  event = source;
  blocks.clear();
  count = 0;
  for (G4int k = 0; k < source->GetNumberOfStoredVertices(); ++k) {
    G4int copies = 0;
    Block block{source->GetStoredVertex(k, &copies), {}, count};
    block.particles = TrackableParticles(block.vertex);
    if (block.particles.empty()) continue;
    count += static_cast<std::size_t>(copies) * block.particles.size();
    blocks.push_back(std::move(block));
  }
}

G4EventManager::SharedEvent::Primary G4EventManager::SharedEvent::At(std::size_t i) const {
  // the last block that starts at or before i
  auto block = std::upper_bound(blocks.begin(), blocks.end(), i,
                                [](std::size_t index, const Block& b) { return index < b.first; });
  --block;
  const std::size_t p = (i - block->first) % block->particles.size();
  return {block->vertex, block->particles[p]};
}
