#pragma once

#include <CLHEP/Vector/TwoVector.h>

using G4TwoVector = CLHEP::Hep2Vector;
