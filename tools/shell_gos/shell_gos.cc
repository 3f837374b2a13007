// Offline generator of the K- and L-shell correction functions of the heavy-particle stopping
// model (Walske's scheme: hydrogenic generalised oscillator strengths with an outer-screening
// parameter theta). Writes the C++ tables compiled into G4EmChargedData.cc.
//
// Units: Z = 1 hydrogenic atom, energies in Ry, lengths in a0, Q = (q a0)^2.
// GOS per electron of a transition to the continuum (ejected energy eps = k^2):
//   dF/deps = W |M(eps,Q)|^2 / Q,   |M|^2 = sum over final states of |<f|exp(iq.r)|i>|^2 per Ry,
// with the partial-wave reduction (averaged over the initial m):
//   1s, 2s: sum_l' (2l'+1) |I_{l',l'}|^2,  2p: sum_l' [(l'+1)|I_{l',l'+1}|^2 + l'|I_{l',l'-1}|^2],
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
// (about a minute on 6 cores). Checks are printed to stderr.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Grids.
constexpr int kNEps = 220;          // ejected energies, log spaced
constexpr double kEpsMin = 1.e-4, kEpsMax = 100.;
constexpr int kNQ = 260;            // momentum transfers Q, log spaced
constexpr double kQMin = 1.e-3, kQMax = 500.;
constexpr double kRb = 45.;         // radial extent of the bound states
constexpr double kHs = 0.02;        // stored radial grid
constexpr int kNs = int(kRb / kHs + 0.5);
constexpr double kHn = 0.005;       // Numerov step
constexpr int kStride = int(kHs / kHn + 0.5);

double EpsAt(int i) { return kEpsMin * std::pow(kEpsMax / kEpsMin, double(i) / (kNEps - 1)); }
double QAt(int j) { return kQMin * std::pow(kQMax / kQMin, double(j) / (kNQ - 1)); }

// Hydrogenic radial functions, Z = 1.
double R1s(double r) { return 2. * std::exp(-r); }
double R2s(double r) { return (2. - r) * std::exp(-0.5 * r) / (2. * std::sqrt(2.)); }
double R2p(double r) { return r * std::exp(-0.5 * r) / (2. * std::sqrt(6.)); }

int LCap(double k) { return std::min(260, int(25. * k) + 12); }

// Regular Coulomb function u_{kl} (Z = 1, Ry units) on the stored grid r = i kHs, i = 0..kNs,
// normalised per unit energy through the WKB amplitude far out.
void Continuum(double k, int l, std::vector<double>& out)
{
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
  std::vector<double> m2 = std::vector<double>(std::size_t(kNEps) * kNQ, 0.);
  double& at(int i, int j) { return m2[std::size_t(i) * kNQ + j]; }
  double get(int i, int j) const { return m2[std::size_t(i) * kNQ + j]; }
};

// Stopping number per electron for binding thetaB (= theta / n^2) and eta.
// m2 of the shell; qmin = W^2 / (4 eta).
double StoppingNumber(const Table& t, double thetaB, double eta)
{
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

}  // namespace

int main()
{
  Table t1s, t2s, t2p, t1sClosed;
  for (int i = 0; i < kNEps; ++i)
    for (int j = 0; j < kNQ; ++j) t1sClosed.at(i, j) = Gos1sClosed(EpsAt(i), QAt(j)) * QAt(j) / (1. + EpsAt(i));

  // Continuum functions for all eps and l', then the radial integrals for all Q.
  std::vector<std::vector<std::vector<double>>> u(kNEps);
#pragma omp parallel for schedule(dynamic)
  for (int i = 0; i < kNEps; ++i) {
    const double k = std::sqrt(EpsAt(i));
    const int lc = LCap(k);
    u[i].resize(lc + 1);
    for (int l = 0; l <= lc; ++l) Continuum(k, l, u[i][l]);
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
  return 0;
}
