#pragma once

// NotForced: the post-step action runs only if its process limited the step.
// Forced: it runs on every step the track survives (bookkeeping such as msc or transportation).
// StronglyForced: it runs on every step, even after the track was killed.
enum G4ForceCondition {
  InActivated,
  Forced,
  NotForced,
  Conditionally,
  ExclusivelyForced,
  StronglyForced
};
