#pragma once

// What ended a step.
enum G4StepStatus {
  fWorldBoundary,         // left the world
  fGeomBoundary,          // reached the boundary of a volume
  fAtRestDoItProc,        // an at-rest process acted
  fAlongStepDoItProc,     // a continuous step limit (range limit, multiple scattering)
  fPostStepDoItProc,      // a discrete interaction acted
  fUserDefinedLimit,      // a user step limit
  fExclusivelyForcedProc, // a process forced exclusively
  fUndefined              // not set yet (the first pre-step point)
};
