// Random numbers come from CLHEP's static engine with its default type and seed, so a fresh
// process repeats the same sequence.
#pragma once

#include <CLHEP/Random/Randomize.h>

#define G4UniformRand() CLHEP::HepRandom::getTheEngine()->flat()
