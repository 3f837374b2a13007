// Console streams of the engine. They are the process's standard streams, so a caller can capture
// them by swapping std::cout's buffer.
#pragma once

#include <iostream>

inline std::ostream& G4cout = std::cout;
inline std::ostream& G4cerr = std::cerr;
#define G4endl std::endl
