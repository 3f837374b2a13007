// The scoring store of one kernel initialisation: the stepping actions fill it during the events,
// the calculations read it afterwards. In a run on worker threads each thread scores into a store
// of its own (newThreadStore) that is merged into the kernel's at the end of the run; sums are
// kept so that the merged store does not depend on how the primaries were shared out.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DoseHistogram.h"
#include "ExactSum.h"
#include "RunResult.h"

class G4Step;

class ScoringData {
 public:
  // Thrown from addStepRecord when the record stream has failed; the run that set the stream
  // turns it into the write error with its reason.
  struct RecordWriteFailed : std::runtime_error {
    RecordWriteFailed() : std::runtime_error("writing the step table failed") {}
  };

  ScoringData();

  // An empty store for one worker thread, set up like this one (the record stream included).
  ScoringData* newThreadStore() const;
  // Adds what a thread's store scored. Not thread-safe: the caller holds a lock.
  void merge(const ScoringData& part);

  // Mean free path: one discrete interaction ending a path of stepLength [mm] in the target.
  void addInteraction(double stepLength);
  // Path [mm] travelled in the target without an interaction at its end.
  void addPathLength(double length);
  void clearInteractions();
  // Track-length estimate: summed path / number of interactions [mm]; inf or nan when no
  // interaction was counted, as floating-point division gives.
  double getMeanFreePath() const;
  int getInteractionCount() const { return interactionCount; }
  double getStepLengthSum() const { return stepLengthSum.value(); }

  // Depth dose. The axis is set before the run when it is known (depth [mm] > 0, bins >= 1;
  // std::invalid_argument otherwise) and the deposits go straight into its histogram; without
  // one they go into a growing store and the run chooses the axis afterwards. Thread stores
  // (newThreadStore) get the same axis.
  void setDoseAxis(double depth, int bins);
  bool hasDoseAxis() const { return fixedDose.getNumberOfBins() > 0; }
  double getDoseAxisDepth() const { return fixedDose.getDepth(); }  // 0 without an axis
  int getDoseAxisBins() const { return fixedDose.getNumberOfBins(); }
  // Energy [MeV] deposited along a step from preDepth to depth [mm].
  void addDeposit(double preDepth, double depth, double energy);
  // A deposit at one point.
  void addDeposit(double depth, double energy) { addDeposit(depth, depth, energy); }
  // Into how many parts a step from preDepth to depth is worth cutting: on an axis 1 when its
  // ends lie in one bin, else about the number of bins it crosses, at most cap (>= 1); without
  // one cap for any step of some length.
  int depositParts(double preDepth, double depth, int cap) const;
  // One deposit laid out along its step in n equal parts: part i holds energy times
  // (cumulative[i + 1] - cumulative[i]), cumulative as lossProfile gives it (n + 1 values from 0
  // to 1, not falling).
  void addDeposit(double preDepth, double depth, double energy, const double* cumulative, int n);
  // Adds the deposits scored by another store of the same dose set-up (merge does this too);
  // std::invalid_argument when the axes differ.
  void mergeDeposits(const ScoringData& other);
  // Deepest post-step depth of any deposit [mm].
  double getMaxDepth() const { return maxDepth; }
  long long getNumberOfDeposits() const { return depositCount; }
  // The histogram of the fixed axis (empty without one) and the growing store (null unless a
  // deposit arrived without an axis).
  const orvel::DoseHistogram& getDoseHistogram() const { return fixedDose; }
  const orvel::GrowingDoseHistogram* getGrowingDose() const {
    return growingDose ? &*growingDose : nullptr;
  }
  // The first deposits as they were scored, kept for the log.
  struct Deposit {
    double preDepth;  // [mm]
    double depth;     // [mm]
    double energy;    // [MeV]
  };
  static constexpr std::size_t kKeptDeposits = 10;
  const std::vector<Deposit>& getFirstDeposits() const { return firstDeposits; }

  // Thin target: formats the step as one line. With a record stream set, the line is written to
  // it at once, preceded by "\n", and nothing is kept, so memory stays flat however long the
  // event; otherwise it is appended to the records.
  void addStepRecord(const G4Step* step);
  void setRecordStream(std::ostream* stream) { recordStream = stream; }
  std::ostream* getRecordStream() const { return recordStream; }
  std::size_t getNumberOfRecords() const { return records.size(); }
  const std::string& getRecord(std::size_t i) const { return records[i]; }

  // Thin target: counts what became of the primaries, the energy left in the slab (the box
  // "Target" centred on the origin, beam along x) and the secondaries, and keeps the step as a
  // table row (up to ThinTargetSummary::kMaxSteps rows).
  void addThinTargetStep(const G4Step* step);
  void clearThinTarget();
  void mergeThinTarget(const ScoringData& part);
  // The summary so far; primaries stays 0 (the run knows how many it shot). Energies [MeV].
  ThinTargetSummary getThinTarget() const;

  // Writes the record line of a step (no line end): track ID, parent ID, particle, post-step
  // position in m, defining process, kinetic-energy change in keV, number of secondaries.
  static void formatStepRecord(std::ostream& out, const G4Step* step);

 private:
  void countDeposit(double preDepth, double depth, double energy);
  void addToDose(double preDepth, double depth, double energy);

  int interactionCount;
  ExactSum stepLengthSum;  // [mm]
  double maxDepth;        // [mm]
  long long depositCount;
  orvel::DoseHistogram fixedDose;
  std::optional<orvel::GrowingDoseHistogram> growingDose;
  std::vector<Deposit> firstDeposits;
  std::vector<std::string> records;
  std::ostream* recordStream;
  ThinTargetSummary thin;
  double transmittedEnergySum = 0.0;  // [MeV]
};
