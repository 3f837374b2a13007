// Scoring of the depth-dose run: energy deposited against depth along the beam axis, filled
// straight from the steps so memory does not grow with the number of primaries or their energy.
//
// A step's deposit is spread uniformly between the depths of its two ends (charged particles lose
// energy all along a step); the part of a step upstream of the entrance face counts in the first
// bin. Histograms of the same set-up add, so each worker thread can score its own and the run
// merges them at its end; every bin is an order-independent sum, so the merged histogram is the
// same to the last bit however the primaries were shared out.
#pragma once

#include <vector>

#include "ExactSum.h"

namespace orvel {

// Bin of a point at depth x for bin size w: bin b holds (b w, (b + 1) w]; depths at 0 or below
// go to bin 0, depths at or beyond n w to bin n - 1.
int depthBin(double x, double w, int n);

// Adds energy e, spread uniformly between depths a and b, to hist (bins of size w from 0). The
// part upstream of 0 counts in the first bin; the part beyond the last bin is returned (not
// added).
double spreadDeposit(std::vector<double>& hist, double w, double a, double b, double e);

// A fixed axis from 0 to depth [mm] in n equal bins, plus the energy deposited beyond it.
class DoseHistogram {
 public:
  DoseHistogram() = default;  // no axis, no bins
  // depth > 0 and finite, bins >= 1; otherwise std::invalid_argument.
  DoseHistogram(double depth, int bins);

  // Energy e [MeV] deposited along a step between depths a and b [mm].
  void add(double a, double b, double e);
  // Adds the contents of a histogram of the same axis; std::invalid_argument for another axis.
  void merge(const DoseHistogram& other);
  bool sameAxis(const DoseHistogram& other) const;

  int getNumberOfBins() const { return steps.empty() ? 0 : static_cast<int>(steps.size()) - 1; }
  double getDepth() const { return depth; }     // end of the axis [mm]
  double getBinWidth() const { return width; }  // [mm]
  double getLowerEdge(int i) const { return width * static_cast<double>(i); }  // [mm]
  // Contents [MeV]: getBins() in one pass; getBin(i) sums i + 1 entries.
  std::vector<double> getBins() const;
  double getBin(int i) const;
  double getBeyond() const { return beyond.value(); }  // deposited deeper than the axis [MeV]
  double getInAxis() const;                            // sum of the bins [MeV]
  double getTotal() const { return getInAxis() + getBeyond(); }

  // Adds energy e directly to bin i (for a histogram rebinned from another store).
  void addToBin(int i, double e);

 private:
  // Adds each to every bin from first to last - 1: two entries, however long the run, so a long
  // step over fine bins costs no more than a short one.
  void addRun(int first, int last, double each);
  // The parts of a step (as spread gives them) added with each term's range checked: a deposit
  // that is not finite or too large for the fixed point.
  [[gnu::noinline]] void addPartsChecked(int first, double pFirst, int last, double pLast,
                                         double each);

  double depth = 0.0;     // [mm]
  double width = 0.0;     // [mm]
  double invWidth = 0.0;  // 1 / width [1/mm]
  int binCount = 0;       // number of bins
  double axisEnd = 0.0;   // width times the number of bins [mm]
  // Bin i holds the sum of entries 0 .. i (n + 1 entries, the last closing runs that reach the
  // end of the axis) [MeV].
  std::vector<ExactSum> steps;
  ExactSum beyond;  // [MeV]
};

// Deposits against depth when the axis is not known before the run: a fixed number of fine bins
// from 0 whose width doubles, neighbouring pairs merged, whenever a deposit lands beyond the end.
// Memory stays the same however deep the deposits go; the resolution is the end depth divided by
// the number of fine bins. A deposit counts at the middle of its step: then a bin after any
// number of doublings holds exactly the deposits it would have held had it been that wide from
// the start, so stores that grew apart on several threads merge to the same bits.
class GrowingDoseHistogram {
 public:
  static constexpr int kFineBins = 1 << 16;  // 2 MB per store (one per thread)

  // initialWidth [mm] > 0, bins >= 2 and even; otherwise std::invalid_argument.
  explicit GrowingDoseHistogram(double initialWidth = 1.0e-3, int bins = kFineBins);

  void add(double a, double b, double e);
  // Adds another store of the same initial width and bin count (the coarser width wins).
  void merge(const GrowingDoseHistogram& other);

  double getBinWidth() const { return width; }  // current fine-bin width [mm]
  double getEnd() const { return width * static_cast<double>(bins.size()); }  // [mm]
  double getTotal() const;                                                    // [MeV]
  std::vector<double> getBins() const;

  // Smallest depth [mm] within which the fraction f (0 < f <= 1) of the deposited energy lies,
  // linear within a fine bin; 0 when nothing was deposited.
  double depthHolding(double f) const;
  // Spreads the contents onto the axis of target (uniformly within each fine bin); what lies
  // beyond target's axis goes to its beyond sum.
  void fill(DoseHistogram& target) const;

 private:
  void coarsen();  // doubles the width, merging bin pairs
  void growTo(double depth);

  double initialWidth;
  double width;                // [mm]
  std::vector<ExactSum> bins;  // [MeV]
};

}  // namespace orvel
