#pragma once

// Whether an along-step process that proposes the shortest step may name the step's process.
enum G4GPILSelection { CandidateForSelection, NotCandidateForSelection };
