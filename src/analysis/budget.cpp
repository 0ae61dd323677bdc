// The budget arithmetic: every number comes from a routine of the library's
// C++ interface (velk.hpp, the same code and bits as the C exports); the
// analysis only adds the terms, scales to hertz and sets the signs of the two
// thermal terms that the library reports as magnitudes.
//
// Per radial mode (0,n), at its ideal frequency f = f_id(n, c, a):
//  - thermal boundary layer: shift df_dth = -(gamma-1) dt/(2a), half-width
//    g_th - g_thO2, the second-order term taken off as the combined g_t does;
//  - thermal accommodation: shift +(gamma-1) lt/a, the term that the combined
//    shift df_th adds; df_Ith gives -(gamma-1) lt/(2a), hence the factor -2;
//  - copper shell: the wall's thermal penetration dcu = d_t(k_cu, rho_w,
//    cp_cu, f) makes the wall follow the gas temperature a little and so
//    weakens the boundary layer by the fraction kappa dcu/(k_cu dt): shift
//    +g_Cu (as df_th adds it), half-width -g_Cu;
//  - bulk absorption: half-width g_b/f;
//  - each duct: df_ducts, and as the input asks its far end, steps and
//    entrance (duct_build.cpp), each a term of its own; each microphone:
//    shift df_mic;
//  - second-order shape: O2dZ2AC with the deformation parameters of the
//    microwave triplet (Eps_TM1n).
// Per TM1n mode, at its ideal frequency in vacuum c0 ztm(n)/(2 pi a): the
// skin depth d_sk, its shift and half-width df_skTM1n, and dzm2_zTM1n.
//
// Uncertainties: every input with a standard uncertainty is moved up and down
// (uncertainty.hpp) and the whole budget computed again; the contribution of
// each input to each shift term and to the sum adds in quadrature, and the
// largest contribution names the dominant input.  A duct formula with a
// stated accuracy (duct_formulas) is one more source, named after the
// formula ("unflanged end formula"), that moves its terms by their stated
// relative uncertainty: in every duct that uses it alike.
#include <cmath>
#include <span>

#include "budget.hpp"
#include "constants.hpp"
#include "schema.hpp"
#include "velk/velk.hpp"

namespace velk::analysis {
namespace {

std::string mode_name(std::int32_t n) { return "(0," + std::to_string(n) + ")"; }

// Fills the uncertainties of every mode's shift and half-width terms and
// sums: per mode, the outputs are the shift terms, their sum, the
// half-width terms and their sum.
void add_uncertainties(Budget &b) {
    const auto outputs = [](const Input &in) {
        Input plain = in;
        plain.u.clear();
        const Budget p = compute_values(plain);
        std::vector<double> y;
        for (const ModeBudget &m : p.modes) {
            for (const Term &t : m.terms) y.push_back(t.shift);
            y.push_back(m.shift);
            for (const Term &t : m.terms) y.push_back(t.half_width);
            y.push_back(m.half_width);
        }
        return y;
    };
    const auto visit = [](Input &in, const FieldVisitor &f) {
        visit_fields(in, f);
        visit_formula_errors(in.ducts, f);
    };
    Uncertainties u = b.in.u;
    add_formula_uncertainties(b.in.ducts, &u);
    const std::vector<Source> sources = sources_of(u);
    const auto c = contributions(b.in, sources, visit, outputs);
    std::vector<std::string> names;
    for (const Source &s : sources) names.push_back(s.name);

    const std::vector<std::vector<double>> correlations = correlation_matrix(u, sources);
    std::size_t k = 0;
    const auto spreads = [&](std::size_t count) {
        std::vector<Spread> s(count);
        for (std::size_t j = 0; j < count; ++j, ++k) {
            std::vector<double> ck(c.size());
            double largest = 0;
            for (std::size_t i = 0; i < c.size(); ++i) {
                ck[i] = c[i][k];
                if (std::fabs(ck[i]) > largest) largest = std::fabs(ck[i]), s[j].dominant = names[i];
            }
            s[j].u = combine(ck, correlations);
            s[j].largest = largest;
        }
        return s;
    };
    for (ModeBudget &m : b.modes) {
        m.u_terms = spreads(m.terms.size() + 1);
        m.u_shift = m.u_terms.back();
        m.u_terms.pop_back();
        m.u_half_width_terms = spreads(m.terms.size() + 1);
        m.u_half_width = m.u_half_width_terms.back();
        m.u_half_width_terms.pop_back();
    }
}

}  // namespace

void visit_fields(Resonator &r, const std::string &prefix, const FieldVisitor &f) {
    schema::visit(r, prefix, schema::resonator_fields, f);
}

void visit_fields(std::vector<Duct> &ducts, std::vector<Microphone> &mics, const FieldVisitor &f) {
    for (std::size_t k = 0; k < ducts.size(); ++k)
        for (std::size_t m = 0; m < ducts[k].r.size(); ++m) {
            schema::Section s{ducts[k].r[m], ducts[k].l[m]};
            schema::visit(s, at(at("ducts", k) + ".sections", m) + ".", schema::section_fields, f);
            ducts[k].r[m] = s.r;
            ducts[k].l[m] = s.l;
        }
    for (std::size_t k = 0; k < ducts.size(); ++k)
        schema::visit(ducts[k], at("ducts", k) + ".", schema::duct_end_fields, f);
    for (std::size_t k = 0; k < mics.size(); ++k)
        schema::visit(mics[k], at("microphones", k) + ".", schema::microphone_fields, f);
}

void visit_fields(Input &in, const FieldVisitor &f) {
    schema::visit(in.gas, "gas.", schema::gas_fields, f);
    visit_fields(in.res, "resonator.", f);
    visit_fields(in.ducts, in.mics, f);
    for (std::size_t k = 0; k < 3; ++k) f(at("microwave.triplet_Hz", k), in.microwave.f[k]);
}

Wall wall_properties(const Gas &g, const Resonator &r) {
    Wall w;
    w.kcu = velk::copper_conductivity(g.t, r.rrr);
    w.cpcu = velk::copper_heat_capacity(g.t);
    w.lt = velk::accommodation_length(g.t, g.p, g.cv, g.kappa, g.molar_mass, g.h);
    require_finite(w.kcu, "the thermal conductivity of the wall");
    require_finite(w.cpcu, "the specific heat capacity of the wall");
    require_finite(w.lt, "the thermal accommodation length");
    return w;
}

ModeBudget mode_budget(const Gas &g, const Resonator &r, const std::vector<Duct> &ducts,
                       const std::vector<Microphone> &mics, const Wall &w,
                       const velk::Deformation &eps, std::int32_t n) {
    if (n < first_radial || n > last_radial)
        throw InputError("mode " + mode_name(n) + " is outside the table of radial modes");
    ModeBudget m;
    m.n = n;
    m.f = velk::ideal_frequency(n, g.c, r.a);
    m.dv = velk::viscous_penetration(g.eta, g.rho, m.f);
    m.dt = velk::thermal_penetration(g.kappa, g.rho, g.cp, m.f);
    m.dcu = velk::thermal_penetration(w.kcu, r.rho_w, w.cpcu, m.f);

    const double shell = velk::shell_halfwidth(g.gamma, r.a, m.dcu, g.kappa, w.kcu);
    m.terms.push_back({"thermal_boundary_layer", "thermal boundary layer",
                       velk::thermal_shift(g.gamma, r.a, m.dt),
                       velk::thermal_halfwidth(g.gamma, r.a, m.dt) -
                           velk::thermal_second_order(g.gamma, r.a, m.dt)});
    m.terms.push_back({"thermal_accommodation", "thermal accommodation",
                       -2.0 * static_cast<double>(velk::accommodation_shift(g.gamma, r.a, w.lt)),
                       0.0});
    m.terms.push_back({"copper_shell", "copper shell", shell, -shell});
    m.terms.push_back({"bulk_absorption", "bulk absorption", 0.0,
                       velk::bulk_halfwidth(g.c, g.gamma, m.dv, m.dt, m.f) / m.f});
    for (const Duct &d : ducts)
        for (Term &t : duct_terms(d, g, r.a, m.f, n)) m.terms.push_back(std::move(t));
    for (const Microphone &mic : mics)
        m.terms.push_back({"microphone_" + mic.name, "microphone " + mic.name,
                           velk::mic_shift(mic.r, r.a, g.rho, g.c), 0.0});
    m.terms.push_back({"second_order_shape", "second-order shape",
                       static_cast<double>(velk::second_order_ac(eps.eps1, eps.eps2, n)), 0.0});

    m.shift = 0.0;
    m.half_width = 0.0;
    for (const Term &t : m.terms) {
        require_finite(t.shift, "the " + t.label + " shift of mode " + mode_name(n));
        require_finite(t.half_width, "the " + t.label + " half-width of mode " + mode_name(n));
        m.shift += t.shift;
        m.half_width += t.half_width;
    }
    m.f_pred = m.f * (1.0 + m.shift);
    m.g_pred = m.f * m.half_width;
    return m;
}

Budget compute(const Input &in) {
    Budget b = compute_values(in);
    Uncertainties u = in.u;
    add_formula_uncertainties(in.ducts, &u);
    if (!u.empty()) add_uncertainties(b);
    return b;
}

Budget compute_values(const Input &in) {
    const Gas &g = in.gas;
    const Resonator &r = in.res;
    Budget b;
    b.in = in;
    const Wall w = wall_properties(g, r);
    b.kcu = w.kcu;
    b.cpcu = w.cpcu;
    b.lt = w.lt;

    const Microwave &mw = in.microwave;
    if (mw.n < first_tm || mw.n > last_tm)
        throw InputError("microwave.triplet_mode is outside the table of TM1n modes");
    b.eps = velk::deformation_tm1n(mw.f[0], mw.f[1], mw.f[2], mw.n);
    require_finite(b.eps.eps1, "the deformation parameter eps1 of microwave.triplet_Hz");
    require_finite(b.eps.eps2, "the deformation parameter eps2 of microwave.triplet_Hz");

    for (const std::int32_t n : in.modes)
        b.modes.push_back(mode_budget(g, r, in.ducts, in.mics, w, b.eps, n));

    for (const std::int32_t n : mw.tm) {
        if (n < first_tm || n > last_tm)
            throw InputError("TM1" + std::to_string(n) + " is outside the table of TM1n modes");
        TmBudget t;
        t.n = n;
        const double am = 0.001 * r.a;
        t.f = speed_of_light * (ztm(n) / ((pi() + pi()) * am));
        t.dsk = velk::skin_depth(t.f, r.sigma, r.mu_r);
        const velk::Perturbation skin = velk::skin_perturbation_tm1n(t.dsk, r.a, n);
        t.shift = skin.df;
        t.half_width = skin.g;
        t.shape = static_cast<double>(velk::second_order_tm1n(b.eps.eps1, b.eps.eps2, n));
        const std::string mode = "TM1" + std::to_string(n);
        require_finite(t.dsk, "the skin depth of " + mode);
        require_finite(t.shift, "the skin-depth shift of " + mode);
        require_finite(t.shape, "the second-order shape term of " + mode);
        b.tm.push_back(t);
    }
    return b;
}

}  // namespace velk::analysis
