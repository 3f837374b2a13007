#pragma once

#include <CLHEP/Vector/ThreeVector.h>

using G4ThreeVector = CLHEP::Hep3Vector;
