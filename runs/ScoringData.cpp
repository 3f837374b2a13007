#include "ScoringData.h"

#include "CLHEP/Units/SystemOfUnits.h"

ScoringData::ScoringData()
    : interactionCount(0),
      stepLengthSum(0.0),
      maxDepth(-1.0e8 * CLHEP::m),
      recordStream(nullptr) {}

void ScoringData::addInteraction(double stepLength) {
  interactionCount += 1;
  stepLengthSum += stepLength;
}

void ScoringData::addPathLength(double length) { stepLengthSum += length; }

void ScoringData::clearInteractions() {
  interactionCount = 0;
  stepLengthSum = 0.0;
}

double ScoringData::getMeanFreePath() const {
  return stepLengthSum / static_cast<double>(interactionCount);
}

void ScoringData::addDeposit(double preDepth, double depth, double energy) {
  if (depth > maxDepth) maxDepth = depth;
  deposits.push_back(energy);
  depths.push_back(depth);
  preDepths.push_back(preDepth);
}

