/*
 * Run start and end hooks that do nothing unless overridden.
 */
#pragma once

class G4Run;

class G4UserRunAction {
 public:
  virtual ~G4UserRunAction() = default;
  virtual void BeginOfRunAction(const G4Run*) {}
  virtual void EndOfRunAction(const G4Run*) {}
};
