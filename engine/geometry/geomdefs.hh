#pragma once

#include "G4Types.hh"

// "No boundary along this line" [mm].
constexpr G4double kInfinity = 9.0e99;
// Half-thickness of a surface [mm].
constexpr G4double kCarTolerance = 1.0e-9;

enum EInside { kOutside, kSurface, kInside };
