// A duct as it is built: the terms of one duct on one radial mode, the open
// chain of sections (df_ducts) and, as the input asks, its far end, the
// steps between its sections and its entrance into the resonator, each its
// own term: the difference it makes on top of the terms before it, in that
// order, so that the terms add up to the duct as built.
//
// The far end of the last section (radius r, area S = pi r^2, Zc = rho c/S,
// k = 2 pi f/c), an acoustic impedance Z in the duct model's e^{i omega t}:
//   open       Z = 0 (perfect pressure release; the default)
//   unflanged  Z = Zc (1 + R)/(1 - R), R = -|R| e^{-2ikl}, with
//              |R| = (1 + 0.2 ka - 0.084 (ka)^2)/(1 + 0.2 ka + 0.416 (ka)^2),
//              l/r = 0.6133 (1 + 0.044 (ka)^2)/(1 + 0.19 (ka)^2)
//                    - 0.02 sin^2(2 ka)
//              (F. Silva, Ph. Guillemain, J. Kergomard, B. Mallaroni and
//              A. N. Norris, J. Sound Vib. 322, 255-263 (2009), fitted to
//              H. Levine and J. Schwinger, Phys. Rev. 73, 383-406 (1948));
//   flanged    the same with |R| = (1 + 0.323 ka - 0.077 (ka)^2)/(1 +
//              0.323 ka + 0.923 (ka)^2) and l/r = 0.8216/(1 + (0.77 ka)^2/
//              (1 + 0.77 ka)) (A. N. Norris and I. C. Sheng, J. Sound Vib.
//              135, 85-93 (1989));
//              both for ka < 3.8, below the first higher duct mode; at low
//              ka, Z -> Zc ((ka)^2/4 + 0.6133 i ka) and Zc ((ka)^2/2 +
//              0.8216 i ka);
//   closed     a rigid end (a closed valve);
//   volume     a cavity of volume V, adiabatic: Z = rho c^2/(i omega V);
//   impedance  Z = Zc (x + i y), x and y given.
// A step between sections of radii r1 and r2 (rs the smaller, alpha =
// rs/max): the series inertance i omega rho d/(pi rs^2), end correction
//   d = 0.82 (1 - 1.35 alpha + 0.31 alpha^3) rs, taken as zero where that is
//   negative (alpha above 0.93)
// (J. Kergomard and A. Garcia, J. Sound Vib. 114, 465-479 (1987)).  The
// entrance, where section 1 opens into the resonator: a flanged opening,
// i omega rho (0.8216 r1)/(pi r1^2) (Norris and Sheng, the low-frequency
// limit), standing in for the opening in the curved wall.
//
// Uncertainty of each formula, as a fraction of its term: the radiation
// ends 5 %, the steps 10 %, the entrance 25 % (the flanged opening for a
// hole in a curved wall of finite thickness); closed, volume and impedance
// ends none beyond their inputs'.  These are velk's allowances, set wider
// than the spread among the published approximations at the ka of
// laboratory ducts (below 0.5).
#include <cmath>
#include <complex>
#include <span>

#include "budget.hpp"
#include "constants.hpp"

namespace velk::analysis {
namespace {

using zc = std::complex<double>;

// Pressure reflection coefficient magnitude and end correction (over r) of a
// radiating end.
struct Radiation {
    double r_mag, l_over_r;
};

Radiation radiation(DuctEnd end, double ka) {
    const double k2 = ka * ka;
    if (end == DuctEnd::unflanged) {
        const double s = std::sin(2.0 * ka);
        return {(1.0 + 0.2 * ka - 0.084 * k2) / (1.0 + 0.2 * ka + (0.5 - 0.084) * k2),
                0.6133 * (1.0 + 0.044 * k2) / (1.0 + 0.19 * k2) - 0.02 * s * s};
    }
    const double b = 0.77 * ka;
    return {(1.0 + 0.323 * ka - 0.077 * k2) / (1.0 + 0.323 * ka + (1.0 - 0.077) * k2),
            0.8216 / (1.0 + b * b / (1.0 + b))};
}

}  // namespace

double step_end_correction(double r1, double r2) {
    const double rs = std::fmin(r1, r2), alpha = rs / std::fmax(r1, r2);
    const double d = 0.82 * (1.0 - 1.35 * alpha + 0.31 * alpha * alpha * alpha) * rs;
    return d > 0.0 ? d : 0.0;
}

double radiation_end_correction(DuctEnd end, double ka) { return radiation(end, ka).l_over_r; }

std::complex<double> far_end_impedance(const Duct &d, const Gas &g, double f) {
    const double r = 0.001 * d.r.back(), s = pi() * r * r, zc0 = g.rho * g.c / s;
    const double k = 2.0 * pi() * f / g.c, omega = 2.0 * pi() * f;
    switch (d.end) {
        case DuctEnd::unflanged:
        case DuctEnd::flanged: {
            const Radiation rad = radiation(d.end, k * r);
            const zc refl = -rad.r_mag * std::exp(zc(0.0, -2.0 * k * rad.l_over_r * r));
            return zc0 * (1.0 + refl) / (1.0 - refl);
        }
        case DuctEnd::volume: return zc(0.0, -g.rho * g.c * g.c / (omega * 1e-6 * d.end_volume));
        case DuctEnd::impedance: return zc0 * zc(d.end_real, d.end_imag);
        default: return 0.0;
    }
}

std::vector<Term> duct_terms(const Duct &d, const Gas &g, double a, double f, std::int32_t n) {
    const velk::DuctGas gas{g.rho, g.cp, g.c, g.gamma, g.kappa, g.eta};
    const std::span<const double> r(d.r), l(d.l);
    const double omega = 2.0 * pi() * f;
    std::vector<Term> terms;
    velk::Perturbation last = velk::duct_perturbation(r, l, gas, a, f, n);
    terms.push_back({"duct_" + d.name, "duct " + d.name, last.df, last.g});
    const auto add = [&](const velk::DuctEnds &ends, const std::string &key,
                         const std::string &label, double u) {
        const velk::Perturbation p = velk::duct_perturbation(r, l, gas, a, f, n, ends);
        terms.push_back({"duct_" + d.name + "_" + key, "duct " + d.name + " " + label,
                         p.df - last.df, p.g - last.g, u});
        last = p;
    };

    velk::DuctEnds ends;
    if (d.end != DuctEnd::open) {
        if (d.end == DuctEnd::closed) {
            ends.far = velk::DuctEnds::Far::closed;
        } else {
            ends.far = velk::DuctEnds::Far::load;
            ends.load = far_end_impedance(d, g, f);
        }
        const bool radiating = d.end == DuctEnd::unflanged || d.end == DuctEnd::flanged;
        add(ends, "end", "end", radiating ? 0.05 : 0.0);
    }
    std::vector<velk::complex> joint(d.r.size(), velk::complex(0.0, 0.0));
    const auto inertance = [&](double rs_mm, double d_mm) {
        const double rs = 0.001 * rs_mm;
        return velk::complex(0.0, omega * g.rho * (0.001 * d_mm) / (pi() * rs * rs));
    };
    if (d.steps && d.r.size() > 1) {
        for (std::size_t j = 1; j < d.r.size(); ++j)
            joint[j] = inertance(std::fmin(d.r[j - 1], d.r[j]), step_end_correction(d.r[j - 1], d.r[j]));
        ends.joint = joint;
        add(ends, "steps", "steps", 0.10);
    }
    if (d.entrance) {
        joint[0] = inertance(d.r[0], 0.8216 * d.r[0]);
        ends.joint = joint;
        add(ends, "entrance", "entrance", 0.25);
    }
    return terms;
}

}  // namespace velk::analysis
