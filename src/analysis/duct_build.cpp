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
//   volume     a cavity of volume V: Z = 1/(i omega C) with the compliance
//              C = V/(rho c^2) adiabatic, or, given the cavity's wall area
//              A, C = V/(rho c^2) (1 + (gamma - 1) (1 - i) dt A/(2V)), dt the
//              thermal penetration length: the isothermal layer at the wall
//              (the wall's thermal admittance of M. R. Moldover, J. B. Mehl
//              and M. Greenspan, J. Acoust. Soc. Am. 79, 253-272 (1986),
//              integrated over the cavity's wall at uniform pressure), for a
//              cavity small against the wavelength with dt much below V/A;
//   impedance  Z = Zc (x + i y), x and y given;
//   measured   Z = Zc (x(f) + i y(f)) from a table of (f, x, y): x and y
//              each linear in f between the two rows around f (a row's
//              frequency gives its values exactly); outside the table's
//              frequencies an input error.
// A step between sections of radii r1 and r2 (rs the smaller, alpha =
// rs/max): the series inertance i omega rho d/(pi rs^2), end correction
//   d = 0.82 (1 - 1.35 alpha + 0.31 alpha^3) rs, taken as zero where that is
//   negative (alpha above 0.93)
// (J. Kergomard and A. Garcia, J. Sound Vib. 114, 465-479 (1987)).  The
// entrance, where section 1 opens into the resonator: a flanged opening,
// i omega rho (0.8216 r1)/(pi r1^2) (Norris and Sheng, the low-frequency
// limit), standing in for the opening in the curved wall.
//
// Uncertainty of each formula, as a fraction of its term (duct_formulas).
// The radiating ends' are measured: each formula against independent
// evaluations (closed forms and integrals at 50 digits,
// tests/analysis/gen_radiation.py writing radiation_table.inc; mode
// matching, gen_step.py; the test RadiatingEndsAgainstIndependentEvaluations
// checks these spreads), the term's error taken as the larger relative
// error of the end impedance's real and imaginary parts, over ka up to 0.5
// (the laboratory's ducts, their highest modes included):
//   unflanged  2 %: against Levine and Schwinger's exact integrals for |R|
//              and l/r, Re Z within 1.12 %, Im Z within 0.74 % (1 - |R|
//              1.12 %, l/r 0.70 %; the fit's 0.6133 r at ka = 0 is 0.10 %
//              above the integral's 0.61270 r); 1.12 % rounded up to 2 %, the
//              margin covering ka up to 1 (1.5 %).  Up to ka = 3: 1 - |R|
//              within 1.5 %, l/r 4.5 %, Re Z 4.8 %, Im Z 4.0 %; at ka =
//              3.8, where the exact end correction falls steeply towards the
//              cutoff, l/r 46 % and Re Z 9.3 %.
//   flanged    6 %: against the flanged pipe itself, by mode matching
//              (tests/analysis/gen_step.py, step_table.inc: the pipe's
//              evanescent modes and the half space's radiation over the
//              opening, a Ritz trial velocity with the corner's singularity;
//              about 1e-5 of l/r): Re Z within 5.17 %, Im Z within 0.85 %
//              (1 - |R| 4.99 %: the formula's loss carries a term -0.323 ka
//              relative to (ka)^2 that the exact expansion, (ka)^2 (1 +
//              O((ka)^2)), lacks; l/r 0.67 %; the low-ka limit 0.82168 r,
//              0.01 % from the formula's 0.8216 r); 5.17 % rounded up to 6 %.
//              Up to ka = 3: 1 - |R| within 5.0 %, l/r 2.3 %, Re Z 5.2 %,
//              Im Z 3.0 %; at ka = 3.8 l/r 46 %.  Also against the rigid
//              piston in an infinite baffle, exact in closed form, Z/Zc = 1 -
//              J1(2ka)/(ka) + i H1(2ka)/(ka) (H1 Struve's function): the
//              piston is not the pipe (its uniform velocity gives the end
//              correction 8/(3 pi) r = 0.8488 r at low ka, the pipe's plane
//              mode 0.8216 r), but both radiate (ka)^2/2 of Zc at low ka (a
//              monopole in a half space); against its loss and its l/r
//              scaled by 0.8216/0.8488, Re Z within 5.02 %, Im Z 0.47 %.
// The steps 10 %: the static formula measured against an independent
// mode matching of the step's potential flow (tests/analysis/gen_step.py,
// step_table.inc; the test StepAgainstModeMatching): within 0.31 % of d for
// alpha up to 0.7, but 4.9 % at 0.8, 16 % at 0.85 and 57 % at 0.9, and
// above 0.93 the formula gives none where the step has some; its change
// with frequency (k times the larger radius up to about 0.5) was not
// measured, so that the allowance stays 10 %, which does not cover alpha
// above about 0.82.  The same mode matching into a half space gives the
// flanged pipe's 0.82168 r, 0.01 % from the 0.8216 r used here.  The
// entrance 25 % is velk's allowance: nothing was measured for it (the
// flanged opening for a hole in a curved wall of finite thickness, no
// published correction for it; flanged and unflanged differ by 25 %).
// Closed, volume, impedance and measured ends carry none beyond their
// inputs'.  Each formula is one source of uncertainty, a relative error of
// its term common to every duct, state point and mode that use it (a
// systematic error of the model): the term is scaled by 1 + its duct's
// error field, zero unless the propagation moves it.
#include <cmath>
#include <complex>
#include <span>

#include "budget.hpp"
#include "constants.hpp"
#include "errors.hpp"
#include "numbers.hpp"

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

// The measured impedance over Zc at f, linear in f between the table's rows.
std::complex<double> measured_impedance(const Duct &d, double f) {
    const std::vector<ImpedanceRow> &t = d.end_table;
    if (t.empty() || !(f >= t.front().f && f <= t.back().f))
        throw InputError("the end_impedance_table of duct " + d.name + " covers " +
                         (t.empty() ? std::string("no frequency")
                                    : round_trip(t.front().f) + " Hz to " + round_trip(t.back().f) + " Hz") +
                         ", not " + round_trip(f) + " Hz");
    std::size_t k = 1;
    while (k < t.size() && t[k].f < f) ++k;
    if (k == t.size() || t[k].f == f) {
        const ImpedanceRow &row = t[k == t.size() ? k - 1 : k];
        return {row.x, row.y};
    }
    const ImpedanceRow &lo = t[k - 1], &hi = t[k];
    const double w = (f - lo.f) / (hi.f - lo.f);
    return {lo.x + w * (hi.x - lo.x), lo.y + w * (hi.y - lo.y)};
}

}  // namespace

std::vector<DuctFormula> duct_formulas(const Duct &d) {
    std::vector<DuctFormula> out;
    if (d.end == DuctEnd::unflanged) out.push_back({"unflanged end formula", "end", 0.02, &Duct::end_error});
    if (d.end == DuctEnd::flanged) out.push_back({"flanged end formula", "end", 0.06, &Duct::end_error});
    if (d.steps && d.r.size() > 1) out.push_back({"step formula", "steps", 0.10, &Duct::steps_error});
    if (d.entrance) out.push_back({"entrance formula", "entrance", 0.25, &Duct::entrance_error});
    return out;
}

void visit_formula_errors(std::vector<Duct> &ducts, const FieldVisitor &f) {
    for (std::size_t k = 0; k < ducts.size(); ++k)
        for (const DuctFormula &x : duct_formulas(ducts[k]))
            f(at("ducts", k) + "." + x.term + "_formula", ducts[k].*x.error);
}

void add_formula_uncertainties(const std::vector<Duct> &ducts, Uncertainties *u) {
    for (std::size_t k = 0; k < ducts.size(); ++k)
        for (const DuctFormula &x : duct_formulas(ducts[k])) {
            const std::string path = at("ducts", k) + "." + x.term + "_formula";
            (*u)[path] = x.u;
            u->shared[path] = x.source;
        }
}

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
        case DuctEnd::volume: {
            const double v = 1e-6 * d.end_volume, c0 = v / (g.rho * g.c * g.c);
            if (!(d.end_area > 0)) return zc(0.0, -1.0 / (omega * c0));
            const double dt = velk::thermal_penetration(g.kappa, g.rho, g.cp, f);
            const double e = (g.gamma - 1.0) * dt * (1e-4 * d.end_area) / (v + v);
            return 1.0 / (zc(0.0, omega) * (c0 * zc(1.0 + e, -e)));
        }
        case DuctEnd::impedance: return zc0 * zc(d.end_real, d.end_imag);
        case DuctEnd::measured: return zc0 * measured_impedance(d, f);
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
    const std::vector<DuctFormula> formulas = duct_formulas(d);
    const auto add = [&](const velk::DuctEnds &ends, const std::string &key) {
        const velk::Perturbation p = velk::duct_perturbation(r, l, gas, a, f, n, ends);
        double u = 0, scale = 1;
        for (const DuctFormula &x : formulas)
            if (key == x.term) u = x.u, scale = 1.0 + d.*x.error;
        terms.push_back({"duct_" + d.name + "_" + key, "duct " + d.name + " " + key,
                         (p.df - last.df) * scale, (p.g - last.g) * scale, u});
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
        add(ends, "end");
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
        add(ends, "steps");
    }
    if (d.entrance) {
        joint[0] = inertance(d.r[0], 0.8216 * d.r[0]);
        ends.joint = joint;
        add(ends, "entrance");
    }
    return terms;
}

}  // namespace velk::analysis
