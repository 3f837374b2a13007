// One internal unit system, CLHEP's: mm, ns, MeV, eplus. Multiply by a unit on the way in, divide
// on the way out.
#pragma once

#include <CLHEP/Units/SystemOfUnits.h>

using namespace CLHEP;
