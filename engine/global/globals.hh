#pragma once

#include "G4Exception.hh"
#include "G4ThreeVector.hh"
#include "G4Types.hh"
#include "G4ios.hh"
