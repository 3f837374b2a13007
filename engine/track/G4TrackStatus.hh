#pragma once

enum G4TrackStatus {
  fAlive,                   // continue tracking
  fStopButAlive,            // at rest; at-rest processes act next
  fStopAndKill,             // stop and delete; secondaries are kept
  fKillTrackAndSecondaries, // stop and delete with its secondaries
  fSuspend,                 // back to the stack, tracked later
  fPostponeToNextEvent      // kept for the next event
};
