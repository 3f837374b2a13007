// Nucleons tracked by the whole engine (G4RunManager with FTFP_BERT) for the hadronic
// validations: a beam along +x from x = -200 mm in vacuum into a target filling x >= 0 (the
// half-space of the application's runs). A job runs in a child process of its own, so it gets a
// fresh run manager whatever else the test program has done; the child writes "key value" lines
// to a pipe and the parent reads them back.
#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "half_space_target.hh"
#include "G4ParticleGun.hh"
#include "G4ParticleTable.hh"
#include "G4SystemOfUnits.hh"
#include "G4VUserPrimaryGeneratorAction.hh"

namespace hadronic_tracking {

// What a child reported: numbers by key, and its warning lines; ok is false if it died.
struct Report {
  bool ok = false;
  std::map<std::string, double> values;
  std::string text;  // everything the child wrote, for failure messages
  double Get(const std::string& key) const {
    const auto it = values.find(key);
    return it == values.end() ? -1. : it->second;
  }
};

// Runs `job` in a child process; the job writes "key value" lines into the stream it is given.
inline Report RunInChild(const std::function<void(std::ostream&)>& job) {
  const orvel_test::ChildOutput child = orvel_test::RunInChild([&](std::string& bytes) {
    std::ostringstream out;
    int code = 0;
    try {
      job(out);
    } catch (const std::exception& e) {
      out << "exception " << e.what() << "\n";
      code = 3;
    }
    bytes = out.str();
    return code;
  });
  Report report;
  report.text = child.bytes;
  std::istringstream in(report.text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    double value = 0.;
    if (words >> key >> value) report.values[key] = value;
  }
  report.ok = child.ok;
  return report;
}

using tracking_target::HalfSpace;

// One particle per event along +x from x = -200 mm; particle and energy may change between runs.
// Set it after Initialize: the particles exist once the physics list has made them.
class Beam : public G4VUserPrimaryGeneratorAction {
 public:
  void Set(const std::string& particle, G4double energy) {
    fGun.SetParticleDefinition(G4ParticleTable::GetParticleTable()->FindParticle(particle));
    fGun.SetParticleEnergy(energy);
  }
  void GeneratePrimaries(G4Event* event) override {
    fGun.SetParticleMomentumDirection(G4ThreeVector(1., 0., 0.));
    fGun.SetParticlePosition(G4ThreeVector(-200. * mm, 0., 0.));
    fGun.GeneratePrimaryVertex(event);
  }

 private:
  G4ParticleGun fGun{1};
};

}  // namespace hadronic_tracking
