#pragma once

#include "G4VRangeToEnergyConverter.hh"
