/*
 * Converts a point's beta to speed; massless points give c_light.
 */
#include "G4StepPoint.hh"

#include "G4PhysicalConstants.hh"

G4double G4StepPoint::GetVelocity() const { return GetBeta() * c_light; }
