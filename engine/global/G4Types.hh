// Basic scalar and string types of the engine's interface.
#pragma once

#include <cfloat>
#include <climits>
#include <complex>
#include <string>

using G4double = double;
using G4float = float;
using G4int = int;
using G4long = long;
using G4bool = bool;
using G4complex = std::complex<double>;
using G4String = std::string;
