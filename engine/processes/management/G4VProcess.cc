/*
 * Keeps the interaction-length state that processes share and gives defaults for the optional
 * parts of a process. A negative count of interaction lengths means that none is sampled, which is
 * how StartTracking leaves it. A reset draws a new count and remembers it as the initial one, and
 * each subtraction lowers the count by the step measured in mean free paths. The initial count
 * less what is left is the number traversed.
 */
#include "G4VProcess.hh"

#include <cmath>
#include <ostream>

#include "G4ios.hh"
#include "Randomize.hh"

G4VProcess::G4VProcess(const G4String& name, G4ProcessType type)
    : theProcessName(name), theProcessType(type) {
  pParticleChange = &aParticleChange;
}

// A member added to the class has to be added to this list too, or the copy gets its default
// value. A subclass that points pParticleChange at a change of its own must do so again in its
// copy constructor.
G4VProcess::G4VProcess(const G4VProcess& other)
    : pParticleChange(&aParticleChange),
      theNumberOfInteractionLengthLeft(other.theNumberOfInteractionLengthLeft),
      currentInteractionLength(other.currentInteractionLength),
      theInitialNumberOfInteractionLength(other.theInitialNumberOfInteractionLength),
      theProcessName(other.theProcessName),
      theProcessType(other.theProcessType),
      theProcessSubType(other.theProcessSubType),
      thePILfactor(other.thePILfactor),
      enableAtRestDoIt(other.enableAtRestDoIt),
      enableAlongStepDoIt(other.enableAlongStepDoIt),
      enablePostStepDoIt(other.enablePostStepDoIt),
      fAppliesAlongStepDirectly(other.fAppliesAlongStepDirectly),
      verboseLevel(other.verboseLevel) {}

void G4VProcess::ApplyAlongStep(const G4Track& track, G4Step& step) {
  // a process that does not apply its action itself: its change, filled and applied
  G4VParticleChange* change = AlongStepDoIt(track, step);
  if (change != nullptr) change->UpdateStepForAlongStep(&step);
}

void G4VProcess::StartTracking(G4Track*) {
  currentInteractionLength = -1.0;
  ClearNumberOfInteractionLengthLeft();
}

G4double G4VProcess::GetCrossSectionPerVolume(G4double, const G4MaterialCutsCouple*) {
  return 0.0;
}

void G4VProcess::ResetNumberOfInteractionLengthLeft() {
  // finite: -ln(1 - u) with 1 - u in (0, 1], or the ziggurat's
  theNumberOfInteractionLengthLeft = G4Random::Exponential();
  theInitialNumberOfInteractionLength = theNumberOfInteractionLengthLeft;
}

void G4VProcess::SubtractNumberOfInteractionLengthLeft(G4double previousStepSize) {
  // A negative count marks "not sampled" and must stay so for the next proposal to draw one.
  if (theNumberOfInteractionLengthLeft < 0.0) return;
  // Without a usable mean free path the step used up no interaction lengths, and a zero one would
  // be a division by zero.
  if (currentInteractionLength <= 0.0 || currentInteractionLength >= DBL_MAX) return;
  // With 2 lengths left and a mean free path of 10 mm, a step of 5 mm leaves 1.5.
  theNumberOfInteractionLengthLeft -= previousStepSize / currentInteractionLength;
  // Rounding can take the count just below zero, which would read as "not sampled" and draw
  // afresh. Zero instead makes the next proposal a step of no length.
  if (theNumberOfInteractionLengthLeft < 0.0) theNumberOfInteractionLengthLeft = 0.0;
}

G4double G4VProcess::GetTotalNumberOfInteractionLengthTraversed() const {
  return theInitialNumberOfInteractionLength - theNumberOfInteractionLengthLeft;
}

const G4String& G4VProcess::GetProcessTypeName(G4ProcessType type) {
  // Indexed by the enum's value, so the order has to follow G4ProcessType, with fUCN as the last
  // entry.
  static const G4String names[] = {"NotDefined", "Transportation", "Electromagnetic", "Optical",
                                   "Hadronic", "Photolepton_hadron", "Decay", "General",
                                   "Parameterisation", "UserDefined", "Parallel", "Phonon",
                                   "UCN"};
  static const G4String unknown = "Unknown";
  const int index = static_cast<int>(type);
  return (index >= 0 && index <= static_cast<int>(fUCN)) ? names[index] : unknown;
}

void G4VProcess::DumpInfo() const {
  G4cout << "\nProcess " << theProcessName << " (" << GetProcessTypeName(theProcessType) << ")"
         << G4endl;
}

void G4VProcess::ProcessDescription(std::ostream& out) const {
  out << theProcessName << ": no description\n";
}

G4bool G4VProcess::GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const {
  made.clear();
  return false;
}
