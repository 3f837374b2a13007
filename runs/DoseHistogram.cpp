#include "DoseHistogram.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvel {

namespace {

// Spreads e uniformly over [a, b] onto n bins of width w (invW = 1 / w) from 0 (the part upstream
// of 0 into bin 0). The parts go to addParts(first, pFirst, last, pLast, each): pFirst to bin
// first, and when last > first, pLast to bin last and each to every bin in between. Returns the
// part beyond n w. A point (a == b) goes to its bin by depthBin. One division per step: the
// parts are lengths times the deposit per length.
template <class AddParts>
double spread(int n, double w, double invW, double zmax, double a, double b, double e,
              AddParts addParts) {
  if (n == 0) return e;
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  const double length = hi - lo;
  if (!(length > 0.0) || !(w > 0.0)) {
    if (hi > zmax) return e;
    const int k = depthBin(hi, w, n);
    addParts(k, e, k, 0.0, 0.0);
    return 0.0;
  }
  const double perLength = e / length;  // [MeV/mm]
  double beyond = 0.0;
  if (lo < 0.0) addParts(0, (std::min(hi, 0.0) - lo) * perLength, 0, 0.0, 0.0);
  if (hi > zmax) beyond = (hi - std::max(lo, zmax)) * perLength;
  const double s = std::max(lo, 0.0);
  const double t = std::min(hi, zmax);
  if (!(t > s)) return beyond;
  auto edge = [w](int k) { return w * static_cast<double>(k); };
  // s in [edge(first), edge(first + 1)), t in (edge(last), edge(last + 1)], whatever the
  // rounding of the products.
  // (each edge computed once: the loops usually stop at their first test)
  int first = std::min(n - 1, static_cast<int>(s * invW));
  double firstEnd = edge(first + 1);
  while (first < n - 1 && firstEnd <= s) firstEnd = edge(++first + 1);
  while (first > 0 && edge(first) > s) firstEnd = edge(first--);
  int last = std::min(n - 1, static_cast<int>(t * invW));
  double lastStart = edge(last);
  while (last > 0 && lastStart >= t) lastStart = edge(--last);
  while (last < n - 1 && edge(last + 1) < t) lastStart = edge(++last);
  if (last <= first) {
    // a step inside one bin puts all of its deposit there, to the last bit
    addParts(first, s == lo && t == hi ? e : (t - s) * perLength, first, 0.0, 0.0);
    return beyond;
  }
  addParts(first, (firstEnd - s) * perLength, last, (t - lastStart) * perLength, w * perLength);
  return beyond;
}

std::vector<double> values(const std::vector<ExactSum>& sums) {
  std::vector<double> out;
  out.reserve(sums.size());
  for (const ExactSum& s : sums) out.push_back(s.value());
  return out;
}

double total(const std::vector<ExactSum>& sums) {
  ExactSum sum;
  for (const ExactSum& s : sums) sum.add(s);
  return sum.value();
}

}  // namespace

int depthBin(double x, double w, int n) {
  if (!(w > 0.0) || !(x > 0.0)) return 0;
  const double b = std::ceil(x / w) - 1.0;
  if (b >= static_cast<double>(n - 1)) return n - 1;
  return std::max(0, static_cast<int>(b));
}

double spreadDeposit(std::vector<double>& hist, double w, double a, double b, double e) {
  const int n = static_cast<int>(hist.size());
  return spread(n, w, 1.0 / w, w * static_cast<double>(n), a, b, e,
                [&hist](int first, double pFirst, int last, double pLast, double each) {
                  hist[static_cast<std::size_t>(first)] += pFirst;
                  if (last == first) return;
                  for (int k = first + 1; k < last; ++k) hist[static_cast<std::size_t>(k)] += each;
                  hist[static_cast<std::size_t>(last)] += pLast;
                });
}

DoseHistogram::DoseHistogram(double depth, int bins) : depth(depth) {
  if (!(depth > 0.0) || !std::isfinite(depth) || bins < 1) {
    throw std::invalid_argument("a dose histogram needs a depth above 0 and at least one bin");
  }
  width = depth / static_cast<double>(bins);
  invWidth = 1.0 / width;
  binCount = bins;
  axisEnd = width * static_cast<double>(bins);
  steps.assign(static_cast<std::size_t>(bins) + 1, ExactSum());
}

void DoseHistogram::addRun(int first, int last, double each) {
  steps[static_cast<std::size_t>(first)].add(each);
  steps[static_cast<std::size_t>(last)].add(-each);
}

void DoseHistogram::addToBin(int i, double e) { addRun(i, i + 1, e); }

void DoseHistogram::addPartsChecked(int first, double pFirst, int last, double pLast, double each) {
  const ExactSum head(pFirst);
  steps[static_cast<std::size_t>(first)].addTerm(head);
  steps[static_cast<std::size_t>(first) + 1].subtractTerm(head);
  if (last == first) return;
  const ExactSum tail(pLast);
  ExactSum& end = steps[static_cast<std::size_t>(last)];
  if (last > first + 1) {
    const ExactSum run(each);
    steps[static_cast<std::size_t>(first) + 1].addTerm(run);
    end.subtractTerm(run);
  }
  end.addTerm(tail);
  steps[static_cast<std::size_t>(last) + 1].subtractTerm(tail);
}

void DoseHistogram::add(double a, double b, double e) {
  if (e == 0.0) return;  // a step that deposited nothing
  // A point beyond the axis (a neutral particle's recoil far downstream) goes straight to the
  // sum beyond, as the spreading would send it.
  if (a == b && b > axisEnd) {
    beyond.add(e);
    return;
  }
  // Bin i is the sum of entries 0 .. i: a part p of bin k adds p at k and takes it at k + 1, and
  // a run of whole bins adds at its first and takes at its end. Each part is converted to the
  // fixed point once; the entries of neighbouring bins share it.
  // A part of the step is at most its deposit (to rounding): below 2^61 every part lies in the
  // fixed point's range, and the entries between the parts take their differences at once.
  const bool inRange = std::fabs(e) < 0x1p61;
  const double over =
      spread(binCount, width, invWidth, axisEnd, a, b, e,
             [this, inRange](int first, double pFirst, int last, double pLast, double each) {
               if (inRange) {
                 ExactSum& start = steps[static_cast<std::size_t>(first)];
                 ExactSum& next = steps[static_cast<std::size_t>(first) + 1];
                 const ExactSum head = ExactSum::ofTermInRange(pFirst);
                 start.addFixed(head);
                 if (last == first) {
                   next.subtractFixed(head);
                   return;
                 }
                 const ExactSum tail = ExactSum::ofTermInRange(pLast);
                 if (last == first + 1) {
                   next.addDifference(tail, head);
                 } else {
                   const ExactSum run = ExactSum::ofTermInRange(each);
                   next.addDifference(run, head);
                   steps[static_cast<std::size_t>(last)].addDifference(tail, run);
                 }
                 steps[static_cast<std::size_t>(last) + 1].subtractFixed(tail);
                 return;
               }
               addPartsChecked(first, pFirst, last, pLast, each);
             });
  if (over != 0.0) beyond.add(over);  // most steps end inside the axis
}

bool DoseHistogram::sameAxis(const DoseHistogram& other) const {
  return depth == other.depth && steps.size() == other.steps.size();
}

void DoseHistogram::merge(const DoseHistogram& other) {
  if (!sameAxis(other)) {
    throw std::invalid_argument("dose histograms of different axes cannot be added");
  }
  for (std::size_t i = 0; i < steps.size(); ++i) steps[i].add(other.steps[i]);
  beyond.add(other.beyond);
}

std::vector<double> DoseHistogram::getBins() const {
  std::vector<double> out;
  out.reserve(static_cast<std::size_t>(getNumberOfBins()));
  ExactSum running;
  for (int i = 0; i < getNumberOfBins(); ++i) {
    running.add(steps[static_cast<std::size_t>(i)]);
    out.push_back(running.value());
  }
  return out;
}

double DoseHistogram::getBin(int i) const {
  ExactSum running;
  for (int j = 0; j <= i; ++j) running.add(steps[static_cast<std::size_t>(j)]);
  return running.value();
}

double DoseHistogram::getInAxis() const {
  ExactSum running, sum;
  for (int i = 0; i < getNumberOfBins(); ++i) {
    running.add(steps[static_cast<std::size_t>(i)]);
    sum.add(running);
  }
  return sum.value();
}

GrowingDoseHistogram::GrowingDoseHistogram(double initialWidth, int bins)
    : initialWidth(initialWidth), width(initialWidth) {
  if (!(initialWidth > 0.0) || !std::isfinite(initialWidth) || bins < 2 || bins % 2 != 0) {
    throw std::invalid_argument("a growing dose histogram needs a width above 0 and an even count");
  }
  this->bins.assign(static_cast<std::size_t>(bins), ExactSum());
}

void GrowingDoseHistogram::coarsen() {
  const std::size_t half = bins.size() / 2;
  for (std::size_t i = 0; i < half; ++i) {
    ExactSum pair = bins[2 * i];
    pair.add(bins[2 * i + 1]);
    bins[i] = pair;
  }
  std::fill(bins.begin() + static_cast<std::ptrdiff_t>(half), bins.end(), ExactSum());
  width *= 2.0;
}

void GrowingDoseHistogram::growTo(double depth) {
  while (depth > getEnd()) coarsen();
}

void GrowingDoseHistogram::add(double a, double b, double e) {
  double x = 0.5 * (a + b);
  // A depth that is not a finite number cannot set the range; it counts at the current end.
  if (!std::isfinite(x)) x = std::isfinite(b) ? b : (std::isfinite(a) ? a : getEnd());
  growTo(x);
  bins[static_cast<std::size_t>(depthBin(x, width, static_cast<int>(bins.size())))].add(e);
}

void GrowingDoseHistogram::merge(const GrowingDoseHistogram& other) {
  if (other.initialWidth != initialWidth || other.bins.size() != bins.size()) {
    throw std::invalid_argument("growing dose histograms of different set-ups cannot be added");
  }
  while (width < other.width) coarsen();
  GrowingDoseHistogram copy(other);
  while (copy.width < width) copy.coarsen();
  for (std::size_t i = 0; i < bins.size(); ++i) bins[i].add(copy.bins[i]);
}

std::vector<double> GrowingDoseHistogram::getBins() const { return values(bins); }

double GrowingDoseHistogram::getTotal() const { return total(bins); }

double GrowingDoseHistogram::depthHolding(double f) const {
  const std::vector<double> content = getBins();
  const double sum = getTotal();
  if (!(sum > 0.0)) return 0.0;
  const double target = f * sum;
  double below = 0.0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] > 0.0 && below + content[i] >= target) {
      const double within = std::clamp((target - below) / content[i], 0.0, 1.0);
      return width * (static_cast<double>(i) + within);
    }
    below += content[i];
  }
  return getEnd();
}

void GrowingDoseHistogram::fill(DoseHistogram& target) const {
  const std::vector<double> content = getBins();
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == 0.0) continue;
    const double lo = width * static_cast<double>(i);
    target.add(lo, lo + width, content[i]);
  }
}

}  // namespace orvel
