// Molar mass of a gas: the standard atomic weight, or the mean over stated
// isotope amount fractions of the atomic masses.
//
// Method
//   Default: the standard atomic weights of IUPAC (M. E. Wieser, Pure Appl.
//   Chem. 78, 2051 (2006)) with their uncertainties, times 2 for N2.
//   Isotopes: with fractions x_i (they must sum to 1 within 1e-6) and atomic
//   masses m_i of the atomic mass evaluation AME2020 (M. Wang et al., Chin.
//   Phys. C 45, 030003 (2021)), M = sum x_i m_i / sum x_i (times 2 for N2),
//   in g/mol with the molar mass constant taken as 1 g/mol (its relative
//   departure, 3.5e-10, is far below any composition's uncertainty).  The
//   uncertainty propagates the fractions' standard uncertainties u(x_i) as
//   independent, with the sensitivities of the normalised mean,
//   dM/dx_i = (m_i - M)/sum x: u(M)^2 = sum ((m_i - M) u(x_i))^2; the masses'
//   own uncertainties (below 1e-8 relative) are left out.
#include <cmath>
#include <cstdio>
#include <string>

#include "helmholtz.hpp"
#include "velk/gas.hpp"
#include "text.hpp"

namespace velk::gas {
namespace {

struct Nuclide {
    int A;
    double mass;  // u
};
struct Element {
    std::string_view gas;
    int atoms;
    double weight, u_weight;  // standard atomic weight and its uncertainty, g/mol
    const Nuclide *nuclides;
    int n;
};

constexpr Nuclide helium_n[] = {{3, 3.016029321967}, {4, 4.002603254130}};
constexpr Nuclide neon_n[] = {{20, 19.9924401753}, {21, 20.99384669}, {22, 21.991385113}};
constexpr Nuclide argon_n[] = {{36, 35.967545105}, {38, 37.96273211}, {40, 39.9623831237}};
constexpr Nuclide krypton_n[] = {{78, 77.92036494}, {80, 79.91637808}, {82, 81.91348273},
                                 {83, 82.91412716}, {84, 83.9114977282}, {86, 85.9106106269}};
constexpr Nuclide xenon_n[] = {{124, 123.9058920}, {126, 125.9042983}, {128, 127.9035310},
                               {129, 128.9047808611}, {130, 129.903509349},
                               {131, 130.90508406}, {132, 131.9041550856},
                               {134, 133.90539466}, {136, 135.907214484}};
constexpr Nuclide nitrogen_n[] = {{14, 14.00307400425}, {15, 15.00010889827}};

constexpr Element elements[] = {
    {"helium", 1, 4.002602, 0.000002, helium_n, 2},
    {"neon", 1, 20.1797, 0.0006, neon_n, 3},
    {"argon", 1, 39.948, 0.001, argon_n, 3},
    {"krypton", 1, 83.798, 0.002, krypton_n, 6},
    {"xenon", 1, 131.293, 0.006, xenon_n, 9},
    {"nitrogen", 2, 14.0067, 0.0002, nitrogen_n, 2},
};

constexpr std::string_view iupac = "IUPAC standard atomic weight, Wieser, Pure Appl. Chem. 78, 2051 (2006)";
constexpr std::string_view ame = "isotope fractions with AME2020 atomic masses, Wang et al., Chin. Phys. C 45, 030003 (2021)";

}  // namespace

MolarMass molar_mass(std::string_view name, const std::vector<Isotope> &isotopes) {
    const std::string_view gas = canonical_name(name);
    const Element *e = nullptr;
    for (const Element &el : elements)
        if (el.gas == gas) e = &el;
    if (e == nullptr) throw Error("gas: no atomic data for \"" + std::string(gas) + "\"");
    if (isotopes.empty()) return {e->atoms * e->weight * 1e-3, e->atoms * e->u_weight * 1e-3, iupac};

    double sum_x = 0.0, sum_xm = 0.0;
    std::vector<double> masses;
    for (std::size_t i = 0; i < isotopes.size(); ++i) {
        const Isotope &iso = isotopes[i];
        const std::string field = "isotopes[" + std::to_string(i) + "]";
        const Nuclide *nuc = nullptr;
        for (int k = 0; k < e->n; ++k)
            if (e->nuclides[k].A == iso.mass_number) nuc = &e->nuclides[k];
        if (nuc == nullptr)
            throw Error(field + ".mass_number: " + std::to_string(iso.mass_number) +
                        " is not a stable isotope of " + std::string(gas));
        for (std::size_t j = 0; j < i; ++j)
            if (isotopes[j].mass_number == iso.mass_number)
                throw Error(field + ".mass_number: " + std::to_string(iso.mass_number) +
                            " is given twice");
        if (!(iso.fraction >= 0.0 && iso.fraction <= 1.0))
            throw Error(field + ".fraction must lie in [0, 1], not " + number(iso.fraction));
        if (!(iso.u_fraction >= 0.0) || !std::isfinite(iso.u_fraction))
            throw Error(field + ".u_fraction must be non-negative and finite, not " +
                        number(iso.u_fraction));
        masses.push_back(nuc->mass);
        sum_x += iso.fraction;
        sum_xm += iso.fraction * nuc->mass;
    }
    if (!(std::fabs(sum_x - 1.0) <= 1e-6))
        throw Error("isotopes: the fractions add up to " + number(sum_x) + ", not 1");
    const double M = sum_xm / sum_x;
    double var = 0.0;
    for (std::size_t i = 0; i < isotopes.size(); ++i) {
        const double c = (masses[i] - M) / sum_x * isotopes[i].u_fraction;
        var += c * c;
    }
    return {e->atoms * M * 1e-3, e->atoms * std::sqrt(var) * 1e-3, ame};
}

}  // namespace velk::gas
