#include "ScoringData.h"

#include <algorithm>
#include <cmath>

#include "CLHEP/Units/SystemOfUnits.h"

ScoringData::ScoringData()
    : interactionCount(0),
      maxDepth(-1.0e8 * CLHEP::m),
      depositCount(0),
      recordStream(nullptr) {}

ScoringData* ScoringData::newThreadStore() const {
  auto* store = new ScoringData();
  store->recordStream = recordStream;
  if (hasDoseAxis()) store->setDoseAxis(getDoseAxisDepth(), getDoseAxisBins());
  return store;
}

void ScoringData::merge(const ScoringData& part) {
  interactionCount += part.interactionCount;
  stepLengthSum.add(part.stepLengthSum);
  mergeDeposits(part);
  records.insert(records.end(), part.records.begin(), part.records.end());
  mergeThinTarget(part);
}

void ScoringData::addInteraction(double stepLength) {
  interactionCount += 1;
  stepLengthSum.add(stepLength);
}

void ScoringData::addPathLength(double length) { stepLengthSum.add(length); }

void ScoringData::clearInteractions() {
  interactionCount = 0;
  stepLengthSum = ExactSum();
}

double ScoringData::getMeanFreePath() const {
  return stepLengthSum.value() / static_cast<double>(interactionCount);
}

void ScoringData::setDoseAxis(double depth, int bins) {
  fixedDose = orvel::DoseHistogram(depth, bins);
}

void ScoringData::countDeposit(double preDepth, double depth, double energy) {
  if (depth > maxDepth) maxDepth = depth;
  ++depositCount;
  if (firstDeposits.size() < kKeptDeposits) firstDeposits.push_back({preDepth, depth, energy});
}

void ScoringData::addToDose(double preDepth, double depth, double energy) {
  if (hasDoseAxis()) {
    fixedDose.add(preDepth, depth, energy);
  } else {
    if (!growingDose) growingDose.emplace();
    growingDose->add(preDepth, depth, energy);
  }
}

void ScoringData::addDeposit(double preDepth, double depth, double energy) {
  countDeposit(preDepth, depth, energy);
  addToDose(preDepth, depth, energy);
}

int ScoringData::depositParts(double preDepth, double depth, int cap) const {
  // The growing store's width depends on what it has seen, which differs between threads: the
  // parts there must not, or a run would not give the same file on any number of threads.
  if (!hasDoseAxis()) return preDepth != depth ? cap : 1;
  const double width = fixedDose.getBinWidth();
  // upstream of the face and beyond the axis a bin each at most
  const double lo = std::max(std::min(preDepth, depth), 0.0);
  const double hi = std::min(std::max(preDepth, depth), fixedDose.getDepth());
  const double span = (hi - lo) / width;  // bins crossed, as a length
  if (!(span > 0.0) || std::floor(lo / width) == std::floor(hi / width)) return 1;
  if (!(span + 1.0 < static_cast<double>(cap))) return cap;
  return static_cast<int>(std::ceil(span)) + 1;
}

void ScoringData::addDeposit(double preDepth, double depth, double energy,
                             const double* cumulative, int n) {
  countDeposit(preDepth, depth, energy);
  const double length = depth - preDepth;
  double start = preDepth;
  for (int i = 0; i < n; ++i) {
    const double end = i + 1 == n ? depth : preDepth + length * (static_cast<double>(i + 1) / n);
    const double part = energy * (cumulative[i + 1] - cumulative[i]);
    if (part != 0.0) addToDose(start, end, part);
    start = end;
  }
}

void ScoringData::mergeDeposits(const ScoringData& other) {
  if (hasDoseAxis() || other.hasDoseAxis()) fixedDose.merge(other.fixedDose);
  if (other.growingDose) {
    if (growingDose) {
      growingDose->merge(*other.growingDose);
    } else {
      growingDose = other.growingDose;
    }
  }
  if (other.maxDepth > maxDepth) maxDepth = other.maxDepth;
  depositCount += other.depositCount;
  for (const Deposit& d : other.firstDeposits) {
    if (firstDeposits.size() >= kKeptDeposits) break;
    firstDeposits.push_back(d);
  }
}

