#pragma once

#include "G4VModularPhysicsList.hh"
#include "TFTFP_BERT.hh"

using FTFP_BERT = TFTFP_BERT<G4VModularPhysicsList>;
