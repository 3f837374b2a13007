#pragma once

class G4Event;

// Fills each new event with its primary vertices.
class G4VUserPrimaryGeneratorAction {
 public:
  virtual ~G4VUserPrimaryGeneratorAction() = default;
  virtual void GeneratePrimaries(G4Event* event) = 0;
};
