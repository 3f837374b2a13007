// Physical constants in internal units (CLHEP, from CODATA).
#pragma once

#include <CLHEP/Units/PhysicalConstants.h>

#include "G4SystemOfUnits.hh"
