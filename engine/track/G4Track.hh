// A particle being tracked: identity (track and parent IDs), dynamic state, position, time and
// the volume it is in. The track owns its dynamic particle. Pooled: new and delete reuse storage.
#pragma once

#include <cstddef>
#include <vector>

#include "G4DynamicParticle.hh"
#include "G4ThreeVector.hh"
#include "G4TrackStatus.hh"
#include "G4Types.hh"

class G4Step;
class G4VProcess;
class G4VPhysicalVolume;
class G4LogicalVolume;
class G4Material;
class G4MaterialCutsCouple;

// Position, times and weight live in the track itself, while energy and direction live in the
// dynamic particle. The accessors that forward to the particle need it to be non-null, which a
// default-constructed track does not satisfy.
class G4Track {
 public:
  G4Track() = default;
  // Takes ownership of the dynamic particle.
  G4Track(G4DynamicParticle* particle, G4double globalTime, const G4ThreeVector& position);
  ~G4Track();
  // A copy would share fParticle, and both destructors would delete it.
  G4Track(const G4Track&) = delete;
  G4Track& operator=(const G4Track&) = delete;

  G4int GetTrackID() const { return fTrackID; }
  void SetTrackID(G4int id) { fTrackID = id; }
  G4int GetParentID() const { return fParentID; }
  void SetParentID(G4int id) { fParentID = id; }

  const G4DynamicParticle* GetDynamicParticle() const { return fParticle; }
  G4DynamicParticle* GetDynamicParticle() { return fParticle; }
  const G4ParticleDefinition* GetParticleDefinition() const {
    return fParticle->GetParticleDefinition();
  }
  G4ParticleDefinition* GetDefinition() const { return fParticle->GetDefinition(); }

  // Energy and direction are not cached here, so a change made directly on the dynamic particle
  // shows at once.
  G4double GetKineticEnergy() const { return fParticle->GetKineticEnergy(); }
  void SetKineticEnergy(G4double energy) { fParticle->SetKineticEnergy(energy); }
  G4double GetTotalEnergy() const { return fParticle->GetTotalEnergy(); }
  const G4ThreeVector& GetMomentumDirection() const { return fParticle->GetMomentumDirection(); }
  void SetMomentumDirection(const G4ThreeVector& d) { fParticle->SetMomentumDirection(d); }
  G4ThreeVector GetMomentum() const { return fParticle->GetMomentum(); }
  G4double GetVelocity() const;  // [mm/ns]

  const G4ThreeVector& GetPosition() const { return fPosition; }
  void SetPosition(const G4ThreeVector& position) { fPosition = position; }
  G4double GetGlobalTime() const { return fGlobalTime; }
  void SetGlobalTime(G4double time) { fGlobalTime = time; }
  // The constructor sets only the global time; the local time starts at 0 for a new track.
  G4double GetLocalTime() const { return fLocalTime; }
  void SetLocalTime(G4double time) { fLocalTime = time; }
  G4double GetProperTime() const { return fProperTime; }
  void SetProperTime(G4double time) { fProperTime = time; }
  G4double GetWeight() const { return fWeight; }
  void SetWeight(G4double weight) { fWeight = weight; }

  // Volume the track is in, and the one it enters at the end of the current step.
  G4VPhysicalVolume* GetVolume() const { return fVolume; }
  // UpdateTrack sets this from the post-step point, and Stepping makes it the current volume once
  // the user action has run. During that action the two differ if the step crossed into another
  // volume. Null means the track has left the world.
  G4VPhysicalVolume* GetNextVolume() const { return fNextVolume; }
  void SetVolume(G4VPhysicalVolume* volume) { fVolume = volume; }
  void SetNextVolume(G4VPhysicalVolume* volume) { fNextVolume = volume; }
  G4Material* GetMaterial() const;
  G4Material* GetNextMaterial() const;
  const G4MaterialCutsCouple* GetMaterialCutsCouple() const;
  const G4MaterialCutsCouple* GetNextMaterialCutsCouple() const;

  G4TrackStatus GetTrackStatus() const { return fStatus; }
  void SetTrackStatus(G4TrackStatus status) { fStatus = status; }

  // Stepping increments this before anything else, so it is 0 until the first step and 1 during
  // it.
  G4int GetCurrentStepNumber() const { return fStepNumber; }
  void IncrementCurrentStepNumber() { ++fStepNumber; }
  // Sum of the true step lengths, added once at the end of each step. Steps of 2 and 3 mm give 5
  // mm.
  G4double GetTrackLength() const { return fTrackLength; }
  void AddTrackLength(G4double length) { fTrackLength += length; }
  // First holds the proposed physical length, then the step's own length after UpdateTrack, which
  // may differ if a process proposed a true path length.
  G4double GetStepLength() const { return fStepLength; }
  void SetStepLength(G4double length) { fStepLength = length; }
  // Not owned. The stepping manager sets it to its single reused step, so the contents describe
  // this track only while it is the one being stepped.
  const G4Step* GetStep() const { return fStep; }
  void SetStep(const G4Step* step) { fStep = step; }

  // Where and how the track was made.
  const G4ThreeVector& GetVertexPosition() const { return fVertexPosition; }
  // For a secondary, CollectSecondaries sets the vertex position, direction and energy again from
  // the track's state when it is handed over, replacing earlier values.
  void SetVertexPosition(const G4ThreeVector& p) { fVertexPosition = p; }
  const G4ThreeVector& GetVertexMomentumDirection() const { return fVertexDirection; }
  void SetVertexMomentumDirection(const G4ThreeVector& d) { fVertexDirection = d; }
  G4double GetVertexKineticEnergy() const { return fVertexKineticEnergy; }
  void SetVertexKineticEnergy(G4double e) { fVertexKineticEnergy = e; }
  // Null means not yet known. SetInitialStep fills it with the located volume only in that case,
  // so a secondary keeps the volume its parent was in.
  const G4LogicalVolume* GetLogicalVolumeAtVertex() const { return fVertexVolume; }
  void SetLogicalVolumeAtVertex(const G4LogicalVolume* v) { fVertexVolume = v; }
  const G4VProcess* GetCreatorProcess() const { return fCreator; }
  void SetCreatorProcess(const G4VProcess* process) { fCreator = process; }

  // Keep this pair together: each picks the pool or the global allocator by size, and both must
  // choose alike.
  static void* operator new(std::size_t size);
  static void operator delete(void* pointer, std::size_t size);

 private:
  G4int fTrackID = 0;
  G4int fParentID = 0;
  G4DynamicParticle* fParticle = nullptr;
  G4ThreeVector fPosition;
  G4double fGlobalTime = 0.0;
  G4double fLocalTime = 0.0;
  G4double fProperTime = 0.0;
  G4double fWeight = 1.0;
  G4VPhysicalVolume* fVolume = nullptr;
  G4VPhysicalVolume* fNextVolume = nullptr;
  G4TrackStatus fStatus = fAlive;
  // Also decides in InitializeStep whether the previous post-step status is carried over: only a
  // number above 1 does so.
  G4int fStepNumber = 0;
  G4double fTrackLength = 0.0;
  G4double fStepLength = 0.0;
  // Borrowed, as are the volume and creator pointers; the destructor frees only fParticle.
  const G4Step* fStep = nullptr;
  G4ThreeVector fVertexPosition;
  G4ThreeVector fVertexDirection;
  G4double fVertexKineticEnergy = 0.0;
  const G4LogicalVolume* fVertexVolume = nullptr;
  const G4VProcess* fCreator = nullptr;
};

using G4TrackVector = std::vector<G4Track*>;

// from's tracks added at the end of into: one is the usual case (a delta ray, a photon), and a
// range insert would move it through a library call.
inline void G4AppendTracks(G4TrackVector& into, const G4TrackVector& from) {
  if (from.size() == 1) {
    into.push_back(from.front());
  } else {
    // An empty from adds nothing. The two vectors must be distinct, because inserting a vector's
    // own range into itself is undefined. Only pointers are copied, so the caller must clear from
    // if ownership is to move.
    into.insert(into.end(), from.begin(), from.end());
  }
}
