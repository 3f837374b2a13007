#pragma once

// Physical state of a material; an undefined state becomes solid or gas from the density.
enum G4State { kStateUndefined = 0, kStateSolid, kStateLiquid, kStateGas };
