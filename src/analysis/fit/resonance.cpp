// Resonance fits: the method is described in resonance.hpp, steps 1-5.
#include "fit/resonance.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

#include <Eigen/Dense>
#include <unsupported/Eigen/LevenbergMarquardt>

#include "fit/checks.hpp"
#include "uncertainty.hpp"

namespace velk::analysis::fit {
namespace {

constexpr cdouble I{0.0, 1.0};
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

std::string hz(double f) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g Hz", f);
    return buf;
}

// The column of one resonance, R = i f / (f^2 - F^2), with f^2 - F^2 formed
// as d = (f - F)(f + F) and its reciprocal as conj(d) / |d|^2; inv = 1 / d
// gives the derivative dR/dF = R 2 F / d.
struct Column {
    cdouble r, inv;
};

Column column(double f, cdouble F) {
    const cdouble d = (f - F) * (f + F);
    const double n = d.real() * d.real() + d.imag() * d.imag();
    const cdouble inv(d.real() / n, -d.imag() / n);
    return {cdouble(-f * inv.imag(), f * inv.real()), inv};
}

// One sweep, scaled (step 1): d = w / scale, weight = scale / sigma, so that
// the residuals (model - d) weight are (model_data - w) / sigma.
struct Data {
    std::vector<double> f;
    std::vector<cdouble> d;
    std::vector<double> weight;
    bool magnitude = false;
    double scale = 1, f_ref = 0, half = 1;  // t = (f - f_ref) / half
    double unit = 1;  // the power of two in every weight (1 unless extreme)
};

// The problem for K resonances: parameter layout and residuals.
//   x[2k] = p_k, x[2k+1] = q_k, f_k = f0 + h p_k, g_k = h q_k (k < K);
//   per sweep, per linear parameter j (alpha_k for j < K, then beta, gamma,
//   delta): re[j], im[j] (im -1 when fixed to zero), with
//   A_k = scale h alpha_k, B = scale beta, C = scale gamma / half,
//   D = scale delta / half^2.
class Problem {
public:
    Problem(const std::vector<Data> &data, int k, int terms, double f0, double h)
        : data_(data), k_(k), terms_(terms), f0_(f0), h_(h) {
        int next = 2 * k;
        for (const Data &s : data) {
            std::vector<int> re, im;
            for (int j = 0; j < k + terms; ++j) {
                re.push_back(next++);
                im.push_back(s.magnitude && j == 0 ? -1 : next++);
            }
            re_.push_back(re);
            im_.push_back(im);
            m_ += static_cast<int>(s.f.size()) * (s.magnitude ? 1 : 2);
        }
        n_ = next;
    }

    int n() const { return n_; }
    int m() const { return m_; }
    int k() const { return k_; }
    int terms() const { return terms_; }
    std::size_t sweeps() const { return data_.size(); }
    int points(std::size_t s) const { return static_cast<int>(data_[s].f.size()); }
    bool magnitude(std::size_t s) const { return data_[s].magnitude; }
    double f0() const { return f0_; }
    double h() const { return h_; }

    cdouble linear(const Eigen::VectorXd &x, std::size_t s, int j) const {
        const int im = im_[s][j];
        return {x[re_[s][j]], im < 0 ? 0.0 : x[im]};
    }
    void set_linear(Eigen::VectorXd &x, std::size_t s, int j, cdouble v) const {
        x[re_[s][j]] = v.real();
        if (im_[s][j] >= 0) x[im_[s][j]] = v.imag();
    }
    cdouble pole(const Eigen::VectorXd &x, int k) const {
        return {f0_ + h_ * x[2 * k], h_ * x[2 * k + 1]};
    }

    // The scaled model of sweep s at f.
    cdouble value(const Eigen::VectorXd &x, std::size_t s, double f) const {
        const Data &d = data_[s];
        const double t = (f - d.f_ref) / d.half;
        cdouble w = linear(x, s, k_) + linear(x, s, k_ + 1) * t;
        if (terms_ == 3) w += linear(x, s, k_ + 2) * (t * t);
        for (int k = 0; k < k_; ++k) {
            const cdouble F = pole(x, k);
            w += (h_ * linear(x, s, k)) * column(f, F).r;
        }
        return w;
    }

    // Residuals (r) and their Jacobian (J) at x; either may be null.
    void evaluate(const Eigen::VectorXd &x, Eigen::VectorXd *r, Eigen::MatrixXd *J) const {
        std::vector<cdouble> dw(static_cast<std::size_t>(k_ + terms_));
        std::vector<cdouble> dpole(static_cast<std::size_t>(k_));
        if (J != nullptr) J->setZero(m_, n_);
        int row = 0;
        for (std::size_t s = 0; s < data_.size(); ++s) {
            const Data &d = data_[s];
            for (std::size_t i = 0; i < d.f.size(); ++i) {
                const double f = d.f[i];
                const double t = (f - d.f_ref) / d.half;
                cdouble w = linear(x, s, k_) + linear(x, s, k_ + 1) * t;
                dw[k_] = 1.0;
                dw[k_ + 1] = t;
                if (terms_ == 3) {
                    w += linear(x, s, k_ + 2) * (t * t);
                    dw[k_ + 2] = t * t;
                }
                for (int k = 0; k < k_; ++k) {
                    const cdouble F = pole(x, k);
                    const Column c = column(f, F);
                    const cdouble term = (h_ * linear(x, s, k)) * c.r;
                    w += term;
                    dw[k] = h_ * c.r;
                    dpole[k] = term * ((2.0 * F) * c.inv) * h_;  // d/dp_k; d/dq_k = i d/dp_k
                }
                const double wt = d.weight[i];
                if (d.magnitude) {
                    const double a = std::abs(w);
                    if (r != nullptr) (*r)[row] = (a - d.d[i].real()) * wt;
                    if (J != nullptr) {
                        // d|w| = Re(conj(w) dw) / |w|
                        const cdouble c = a > 0 ? std::conj(w) * (wt / a) : cdouble(0.0);
                        for (int k = 0; k < k_; ++k) {
                            (*J)(row, 2 * k) = (c * dpole[k]).real();
                            (*J)(row, 2 * k + 1) = (c * (I * dpole[k])).real();
                        }
                        for (int j = 0; j < k_ + terms_; ++j) {
                            (*J)(row, re_[s][j]) = (c * dw[j]).real();
                            if (im_[s][j] >= 0) (*J)(row, im_[s][j]) = (c * (I * dw[j])).real();
                        }
                    }
                    ++row;
                } else {
                    const cdouble e = (w - d.d[i]) * wt;
                    if (r != nullptr) {
                        (*r)[row] = e.real();
                        (*r)[row + 1] = e.imag();
                    }
                    if (J != nullptr) {
                        for (int k = 0; k < k_; ++k) {
                            const cdouble a = dpole[k] * wt, b = I * a;
                            (*J)(row, 2 * k) = a.real();
                            (*J)(row + 1, 2 * k) = a.imag();
                            (*J)(row, 2 * k + 1) = b.real();
                            (*J)(row + 1, 2 * k + 1) = b.imag();
                        }
                        for (int j = 0; j < k_ + terms_; ++j) {
                            const cdouble a = dw[j] * wt, b = I * a;
                            (*J)(row, re_[s][j]) = a.real();
                            (*J)(row + 1, re_[s][j]) = a.imag();
                            (*J)(row, im_[s][j]) = b.real();
                            (*J)(row + 1, im_[s][j]) = b.imag();
                        }
                    }
                    row += 2;
                }
            }
        }
    }

    double sum_of_squares(const Eigen::VectorXd &x) const {
        Eigen::VectorXd r(m_);
        evaluate(x, &r, nullptr);
        return r.squaredNorm();
    }

    bool inside(double f) const {
        for (const Data &d : data_)
            if (f >= d.f.front() && f <= d.f.back()) return true;
        return false;
    }

    bool any_magnitude() const {
        for (const Data &d : data_)
            if (d.magnitude) return true;
        return false;
    }

    // Step 2: the linear parameters for the poles in x, sweep by sweep.
    void linear_start(Eigen::VectorXd &x) const {
        for (std::size_t s = 0; s < data_.size(); ++s) {
            if (data_[s].magnitude) {
                magnitude_start(x, s);
                continue;
            }
            Eigen::MatrixXcd M;
            Eigen::VectorXcd y;
            design(x, s, M, y);
            const Eigen::VectorXcd c = M.colPivHouseholderQr().solve(y);
            for (int j = 0; j < k_ + terms_; ++j) set_linear(x, s, j, c[j]);
        }
    }

    // Variable projection (Golub and Pereyra; Jacobian of Kaufman) over the
    // poles alone, complex sweeps only: with the weighted columns M of the
    // linear parameters and y the weighted data, r = M c - y at the
    // least-squares c, and dr/dtheta = P (dM/dtheta) c with P the projector
    // onto the complement of the columns of M.  theta = (p_1, q_1, ...).
    void projected(const Eigen::VectorXd &theta, Eigen::VectorXd *r, Eigen::MatrixXd *J) const {
        Eigen::VectorXd x = Eigen::VectorXd::Zero(n_);
        x.head(2 * k_) = theta;
        if (J != nullptr) J->setZero(m_, 2 * k_);
        int row = 0;
        for (std::size_t s = 0; s < data_.size(); ++s) {
            const Data &d = data_[s];
            const int N = static_cast<int>(d.f.size());
            Eigen::MatrixXcd M;
            Eigen::VectorXcd y;
            design(x, s, M, y);
            const Eigen::HouseholderQR<Eigen::MatrixXcd> qr(M);
            const Eigen::VectorXcd c = qr.solve(y);
            if (r != nullptr) {
                const Eigen::VectorXcd e = M * c - y;
                for (int i = 0; i < N; ++i) {
                    (*r)[row + 2 * i] = e[i].real();
                    (*r)[row + 2 * i + 1] = e[i].imag();
                }
            }
            if (J != nullptr) {
                // P v = v - Q (Q^H v) with the thin Q of M; P is complex-linear,
                // so the derivative by q_k, i dM_k/dp_k c_k, projects to i P v.
                const Eigen::MatrixXcd Q = qr.householderQ() * Eigen::MatrixXcd::Identity(N, M.cols());
                Eigen::VectorXcd v(N);
                for (int k = 0; k < k_; ++k) {
                    const cdouble F = pole(x, k);
                    for (int i = 0; i < N; ++i)
                        v[i] = (M(i, k) * c[k]) * ((2.0 * F) * column(d.f[i], F).inv) * h_;  // dM_k/dp_k c_k
                    const Eigen::VectorXcd pv = v - Q * (Q.adjoint() * v);
                    for (int i = 0; i < N; ++i) {
                        (*J)(row + 2 * i, 2 * k) = pv[i].real();
                        (*J)(row + 2 * i + 1, 2 * k) = pv[i].imag();
                        (*J)(row + 2 * i, 2 * k + 1) = -pv[i].imag();
                        (*J)(row + 2 * i + 1, 2 * k + 1) = pv[i].real();
                    }
                }
            }
            row += 2 * N;
        }
    }

private:
    // The weighted columns of the linear parameters of sweep s for the poles
    // in x (h i f / (f^2 - F_k^2), 1, t, t^2) and the weighted data.
    void design(const Eigen::VectorXd &x, std::size_t s, Eigen::MatrixXcd &M,
                Eigen::VectorXcd &y) const {
        const Data &d = data_[s];
        const std::size_t N = d.f.size();
        M.resize(N, k_ + terms_);
        y.resize(N);
        for (std::size_t i = 0; i < N; ++i) {
            const double f = d.f[i], wt = d.weight[i];
            const double t = (f - d.f_ref) / d.half;
            for (int k = 0; k < k_; ++k) {
                const cdouble F = pole(x, k);
                M(i, k) = (h_ * column(f, F).r) * wt;
            }
            M(i, k_) = wt;
            M(i, k_ + 1) = t * wt;
            if (terms_ == 3) M(i, k_ + 2) = (t * t) * wt;
            y[i] = d.d[i] * wt;
        }
    }

    // Magnitudes: a real straight background b + c t through the ends, and
    // each A_k real so that the model meets the data at f_k:
    // at f = f_k, i f A / (f^2 - F^2) = -A / (2 g) to first order in g / f.
    void magnitude_start(Eigen::VectorXd &x, std::size_t s) const {
        const Data &d = data_[s];
        const std::size_t N = d.f.size(), e = std::max<std::size_t>(1, N / 20);
        double fl = 0, yl = 0, fr = 0, yr = 0;
        for (std::size_t i = 0; i < e; ++i) {
            fl += d.f[i];
            yl += d.d[i].real();
            fr += d.f[N - 1 - i];
            yr += d.d[N - 1 - i].real();
        }
        fl /= e, yl /= e, fr /= e, yr /= e;
        const double slope = fr > fl ? (yr - yl) / (fr - fl) : 0.0;
        const double b = yl + slope * (d.f_ref - fl);
        set_linear(x, s, k_, b);
        set_linear(x, s, k_ + 1, slope * d.half);
        if (terms_ == 3) set_linear(x, s, k_ + 2, 0.0);
        for (int k = 0; k < k_; ++k) {
            const cdouble F = pole(x, k);
            const auto at = std::lower_bound(d.f.begin(), d.f.end(), F.real());
            const std::size_t i = std::min<std::size_t>(at - d.f.begin(), N - 1);
            const double base = yl + slope * (d.f[i] - fl);
            set_linear(x, s, k, -2.0 * (F.imag() / h_) * (d.d[i].real() - base));
        }
    }

    const std::vector<Data> &data_;
    int k_, terms_;
    double f0_, h_;
    std::vector<std::vector<int>> re_, im_;
    int n_ = 0, m_ = 0;
};

// The full problem (projected = false) or the poles alone by variable
// projection.
struct Functor : Eigen::DenseFunctor<double> {
    Functor(const Problem &p, bool projected)
        : DenseFunctor<double>(projected ? 2 * p.k() : p.n(), p.m()), problem(p), projected(projected) {}
    int operator()(const Eigen::VectorXd &x, Eigen::VectorXd &r) const {
        if (projected)
            problem.projected(x, &r, nullptr);
        else
            problem.evaluate(x, &r, nullptr);
        return 0;
    }
    int df(const Eigen::VectorXd &x, Eigen::MatrixXd &J) const {
        if (projected)
            problem.projected(x, nullptr, &J);
        else
            problem.evaluate(x, nullptr, &J);
        return 0;
    }
    const Problem &problem;
    bool projected;
};

struct Solution {
    Eigen::VectorXd x;
    double ssr = std::numeric_limits<double>::infinity();
    int iterations = 0;
    bool converged = false;
};

// Step 3: the poles by variable projection where every sweep is complex (the
// linear parameters then follow for the converged poles), else, or where
// that does not converge, over all parameters.
Solution solve(const Problem &p, Eigen::VectorXd x, int max_evaluations) {
    using namespace Eigen::LevenbergMarquardtSpace;
    Solution s;
    auto run = [&](bool projected, Eigen::VectorXd &v) {
        Functor functor(p, projected);
        Eigen::LevenbergMarquardt<Functor> lm(functor);
        lm.setMaxfev(max_evaluations > 0 ? max_evaluations : 200 * (static_cast<int>(v.size()) + 1));
        const Status status = lm.minimize(v);
        s.iterations += static_cast<int>(lm.iterations());
        return status != ImproperInputParameters && status != TooManyFunctionEvaluation &&
               status != UserAsked;
    };
    s.converged = false;
    if (!p.any_magnitude()) {
        Eigen::VectorXd theta = x.head(2 * p.k());
        s.converged = run(true, theta);
        x.head(2 * p.k()) = theta;
        p.linear_start(x);
    }
    if (!s.converged) s.converged = run(false, x);
    s.ssr = p.sum_of_squares(x);
    if (!std::isfinite(s.ssr)) s.converged = false;
    for (int k = 0; k < p.k(); ++k)
        if (!(x[2 * k + 1] > 0)) s.converged = false;
    s.x = std::move(x);
    return s;
}

// Whether a converged solution leaves residuals that look like noise: every
// pole inside the sweeps with g > 0, and no residual r with r^2 above
// 2 ln(m) + 12 times the mean square (for normal noise the largest of m
// squares is near 2 ln m times the mean; the margin makes a false alarm,
// which costs only time, rare).
bool fits_noise(const Problem &p, const Solution &s) {
    if (!s.converged) return false;
    for (int k = 0; k < p.k(); ++k) {
        const cdouble F = p.pole(s.x, k);
        if (!(F.imag() > 0) || !p.inside(F.real())) return false;
    }
    Eigen::VectorXd r(p.m());
    p.evaluate(s.x, &r, nullptr);
    const double mean = s.ssr / p.m();
    return r.cwiseAbs2().maxCoeff() <= (2 * std::log(static_cast<double>(p.m())) + 12) * mean;
}

// Step 4: the solution for K resonances from the one-resonance solution
// `single` (returned itself for K = 1); best is the sweep with the largest
// contrast, f0 and h the scales of step 1.
Solution solve_resonances(const std::vector<Data> &data, int K, int terms, double f0, double h,
                          std::size_t best, const Solution &single, int max_evaluations) {
    if (K == 1) return single;
    const Problem one(data, 1, terms, f0, h);
    // The poles of a solution in Hz, to restart from.
    auto poles_of = [&](const Problem &p, const Eigen::VectorXd &x) {
        std::vector<cdouble> F;
        for (int k = 0; k < p.k(); ++k) F.push_back(p.pole(x, k));
        return F;
    };
    const Problem full(data, K, terms, f0, h);
    auto start_from = [&](const Problem &p, const std::vector<cdouble> &F) {
        Eigen::VectorXd x = Eigen::VectorXd::Zero(p.n());
        for (int k = 0; k < p.k(); ++k) {
            x[2 * k] = (F[k].real() - f0) / h;
            x[2 * k + 1] = F[k].imag() / h;
        }
        p.linear_start(x);
        return x;
    };
    const cdouble F1 = one.pole(single.x, 0);
    const double g1 = single.converged ? F1.imag() : h;
    const double c1 = single.converged ? F1.real() : f0;
    std::vector<Solution> tried;
    {
        std::vector<cdouble> F;  // spread across the single resonance's width
        for (int k = 0; k < K; ++k) F.emplace_back(c1 + (k - (K - 1) / 2.0) * 0.6 * g1, 0.7 * g1);
        tried.push_back(solve(full, start_from(full, F), max_evaluations));
    }
    // Components added one at a time at the largest residual, where the
    // spread start has not given a fit that leaves only noise.
    Solution step = single;
    const bool more = !fits_noise(full, tried.front());
    for (int k = 2; more && k <= K; ++k) {
        const Problem prev(data, k - 1, terms, f0, h), next(data, k, terms, f0, h);
        std::vector<cdouble> F = poles_of(prev, step.x);
        const Data &d = data[best];
        double top = -1, at = c1;
        for (std::size_t i = 0; i < d.f.size(); ++i) {
            const cdouble w = prev.value(step.x, best, d.f[i]);
            const double e = d.magnitude ? std::fabs(std::abs(w) - d.d[i].real())
                                         : std::abs(w - d.d[i]);
            if (e > top) top = e, at = d.f[i];
        }
        double gmin = g1;
        for (const cdouble &p : F) gmin = std::min(gmin, std::max(p.imag(), 0.1 * g1));
        F.emplace_back(at, gmin);
        step = solve(next, start_from(next, F), max_evaluations);
    }
    if (step.x.size() == full.n()) tried.push_back(step);
    const Solution *pick = nullptr;
    for (const Solution &t : tried)
        if (pick == nullptr || (t.converged && !pick->converged) ||
            (t.converged == pick->converged && t.ssr < pick->ssr))
            pick = &t;
    return *pick;
}

// Step 6: the best fit without resonance k of the solution x of p: the
// other poles (for K = 1 none, the background alone) refitted from where
// they are, or held there with the linear parameters refitted, whichever
// leaves the smaller sum of squares; and the parameters that drops.
Nested without(const std::vector<Data> &data, const Problem &p, const Eigen::VectorXd &x, int k,
               int max_evaluations) {
    const Problem q(data, p.k() - 1, p.terms(), p.f0(), p.h());
    Eigen::VectorXd y = Eigen::VectorXd::Zero(q.n());
    for (int j = 0, i = 0; j < p.k(); ++j)
        if (j != k) {
            y[2 * i] = x[2 * j];
            y[2 * i + 1] = x[2 * j + 1];
            ++i;
        }
    q.linear_start(y);
    double ssr = q.sum_of_squares(y);
    if (q.k() > 0 || q.any_magnitude()) {
        const Solution s = solve(q, y, max_evaluations);
        if (s.converged && s.ssr < ssr) ssr = s.ssr;
    }
    return {ssr, static_cast<std::size_t>(p.n() - q.n())};
}

// Step 6: the noise seen from one point to the next in the weighted
// residuals at x, sqrt(sum (r_{i+1} - r_i)^2 / (2 (N - 1))) over every sweep
// and part (checks.hpp).
double point_to_point_noise(const Problem &p, const Eigen::VectorXd &x) {
    Eigen::VectorXd r(p.m());
    p.evaluate(x, &r, nullptr);
    double sum = 0;
    std::size_t count = 0;
    int row = 0;
    for (std::size_t s = 0; s < p.sweeps(); ++s) {
        const int N = p.points(s), parts = p.magnitude(s) ? 1 : 2;
        for (int i = 0; i + 1 < N; ++i)
            for (int c = 0; c < parts; ++c) {
                const double d = r[row + parts * (i + 1) + c] - r[row + parts * i + c];
                sum += d * d;
                ++count;
            }
        row += parts * N;
    }
    return count > 0 ? std::sqrt(sum / (2.0 * static_cast<double>(count))) : 0.0;
}

// Step 2: resonance frequency and half-width from the sweep's peak.
struct Peak {
    double f, g, contrast;
};

Peak peak_estimate(const Data &d) {
    const std::size_t N = d.f.size(), e = std::max<std::size_t>(1, N / 20);
    double fl = 0, fr = 0;
    cdouble yl = 0, yr = 0;
    for (std::size_t i = 0; i < e; ++i) {
        fl += d.f[i];
        yl += d.d[i];
        fr += d.f[N - 1 - i];
        yr += d.d[N - 1 - i];
    }
    fl /= e, fr /= e, yl /= double(e), yr /= double(e);
    const cdouble slope = fr > fl ? (yr - yl) / (fr - fl) : cdouble(0.0);
    std::vector<double> a(N);
    for (std::size_t i = 0; i < N; ++i) a[i] = std::abs(d.d[i] - (yl + slope * (d.f[i] - fl)));
    const std::size_t top = std::max_element(a.begin(), a.end()) - a.begin();
    const double level = a[top] / std::sqrt(2.0);
    double left = nan, right = nan;
    for (std::size_t i = top; i-- > 0;)
        if (a[i] < level) {
            left = d.f[i] + (d.f[i + 1] - d.f[i]) * (level - a[i]) / (a[i + 1] - a[i]);
            break;
        }
    for (std::size_t i = top + 1; i < N; ++i)
        if (a[i] < level) {
            right = d.f[i - 1] + (d.f[i] - d.f[i - 1]) * (a[i - 1] - level) / (a[i - 1] - a[i]);
            break;
        }
    const double ft = d.f[top];
    double g = std::isfinite(left) && std::isfinite(right) ? (right - left) / 2
               : std::isfinite(left)                      ? ft - left
               : std::isfinite(right)                     ? right - ft
                                                          : (d.f[N - 1] - d.f[0]) / 4;
    g = std::max(g, (d.f[N - 1] - d.f[0]) / (2.0 * static_cast<double>(N)));
    return {ft, g, a[top] / std::max(1e-300, std::accumulate(a.begin(), a.end(), 0.0) / N)};
}

// Start for K = 1 from the peak of the sweep with the largest contrast.
Eigen::VectorXd single_start(const Problem &p) {
    Eigen::VectorXd x = Eigen::VectorXd::Zero(p.n());
    x[0] = 0.0;
    x[1] = 1.0;
    p.linear_start(x);
    return x;
}

std::vector<Data> scaled(const std::vector<Sweep> &sweeps, bool conjugate) {
    std::vector<Data> out;
    for (const Sweep &s : sweeps) {
        Data d;
        d.f = s.f;
        d.magnitude = s.magnitude_only;
        d.scale = 0;
        for (const cdouble &w : s.w) d.scale = std::max(d.scale, std::abs(w));
        if (!(d.scale > 0)) d.scale = 1;
        for (const cdouble &w : s.w)
            d.d.push_back((conjugate && !d.magnitude ? std::conj(w) : w) / d.scale);
        for (std::size_t i = 0; i < s.f.size(); ++i)
            d.weight.push_back(d.scale / (s.sigma.empty() ? 1.0 : s.sigma[i]));
        d.f_ref = (s.f.front() + s.f.back()) / 2;
        d.half = std::max((s.f.back() - s.f.front()) / 2, 1e-300);
        out.push_back(std::move(d));
    }
    // Weights beyond 1e+-100 (resonance.hpp): one power of two for all.
    double top = 0;
    for (const Data &d : out)
        for (double w : d.weight) top = std::max(top, w);
    if (top > 0 && (top < 1e-100 || top > 1e100)) {
        const double unit = std::ldexp(1.0, -std::ilogb(top));
        for (Data &d : out) {
            d.unit = unit;
            for (double &w : d.weight) w *= unit;
        }
    }
    return out;
}

void check(const std::vector<Sweep> &sweeps, const Options &opt) {
    if (sweeps.empty()) throw InputError("no sweep to fit");
    if (opt.resonances < 1 || opt.resonances > 16)
        throw InputError("the number of resonances must be 1 to 16, not " +
                         std::to_string(opt.resonances));
    std::size_t total = 0;
    for (const Sweep &w : sweeps) total += w.f.size();
    if (total > max_points)
        throw InputError("too many points: " + std::to_string(total) + " over all sweeps (at most " +
                         std::to_string(max_points) + ")");
    for (std::size_t s = 0; s < sweeps.size(); ++s) {
        const Sweep &w = sweeps[s];
        const std::string where = "sweep " + std::to_string(s + 1);
        if (w.w.size() != w.f.size() || (!w.sigma.empty() && w.sigma.size() != w.f.size()))
            throw InputError(where + ": the columns differ in length");
        if (w.f.size() < 5) throw InputError(where + ": too few points (" + std::to_string(w.f.size()) + ")");
        for (std::size_t i = 0; i < w.f.size(); ++i) {
            const std::string at = where + ", point " + std::to_string(i + 1);
            if (!std::isfinite(w.f[i]) || !(w.f[i] > 0))
                throw InputError(at + ": the frequency must be positive and finite");
            if (i > 0 && !(w.f[i] > w.f[i - 1]))
                throw InputError(at + ": the frequencies must be strictly ascending");
            if (!std::isfinite(w.w[i].real()) || !std::isfinite(w.w[i].imag()))
                throw InputError(at + ": the data must be finite");
            if (!w.sigma.empty() && !(std::isfinite(w.sigma[i]) && w.sigma[i] > 0))
                throw InputError(at + ": the standard deviation must be positive and finite");
        }
    }
}

}  // namespace

Result fit(const std::vector<Sweep> &sweeps, const Options &opt) {
    check(sweeps, opt);
    const int K = opt.resonances, terms = opt.quadratic ? 3 : 2;

    // Start of the first resonance from the sweep with the largest contrast.
    bool all_magnitude = true;
    for (const Sweep &s : sweeps) all_magnitude = all_magnitude && s.magnitude_only;
    std::vector<Data> data = scaled(sweeps, opt.convention == Convention::negative);
    std::size_t best = 0;
    std::vector<Peak> peaks;
    for (const Data &d : data) peaks.push_back(peak_estimate(d));
    for (std::size_t s = 1; s < data.size(); ++s)
        if (peaks[s].contrast > peaks[best].contrast) best = s;
    const double f0 = peaks[best].f, h = peaks[best].g;

    Convention convention = opt.convention == Convention::negative ? Convention::negative
                                                                   : Convention::positive;
    if (opt.convention == Convention::detect && !all_magnitude) {
        std::vector<Data> other = scaled(sweeps, true);
        const Problem a(data, 1, terms, f0, h), b(other, 1, terms, f0, h);
        if (b.sum_of_squares(single_start(b)) < a.sum_of_squares(single_start(a))) {
            data = std::move(other);
            convention = Convention::negative;
        }
    }

    Result res;
    res.convention = convention;
    res.magnitude_only = all_magnitude;
    const Problem one(data, 1, terms, f0, h);
    const int m = one.m();
    {
        const Problem full(data, K, terms, f0, h);
        if (m < full.n() + 1)
            throw InputError("too few points: " + std::to_string(m) + " residuals for " +
                             std::to_string(full.n()) + " parameters");
    }
    const Solution single = solve(one, single_start(one), opt.max_evaluations);
    const Solution sol = solve_resonances(data, K, terms, f0, h, best, single, opt.max_evaluations);
    const Problem p(data, K, terms, f0, h);
    const int n = p.n();

    // Step 5.
    Eigen::MatrixXd J;
    p.evaluate(sol.x, nullptr, &J);
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(J);
    Eigen::MatrixXd cov = Eigen::MatrixXd::Constant(n, n, nan);
    const double s2 = sol.ssr / (m - n);
    if (qr.rank() == n) {
        const Eigen::MatrixXd R = qr.matrixR().topLeftCorner(n, n).triangularView<Eigen::Upper>();
        const Eigen::MatrixXd Rinv =
            R.triangularView<Eigen::Upper>().solve(Eigen::MatrixXd::Identity(n, n));
        const Eigen::MatrixXd C = Rinv * Rinv.transpose();
        const auto &perm = qr.colsPermutation();
        cov = perm * C * perm.transpose() * s2;
    } else {
        res.warnings.push_back("the parameters are not determined by the data (singular Jacobian)");
    }

    double fmin = sweeps[0].f.front(), fmax = sweeps[0].f.back();
    for (const Sweep &s : sweeps) {
        fmin = std::min(fmin, s.f.front());
        fmax = std::max(fmax, s.f.back());
        res.points += s.f.size();
    }
    std::vector<int> order(K);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return p.pole(sol.x, a).real() < p.pole(sol.x, b).real(); });
    for (int k : order) {
        Resonance r;
        const cdouble F = p.pole(sol.x, k);
        r.f = F.real();
        r.g = F.imag();
        r.u_f = h * std::sqrt(cov(2 * k, 2 * k));
        r.u_g = h * std::sqrt(cov(2 * k + 1, 2 * k + 1));
        r.r_fg = cov(2 * k, 2 * k + 1) / std::sqrt(cov(2 * k, 2 * k) * cov(2 * k + 1, 2 * k + 1));
        r.q = r.f / (2 * r.g);
        const double ef = r.u_f / r.f, eg = r.u_g / r.g;
        r.u_q = std::fabs(r.q) * std::sqrt(std::max(0.0, ef * ef + eg * eg - 2 * r.r_fg * ef * eg));
        if (!(r.f >= fmin && r.f <= fmax))
            throw InputError("the fitted resonance at " + hz(r.f) + " lies outside the sweep (" +
                             hz(fmin) + " to " + hz(fmax) + ")");
        if (!(r.g > 0))
            res.warnings.push_back("the resonance at " + hz(r.f) + " has a half-width that is not positive");
        else if (fmin > r.f - 2 * r.g || fmax < r.f + 2 * r.g)
            res.warnings.push_back("the sweep covers less than f +- 2 g of the resonance at " +
                                   hz(r.f));
        res.modes.push_back(r);
    }
    for (std::size_t s = 0; s < data.size(); ++s) {
        const Data &d = data[s];
        Background b;
        for (int k : order) b.a.push_back(d.scale * h * p.linear(sol.x, s, k));
        b.b = d.scale * p.linear(sol.x, s, K);
        b.c = d.scale * p.linear(sol.x, s, K + 1) / d.half;
        b.d = terms == 3 ? d.scale * p.linear(sol.x, s, K + 2) / (d.half * d.half) : 0.0;
        b.f_ref = d.f_ref;
        res.sweeps.push_back(b);
    }
    res.rms = std::sqrt(sol.ssr / m) / data.front().unit;
    res.residuals = static_cast<std::size_t>(m);
    res.parameters = static_cast<std::size_t>(n);
    res.iterations = sol.iterations;
    res.converged = sol.converged;
    if (!sol.converged) res.warnings.insert(res.warnings.begin(), "the fit did not converge");

    // Step 6.
    Evidence e;
    e.residuals = res.residuals;
    e.parameters = res.parameters;
    e.ssr = sol.ssr;
    for (int k : order) e.without.push_back(without(data, p, sol.x, k, opt.max_evaluations));
    if (K < 16) {
        const Problem more(data, K + 1, terms, f0, h);
        if (m >= more.n() + 1) {
            const Solution s = solve_resonances(data, K + 1, terms, f0, h, best, single, opt.max_evaluations);
            bool inside = s.converged;
            for (int k = 0; k <= K && inside; ++k) {
                const cdouble F = more.pole(s.x, k);
                inside = F.real() >= fmin && F.real() <= fmax;
                e.further_f.push_back(F.real());
            }
            std::sort(e.further_f.begin(), e.further_f.end());
            if (inside) e.further = Nested{s.ssr, static_cast<std::size_t>(more.n() - n)};
        }
    }
    e.noise = point_to_point_noise(p, sol.x);
    res.failed_checks = failed_checks(sweeps, res, e);
    return res;
}

cdouble model(const Result &r, std::size_t s, double f) {
    const Background &b = r.sweeps.at(s);
    const double t = f - b.f_ref;
    cdouble w = b.b + b.c * t + b.d * (t * t);
    for (std::size_t k = 0; k < r.modes.size(); ++k) {
        const cdouble F(r.modes[k].f, r.modes[k].g);
        w += b.a[k] * column(f, F).r;
    }
    return r.convention == Convention::negative ? std::conj(w) : w;
}

}  // namespace velk::analysis::fit
