// Offline generator of the K- and L-shell correction functions of the heavy-particle stopping
// model (Walske's scheme: hydrogenic generalised oscillator strengths with an outer-screening
// parameter theta). Writes the C++ tables compiled into G4EmChargedData.cc, then per-electron
// tables of the n = 3, 4 subshells (3s ... 4f). Those are not compiled in: with Slater or
// binding-energy screening they give M and N corrections several times smaller than measured
// stopping needs (about 6x for Cu and Ge at 2-30 MeV), so the engine keeps Bichsel's scaled L
// function for the outer shells.
//
// Units: Z = 1 hydrogenic atom, energies in Ry, lengths in a0, Q = (q a0)^2.
// GOS per electron of a transition to the continuum (ejected energy eps = k^2):
//   dF/deps = W |M(eps,Q)|^2 / Q,   |M|^2 = sum over final states of |<f|exp(iq.r)|i>|^2 per Ry,
// with the partial-wave reduction (averaged over the initial m):
//   1s, 2s: sum_l' (2l'+1) |I_{l',l'}|^2,  2p: sum_l' [(l'+1)|I_{l',l'+1}|^2 + l'|I_{l',l'-1}|^2],
//   any l: sum_{l',lam} (2l'+1)(2lam+1) (l' lam l; 0 0 0)^2 |I_{l',lam}|^2,
//   I_{l',lam} = int u_{k l'}(r) j_lam(qr) R_nl(r) r dr,
// u_{kl'} the regular Coulomb function normalised per Ry (amplitude 1/sqrt(pi k)).
// Walske (Phys. Rev. 88 (1952) 1283; 101 (1956) 940): the wave functions stay hydrogenic in
// Z_eff, the energy loss is W = eps + theta/n^2 (theta < 1 from outer screening), transitions to
// the occupied discrete levels are dropped. Stopping number of the shell, per electron:
//   L(theta, eta) = 1/2 int deps int_{W^2/(4 eta)} dQ/Q  W |M|^2 / Q,   eta = m v^2 / (2 Z_eff^2 Ry).
// Its high-velocity form is S ln(eta) + T with S = (f_dipole(theta) + 1)/2; the shell correction
// tabulated is C = S ln(eta) + T - L, and beyond the table C = U/eta + V/eta^2.
// The 1s continuum GOS has Bethe's closed form (used for K and as the check of the numerics).
//
// Build: g++ -O3 -fopenmp -std=c++17 shell_gos.cc -o shell_gos ; ./shell_gos > tables.inc
// (K and L in about two minutes on 6 cores, the n = 3, 4 part another six; 1.5 GB). Checks are
// printed to stderr.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Grids. The K and L tables use kGridKL; the n = 3, 4 shells extend further out (larger radial
// box, more partial waves, smaller Q so that the lowest Q is still dipole-like).
struct Grid {
  int nEps;            // ejected energies, log spaced
  double epsMin, epsMax;
  int nQ;              // momentum transfers Q, log spaced
  double qMin, qMax;
  double rb;           // radial extent of the bound states
  double hs;           // stored radial grid
  double hn;           // Numerov step
  double lSlope;       // partial waves up to lSlope k + 12 ...
  int lMax;            // ... and at most lMax
  int ns() const { return int(rb / hs + 0.5); }
  int stride() const { return int(hs / hn + 0.5); }
  double EpsAt(int i) const { return epsMin * std::pow(epsMax / epsMin, double(i) / (nEps - 1)); }
  double QAt(int j) const { return qMin * std::pow(qMax / qMin, double(j) / (nQ - 1)); }
  int LCap(double k) const { return std::min(lMax, int(lSlope * k) + 12); }
};
const Grid kGridKL{220, 1.e-4, 100., 260, 1.e-3, 500., 45., 0.02, 0.005, 25., 260};

// Hydrogenic radial functions, Z = 1.
double R1s(double r) { return 2. * std::exp(-r); }
double R2s(double r) { return (2. - r) * std::exp(-0.5 * r) / (2. * std::sqrt(2.)); }
double R2p(double r) { return r * std::exp(-0.5 * r) / (2. * std::sqrt(6.)); }

// Regular Coulomb function u_{kl} (Z = 1, Ry units) on the stored grid r = i hs, i = 0..ns,
// normalised per unit energy through the WKB amplitude far out.
void Continuum(const Grid& gr, double k, int l, std::vector<double>& out)
{
  const int kNs = gr.ns(), kStride = gr.stride();
  const double kHn = gr.hn, kRb = gr.rb;
  const double k2 = k * k;
  const double ll = l * (l + 1.);
  const double lh2 = (l + 0.5) * (l + 0.5);
  const double rt = (std::sqrt(1. + k2 * ll) - 1.) / k2;  // classical turning point
  double rEnd = std::max({200., 4. * rt + 50., std::min(5000., 30. / k2)});
  rEnd = std::max(rEnd, kRb + 10.);
  const long n = long(rEnd / kHn) + 4;
  const long i0 = (l < 5) ? 0 : long(0.3 * rt / kHn);
  auto g = [&](double r) { return ll / (r * r) - 2. / r - k2; };
  const double h2 = kHn * kHn / 12.;
  std::vector<double> fine(std::size_t(kNs) * kStride + 1, 0.);
  double uLast = 0.;  // u at the previous point
  double u = (i0 == 0) ? std::pow(kHn, l + 1) : 1.e-30;
  if (u < 1.e-290) u = 1.e-290;
  double fm = 0.;  // (1 - h^2 g/12) u at the previous point; zero at r = 0 or at the start
  double f = (1. - h2 * g((i0 + 1) * kHn)) * u;
  if (i0 + 1 < long(fine.size())) fine[i0 + 1] = u;
  double acc = 0., accW = 0.;
  const double avgFrom = rEnd - 2. * 2. * kPi / std::sqrt(k2 + 2. / rEnd);
  for (long i = i0 + 1; i < n; ++i) {
    const double r = i * kHn;
    const double fn = 2. * f + 12. * h2 * g(r) * u - fm;  // Numerov in f = (1 - h^2 g/12) u
    const double un = fn / (1. - h2 * g((i + 1) * kHn));
    if (i + 1 < long(fine.size())) fine[i + 1] = un;
    if (r > avgFrom) {
      const double p2 = k2 + 2. / r - lh2 / (r * r);
      const double du = (un - uLast) / (2. * kHn);  // u' at r
      acc += (u * u + du * du / p2) * std::sqrt(p2);
      accW += 1.;
    }
    uLast = u;
    u = un;
    fm = f;
    f = fn;
    if (std::abs(u) > 1.e150) {
      const double s = 1.e-150;
      for (long j = 0; j <= std::min(i + 1, long(fine.size()) - 1); ++j) fine[j] *= s;
      u *= s; uLast *= s; f *= s; fm *= s;
      acc *= s * s;
    }
  }
  // u ~ sqrt(1/(pi k)) sqrt(k/p) sin(...): (u^2 + u'^2/p^2) p = 1/pi.
  const double a2p = acc / accW;
  const double scale = std::sqrt(1. / (kPi * a2p));
  out.assign(kNs + 1, 0.);
  for (int i = 0; i <= kNs; ++i) out[i] = fine[std::size_t(i) * kStride] * scale;
}

// Spherical Bessel functions j_0..j_lmax(x) by downward recurrence, normalised with
// sum (2l+1) j_l^2 = 1.
void SphBessel(double x, int lmax, double* j)
{
  if (x < 1.e-8) {
    j[0] = 1.;
    for (int l = 1; l <= lmax; ++l) j[l] = 0.;
    return;
  }
  const int nStart = std::max(lmax, int(x)) + 30 + int(3. * std::cbrt(x + 1.) * 4.);
  double jp = 0., jc = 1.e-30, sum = 0.;
  std::vector<double> tmp(nStart + 2, 0.);
  for (int l = nStart; l >= 0; --l) {
    tmp[l] = jc;
    sum += (2. * l + 1.) * jc * jc;
    const double jm = (2. * l + 1.) / x * jc - jp;
    jp = jc;
    jc = jm;
    if (std::abs(jc) > 1.e100) {
      for (int m = l; m <= nStart; ++m) tmp[m] *= 1.e-100;
      jc *= 1.e-100; jp *= 1.e-100; sum *= 1.e-200;
    }
  }
  const double norm = 1. / std::sqrt(sum);
  // fix the sign with j_0 = sin x / x
  const double s = ((std::sin(x) / x) * tmp[0] < 0.) ? -norm : norm;
  for (int l = 0; l <= lmax; ++l) j[l] = tmp[l] * s;
}

// Bethe's closed form of the 1s -> continuum GOS per Ry (Z = 1), W = 1 + k^2 (hydrogenic).
double Gos1sClosed(double eps, double Q)
{
  const double k = std::sqrt(eps);
  const double W = 1. + eps;
  const double a = Q - eps + 1.;
  const double d = a * a + 4. * eps;
  const double ph = std::atan2(2. * k, a);
  return 128. * W * (Q + W / 3.) * std::exp(-2. / k * ph) / (d * d * d * (1. - std::exp(-2. * kPi / k)));
}

struct Table {
  // m2[i][j] = |M|^2 (eps_i, Q_j) per Ry
  explicit Table(const Grid& g) : grid(&g), kNQ(g.nQ), m2(std::size_t(g.nEps) * g.nQ, 0.) {}
  const Grid* grid;
  int kNQ;
  std::vector<double> m2;
  double& at(int i, int j) { return m2[std::size_t(i) * kNQ + j]; }
  double get(int i, int j) const { return m2[std::size_t(i) * kNQ + j]; }
};

// Stopping number per electron for binding thetaB (= theta / n^2) and eta.
// m2 of the shell; qmin = W^2 / (4 eta).
double StoppingNumber(const Table& t, double thetaB, double eta)
{
  const Grid& gr = *t.grid;
  const int kNEps = gr.nEps, kNQ = gr.nQ;
  const double kEpsMin = gr.epsMin, kEpsMax = gr.epsMax, kQMin = gr.qMin, kQMax = gr.qMax;
  auto EpsAt = [&](int i) { return gr.EpsAt(i); };
  auto QAt = [&](int j) { return gr.QAt(j); };
  const double dlq = std::log(kQMax / kQMin) / (kNQ - 1);
  const double dle = std::log(kEpsMax / kEpsMin) / (kNEps - 1);
  std::vector<double> g(kNEps, 0.);
  for (int i = 0; i < kNEps; ++i) {
    const double eps = EpsAt(i), W = eps + thetaB;
    const double qmin = W * W / (4. * eta);
    // integrand in ln Q: |M|^2 / Q; trapezoid from qmin up.
    double s = 0.;
    if (qmin < kQMin) {
      s += t.get(i, 0) / kQMin * std::log(kQMin / qmin);
    }
    for (int j = 0; j + 1 < kNQ; ++j) {
      const double qa = QAt(j), qb = QAt(j + 1);
      if (qb <= qmin) continue;
      const double fa = t.get(i, j) / qa, fb = t.get(i, j + 1) / qb;
      if (qa >= qmin) {
        s += 0.5 * (fa + fb) * dlq;
      } else {
        const double x = std::log(qb / qmin) / dlq;  // fraction of the interval above qmin
        const double fm = fb + (fa - fb) * x;           // value at qmin (linear in ln Q)
        s += 0.5 * (fm + fb) * x * dlq;
      }
    }
    g[i] = W * s * eps;  // integrand in ln eps
  }
  double L = 0.;
  for (int i = 0; i + 1 < kNEps; ++i) L += 0.5 * (g[i] + g[i + 1]) * dle;
  // below kEpsMin the threshold density is finite: eps-integral ~ g(0)/eps*eps
  L += g[0];
  return 0.5 * L;
}

// Dipole continuum oscillator strength with energy loss eps + thetaB.
double DipoleF(const Table& t, double thetaB)
{
  const Grid& gr = *t.grid;
  const int kNEps = gr.nEps;
  const double kEpsMin = gr.epsMin, kEpsMax = gr.epsMax, kQMin = gr.qMin;
  auto EpsAt = [&](int i) { return gr.EpsAt(i); };
  const double dle = std::log(kEpsMax / kEpsMin) / (kNEps - 1);
  double s = 0.;
  for (int i = 0; i + 1 < kNEps; ++i) {
    auto f = [&](int ii) { return (EpsAt(ii) + thetaB) * t.get(ii, 0) / kQMin * EpsAt(ii); };
    s += 0.5 * (f(i) + f(i + 1)) * dle;
  }
  s += (EpsAt(0) + thetaB) * t.get(0, 0) / kQMin * EpsAt(0);
  return s;
}

struct Fit { double S, T, U, V; };

// T, U, V from least squares of L - S ln eta over eta in [etaA, etaB].
Fit Asymptote(const Table& t, double thetaB, double etaA, double etaB)
{
  Fit fit;
  fit.S = 0.5 * (DipoleF(t, thetaB) + 1.);
  double A[3][3] = {}, b[3] = {};
  const int n = 24;
  for (int i = 0; i < n; ++i) {
    const double eta = etaA * std::pow(etaB / etaA, double(i) / (n - 1));
    const double y = StoppingNumber(t, thetaB, eta) - fit.S * std::log(eta);
    const double x[3] = {1., 1. / eta, 1. / (eta * eta)};
    for (int p = 0; p < 3; ++p) {
      b[p] += x[p] * y;
      for (int q = 0; q < 3; ++q) A[p][q] += x[p] * x[q];
    }
  }
  // Gaussian elimination 3x3
  for (int p = 0; p < 3; ++p) {
    for (int r = p + 1; r < 3; ++r) {
      const double m = A[r][p] / A[p][p];
      for (int q = p; q < 3; ++q) A[r][q] -= m * A[p][q];
      b[r] -= m * b[p];
    }
  }
  double x[3];
  for (int p = 2; p >= 0; --p) {
    double s = b[p];
    for (int q = p + 1; q < 3; ++q) s -= A[p][q] * x[q];
    x[p] = s / A[p][p];
  }
  // The table gives C = S ln eta + T - L -> -(U/eta + V/eta^2) of the fitted L.
  fit.T = x[0];
  fit.U = -x[1];
  fit.V = -x[2];
  return fit;
}

// Hydrogenic R_nl (Z = 1) through the associated Laguerre polynomial L^(2l+1)_(n-l-1)(2r/n).
double Rnl(int n, int l, double r)
{
  const double x = 2. * r / n;
  const int k = n - l - 1;
  const double a = 2. * l + 1.;
  double lm = 1., lc = 1. + a - x;  // L_0, L_1
  for (int m = 1; m < k; ++m) {
    const double ln = ((2. * m + 1. + a - x) * lc - (m + a) * lm) / (m + 1.);
    lm = lc;
    lc = ln;
  }
  const double lag = k == 0 ? 1. : lc;
  const double norm = std::sqrt(std::pow(2. / n, 3) * std::tgamma(k + 1.) / (2. * n * std::tgamma(n + l + 1.)));
  return norm * std::exp(-0.5 * x) * std::pow(x, l) * lag;
}

// Squared 3j symbol (a b c; 0 0 0).
double ThreeJ0Sq(int a, int b, int c)
{
  const int J = a + b + c;
  if (J % 2 || c < std::abs(a - b) || c > a + b) return 0.;
  const int g = J / 2;
  auto lf = [](int n) { return std::lgamma(n + 1.); };
  return std::exp(lf(J - 2 * a) + lf(J - 2 * b) + lf(J - 2 * c) - lf(J + 1) +
                  2. * (lf(g) - lf(g - a) - lf(g - b) - lf(g - c)));
}

// |M|^2 per Ry of the (n, l) subshells on grid gr, averaged over the initial m:
//   sum over l', lam of (2l'+1)(2lam+1) (l' lam l; 0 0 0)^2 |I_{l',lam}|^2
// (the 1s, 2s and 2p reductions above are its l = 0, 1 cases).
std::vector<Table> SubshellGos(const Grid& gr, const std::vector<std::pair<int, int>>& nl)
{
  const int nEps = gr.nEps, nQ = gr.nQ, ns = gr.ns();
  std::vector<Table> tabs(nl.size(), Table(gr));
  std::vector<std::vector<std::vector<double>>> u(nEps);
#pragma omp parallel for schedule(dynamic)
  for (int i = 0; i < nEps; ++i) {
    const double k = std::sqrt(gr.EpsAt(i));
    const int lc = gr.LCap(k);
    u[i].resize(lc + 1);
    for (int l = 0; l <= lc; ++l) Continuum(gr, k, l, u[i][l]);
  }
  std::fprintf(stderr, "continuum functions done (box %g)\n", gr.rb);
  int lBound = 0;
  for (const auto& s : nl) lBound = std::max(lBound, s.second);
  std::vector<std::vector<double>> ub(nl.size(), std::vector<double>(ns + 1));
  std::vector<double> w(ns + 1);
  for (int r = 0; r <= ns; ++r) {
    w[r] = gr.hs / 3. * ((r == 0 || r == ns) ? 1. : (r % 2 ? 4. : 2.));
    for (std::size_t s = 0; s < nl.size(); ++s) ub[s][r] = Rnl(nl[s].first, nl[s].second, r * gr.hs) * r * gr.hs;
  }
  for (std::size_t s = 0; s < nl.size(); ++s) {
    double nrm = 0.;
    for (int r = 0; r <= ns; ++r) nrm += w[r] * ub[s][r] * ub[s][r];
    std::fprintf(stderr, "bound %d%c norm in the box %.8f\n", nl[s].first, "spdf"[nl[s].second], nrm);
  }
  const int lj = gr.lMax + lBound + 1;
#pragma omp parallel for schedule(dynamic)
  for (int j = 0; j < nQ; ++j) {
    const double q = std::sqrt(gr.QAt(j));
    std::vector<double> jt(std::size_t(ns + 1) * (lj + 1));
    std::vector<double> jb(lj + 1), uw(ns + 1);
    for (int r = 0; r <= ns; ++r) {
      SphBessel(q * r * gr.hs, lj, jb.data());
      for (int l = 0; l <= lj; ++l) jt[std::size_t(l) * (ns + 1) + r] = jb[l];
    }
    for (int i = 0; i < nEps; ++i) {
      std::vector<double> acc(nl.size(), 0.);
      const int lc = int(u[i].size()) - 1;
      for (int lf = 0; lf <= lc; ++lf) {
        for (int r = 0; r <= ns; ++r) uw[r] = u[i][lf][r] * w[r];
        for (int lam = std::max(0, lf - lBound); lam <= lf + lBound; ++lam) {
          const double* jl = &jt[std::size_t(lam) * (ns + 1)];
          for (std::size_t s = 0; s < nl.size(); ++s) {
            const double c = (2. * lf + 1.) * (2. * lam + 1.) * ThreeJ0Sq(lf, lam, nl[s].second);
            if (c == 0.) continue;
            const double* b = ub[s].data();
            double in = 0.;
            for (int r = 0; r <= ns; ++r) in += uw[r] * jl[r] * b[r];
            acc[s] += c * in * in;
          }
        }
      }
      for (std::size_t s = 0; s < nl.size(); ++s) tabs[s].at(i, j) = acc[s];
    }
  }
  return tabs;
}

// Continuum norm and Bethe sum (per electron) of a table at a few Q; both tend to 1 at large Q.
void SumRuleChecks(const char* name, const Table& t, double eb)
{
  const Grid& gr = *t.grid;
  const double dle = std::log(gr.epsMax / gr.epsMin) / (gr.nEps - 1);
  for (double qv : {1.e-3, 0.01, 0.1, 1., 5., 20., 50., 100.}) {
    const int j = int(std::lround(std::log(qv / gr.qMin) / std::log(gr.qMax / gr.qMin) * (gr.nQ - 1)));
    double n0 = 0., n1 = 0.;
    for (int i = 0; i + 1 < gr.nEps; ++i) {
      const double ea = gr.EpsAt(i), eb2 = gr.EpsAt(i + 1);
      n0 += 0.5 * (t.get(i, j) * ea + t.get(i + 1, j) * eb2) * dle;
      n1 += 0.5 * (t.get(i, j) * ea * (ea + eb) + t.get(i + 1, j) * eb2 * (eb2 + eb)) * dle;
    }
    std::fprintf(stderr, "%s Q %9.4g continuum norm %.5f Bethe sum %.5f\n", name, gr.QAt(j), n0, n1 / gr.QAt(j));
  }
}

// Per-electron shell correction tables of one subshell (binding theta / n^2), as emit() below.
// The high-velocity fit uses the eta range of the K/L tables scaled by 4 / n^2 (the same ratio of
// projectile to orbital speed as for n = 2); its Bethe ridge is still resolved by the eps grid there.
void EmitSubshell(const char* name, const Table& t, int n, const std::vector<double>& thetas,
                  const std::vector<double>& etas)
{
  const double fitScale = 4. / (n * n);
  std::vector<std::vector<double>> rows(thetas.size());
  std::vector<Fit> fits(thetas.size());
  std::vector<double> c10(thetas.size());
  const double etaHi = etas.back();
#pragma omp parallel for schedule(dynamic)
  for (std::size_t a = 0; a < thetas.size(); ++a) {
    const double tb = thetas[a] / (n * n);
    fits[a] = Asymptote(t, tb, 2. * fitScale, 10. * fitScale);
    for (double eta : etas) rows[a].push_back(fits[a].S * std::log(eta) + fits[a].T - StoppingNumber(t, tb, eta));
    c10[a] = fits[a].S * std::log(etaHi) + fits[a].T - StoppingNumber(t, tb, etaHi);
  }
  std::printf("// %s: shell correction C(theta, eta) per electron; rows theta, columns eta.\n", name);
  std::printf("const G4double k%sC[%zu][%zu] = {\n", name, thetas.size(), etas.size());
  for (const auto& row : rows) {
    std::printf("    {");
    for (std::size_t i = 0; i < row.size(); ++i) std::printf("%s%.5g", i ? ", " : "", row[i]);
    std::printf("},\n");
  }
  std::printf("};\n");
  std::printf("const G4double k%sAsym[%zu][4] = {\n", name, thetas.size());
  for (const Fit& f : fits) std::printf("    {%.6g, %.6g, %.6g, %.6g},\n", f.S, f.T, f.U, f.V);
  std::printf("};\n");
  for (std::size_t a = 0; a < thetas.size(); ++a)
    std::fprintf(stderr, "%s theta %.3f: S %.5f T %.5f U %.5f V %.5f  C(%g) %.5f asym %.5f\n", name,
                 thetas[a], fits[a].S, fits[a].T, fits[a].U, fits[a].V, etaHi, c10[a],
                 fits[a].U / etaHi + fits[a].V / (etaHi * etaHi));
}

// M and N subshells (3s ... 4f), per electron. The 1s and 2p are recomputed on the n = 3 grid
// with the general couplings as a check against Bethe's closed form and the K/L tables.
void OuterSubshells()
{
  // The Bethe ridge of an n = 3, 4 orbital is narrow (relative width about 2 / (n sqrt(Q))): twice
  // the eps and Q densities of the K/L grid.
  const Grid g3{440, 1.e-4, 100., 600, 1.e-5, 500., 60., 0.02, 0.005, 30., 300};
  const Grid g4{440, 1.e-4, 100., 600, 1.e-5, 500., 100., 0.02, 0.005, 40., 320};
  const std::vector<Table> t3 = SubshellGos(g3, {{1, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}});
  std::fprintf(stderr, "n = 3 radial integrals done\n");
  const std::vector<Table> t4 = SubshellGos(g4, {{4, 0}, {4, 1}, {4, 2}, {4, 3}});
  std::fprintf(stderr, "n = 4 radial integrals done\n");
  Table closed(g3);
  for (int i = 0; i < g3.nEps; ++i)
    for (int j = 0; j < g3.nQ; ++j)
      closed.at(i, j) = Gos1sClosed(g3.EpsAt(i), g3.QAt(j)) * g3.QAt(j) / (1. + g3.EpsAt(i));
  double worst = 0., wEps = 0., wQ = 0.;
  for (int i = 0; i < g3.nEps; i += 5)
    for (int j = 0; j < g3.nQ; j += 5)
      if (g3.EpsAt(i) <= 30. && g3.QAt(j) <= 30. &&
          std::abs(t3[0].get(i, j) / closed.get(i, j) - 1.) > worst) {
        worst = std::abs(t3[0].get(i, j) / closed.get(i, j) - 1.);
        wEps = g3.EpsAt(i);
        wQ = g3.QAt(j);
      }
  std::fprintf(stderr, "general couplings, 1s on the n = 3 grid (eps, Q <= 30): worst |numeric/closed - 1| %.2e at eps %g Q %g\n",
               worst, wEps, wQ);
  for (double eta : {0.01, 0.1, 1., 10.})
    std::fprintf(stderr, "L_1s(theta=1, eta=%g): closed %.6f numeric %.6f; L_2p(theta=1) %.6f\n", eta,
                 StoppingNumber(closed, 1., eta), StoppingNumber(t3[0], 1., eta), StoppingNumber(t3[1], 0.25, eta));
  const char* names[] = {"3s", "3p", "3d", "4s", "4p", "4d", "4f"};
  for (int s = 0; s < 7; ++s) {
    const Table& t = s < 3 ? t3[s + 2] : t4[s - 3];
    const int n = s < 3 ? 3 : 4;
    SumRuleChecks(names[s], t, 1. / (n * n));
    std::fprintf(stderr, "%s dipole continuum f (theta = 1) %.5f\n", names[s], DipoleF(t, 1. / (n * n)));
  }
  const int nEta = 61;
  const double etaLo = 1.e-3;
  std::vector<double> thetas;
  for (int a = 0; a < 30; ++a) thetas.push_back(0.05 + 0.05 * a);
  auto etaGrid = [&](int n) {
    std::vector<double> e(nEta);
    const double hi = 10. * 4. / (n * n);
    for (int i = 0; i < nEta; ++i) e[i] = etaLo * std::pow(hi / etaLo, double(i) / (nEta - 1));
    return e;
  };
  std::printf("constexpr G4int kSubshellEtaPoints = %d, kSubshellThetaPoints = %zu;\n", nEta, thetas.size());
  std::printf("// log-spaced eta from kSubshellEtaMin to 40 / n^2\n");
  std::printf("constexpr G4double kSubshellEtaMin = %g, kSubshellEtaMax3 = %.17g, kSubshellEtaMax4 = %.17g;\n",
              etaLo, 40. / 9., 40. / 16.);
  std::printf("constexpr G4double kSubshellThetaMin = %g, kSubshellThetaStep = %g;\n", thetas[0], 0.05);
  const char* cname[] = {"Shell3s", "Shell3p", "Shell3d", "Shell4s", "Shell4p", "Shell4d", "Shell4f"};
  for (int s = 0; s < 7; ++s)
    EmitSubshell(cname[s], s < 3 ? t3[s + 2] : t4[s - 3], s < 3 ? 3 : 4, thetas, etaGrid(s < 3 ? 3 : 4));
}

}  // namespace

int main()
{
  const Grid& gr = kGridKL;
  const int kNEps = gr.nEps, kNQ = gr.nQ, kNs = gr.ns();
  const double kEpsMin = gr.epsMin, kEpsMax = gr.epsMax, kHs = gr.hs;
  auto EpsAt = [&](int i) { return gr.EpsAt(i); };
  auto QAt = [&](int j) { return gr.QAt(j); };
  Table t1s(gr), t2s(gr), t2p(gr), t1sClosed(gr);
  for (int i = 0; i < kNEps; ++i)
    for (int j = 0; j < kNQ; ++j) t1sClosed.at(i, j) = Gos1sClosed(EpsAt(i), QAt(j)) * QAt(j) / (1. + EpsAt(i));

  // Continuum functions for all eps and l', then the radial integrals for all Q.
  std::vector<std::vector<std::vector<double>>> u(kNEps);
#pragma omp parallel for schedule(dynamic)
  for (int i = 0; i < kNEps; ++i) {
    const double k = std::sqrt(EpsAt(i));
    const int lc = gr.LCap(k);
    u[i].resize(lc + 1);
    for (int l = 0; l <= lc; ++l) Continuum(gr, k, l, u[i][l]);
  }
  std::fprintf(stderr, "continuum functions done\n");
  std::vector<double> r1s(kNs + 1), r2s(kNs + 1), r2p(kNs + 1), w(kNs + 1);
  for (int i = 0; i <= kNs; ++i) {
    const double r = i * kHs;
    r1s[i] = R1s(r) * r;
    r2s[i] = R2s(r) * r;
    r2p[i] = R2p(r) * r;
    w[i] = kHs / 3. * ((i == 0 || i == kNs) ? 1. : (i % 2 ? 4. : 2.));  // Simpson, kNs even
  }
#pragma omp parallel for schedule(dynamic)
  for (int j = 0; j < kNQ; ++j) {
    const double q = std::sqrt(QAt(j));
    const int lj = 264;
    std::vector<double> jt(std::size_t(kNs + 1) * (lj + 1));
    std::vector<double> jb(lj + 1);
    for (int r = 0; r <= kNs; ++r) {
      SphBessel(q * r * kHs, lj, jb.data());
      for (int l = 0; l <= lj; ++l) jt[std::size_t(l) * (kNs + 1) + r] = jb[l];
    }
    for (int i = 0; i < kNEps; ++i) {
      double s1 = 0., s2 = 0., s3 = 0.;
      const int lc = int(u[i].size()) - 1;
      for (int l = 0; l <= lc; ++l) {
        const double* uu = u[i][l].data();
        const double* jl = &jt[std::size_t(l) * (kNs + 1)];
        const double* jlp = &jt[std::size_t(l + 1) * (kNs + 1)];
        const double* jlm = l > 0 ? &jt[std::size_t(l - 1) * (kNs + 1)] : nullptr;
        double a1 = 0., a2 = 0., ap = 0., am = 0.;
        for (int r = 0; r <= kNs; ++r) {
          const double uw = uu[r] * w[r];
          a1 += uw * jl[r] * r1s[r];
          a2 += uw * jl[r] * r2s[r];
          ap += uw * jlp[r] * r2p[r];
          if (jlm) am += uw * jlm[r] * r2p[r];
        }
        s1 += (2. * l + 1.) * a1 * a1;
        s2 += (2. * l + 1.) * a2 * a2;
        s3 += (l + 1.) * ap * ap + l * am * am;
      }
      t1s.at(i, j) = s1;
      t2s.at(i, j) = s2;
      t2p.at(i, j) = s3;
    }
  }
  std::fprintf(stderr, "radial integrals done\n");

  // Checks: numerical 1s against the closed form; sum rules at large Q.
  const int ie[] = {0, 60, 120, 160, 190, 210};
  const int jq[] = {0, 70, 140, 170, 190, 200, 225};
  for (int i : ie)
    for (int j : jq)
      std::fprintf(stderr, "1s eps %9.4g Q %9.4g closed %12.5e numeric/closed %.5f\n", EpsAt(i),
                   QAt(j), t1sClosed.get(i, j), t1s.get(i, j) / t1sClosed.get(i, j));
  const double dle = std::log(kEpsMax / kEpsMin) / (kNEps - 1);
  for (int j : jq) {
    for (int sh = 0; sh < 3; ++sh) {
      const Table& t = sh == 0 ? t1s : (sh == 1 ? t2s : t2p);
      const double eb = sh == 0 ? 1. : 0.25;
      double n0 = 0., n1 = 0.;
      for (int i = 0; i + 1 < kNEps; ++i) {
        n0 += 0.5 * (t.get(i, j) * EpsAt(i) + t.get(i + 1, j) * EpsAt(i + 1)) * dle;
        n1 += 0.5 * (t.get(i, j) * EpsAt(i) * (EpsAt(i) + eb) +
                     t.get(i + 1, j) * EpsAt(i + 1) * (EpsAt(i + 1) + eb)) * dle;
      }
      std::fprintf(stderr, "shell %d Q %9.4g continuum norm %.5f Bethe sum %.5f\n", sh, QAt(j), n0,
                   n1 / QAt(j));
    }
  }
  std::fprintf(stderr, "dipole continuum f: 1s %.5f (closed %.5f) 2s %.5f 2p %.5f\n", DipoleF(t1s, 1.),
               DipoleF(t1sClosed, 1.), DipoleF(t2s, 0.25), DipoleF(t2p, 0.25));
  for (double eta : {0.01, 0.1, 1., 3., 10.})
    std::fprintf(stderr, "L_1s(theta=1, eta=%g): closed %.6f numeric %.6f\n", eta,
                 StoppingNumber(t1sClosed, 1., eta), StoppingNumber(t1s, 1., eta));

  // Output tables.
  const int nEta = 46;
  const double etaLo = 0.005, etaHi = 10.;
  std::vector<double> etas(nEta);
  for (int i = 0; i < nEta; ++i) etas[i] = etaLo * std::pow(etaHi / etaLo, double(i) / (nEta - 1));
  auto emit = [&](const char* name, const std::vector<double>& thetas, auto&& lfun, auto&& fitfun) {
    std::printf("// %s: shell correction C(theta, eta) of the whole shell; rows theta, columns eta.\n", name);
    std::printf("const G4double k%sTheta[%zu] = {", name, thetas.size());
    for (std::size_t a = 0; a < thetas.size(); ++a) std::printf("%s%.3f", a ? ", " : "", thetas[a]);
    std::printf("};\n");
    std::printf("const G4double k%sC[%zu][%d] = {\n", name, thetas.size(), nEta);
    std::vector<Fit> fits;
    for (double th : thetas) {
      const Fit f = fitfun(th);
      fits.push_back(f);
      std::printf("    {");
      for (int i = 0; i < nEta; ++i) {
        const double c = f.S * std::log(etas[i]) + f.T - lfun(th, etas[i]);
        std::printf("%s%.5g", i ? ", " : "", c);
      }
      std::printf("},\n");
    }
    std::printf("};\n");
    std::printf("// High-velocity form beyond the table: S ln eta + T - L = U/eta + V/eta^2; {S, T, U, V}.\n");
    std::printf("const G4double k%sAsym[%zu][4] = {\n", name, thetas.size());
    for (const Fit& f : fits) std::printf("    {%.6g, %.6g, %.6g, %.6g},\n", f.S, f.T, f.U, f.V);
    std::printf("};\n");
    for (std::size_t a = 0; a < thetas.size(); ++a) {
      const double c10 = fits[a].S * std::log(etaHi) + fits[a].T - lfun(thetas[a], etaHi);
      std::fprintf(stderr, "%s theta %.3f: S %.5f T %.5f U %.5f V %.5f  C(10) %.5f asym %.5f\n", name,
                   thetas[a], fits[a].S, fits[a].T, fits[a].U, fits[a].V, c10,
                   fits[a].U / etaHi + fits[a].V / (etaHi * etaHi));
    }
  };
  std::printf("constexpr G4int kShellEtaPoints = %d;\n", nEta);
  std::printf("constexpr G4double kShellEtaMin = %g, kShellEtaMax = %g;  // log-spaced\n", etaLo, etaHi);
  std::vector<double> thK, thL;
  for (int a = 0; a <= 10; ++a) thK.push_back(0.5 + 0.05 * a);
  for (int a = 0; a <= 18; ++a) thL.push_back(0.1 + 0.05 * a);
  // K shell: two 1s electrons, closed form.
  emit("ShellK", thK,
       [&](double th, double eta) { return 2. * StoppingNumber(t1sClosed, th, eta); },
       [&](double th) {
         Fit f = Asymptote(t1sClosed, th, 2., 10.);
         f.S *= 2.; f.T *= 2.; f.U *= 2.; f.V *= 2.;
         return f;
       });
  // L shell: two 2s and six 2p electrons, binding theta/4.
  emit("ShellL", thL,
       [&](double th, double eta) {
         return 2. * StoppingNumber(t2s, 0.25 * th, eta) + 6. * StoppingNumber(t2p, 0.25 * th, eta);
       },
       [&](double th) {
         const Fit a = Asymptote(t2s, 0.25 * th, 2., 10.);
         const Fit b = Asymptote(t2p, 0.25 * th, 2., 10.);
         return Fit{2. * a.S + 6. * b.S, 2. * a.T + 6. * b.T, 2. * a.U + 6. * b.U, 2. * a.V + 6. * b.V};
       });
  OuterSubshells();
  return 0;
}
