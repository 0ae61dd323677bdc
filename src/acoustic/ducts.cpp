// Relative frequency shift and half-width of a radial mode caused by a duct:
// a chain of N cylindrical sections, section 1 opening into the resonator,
// the far end of section N open (zero impedance).
//
// Method (j over the sections; pi is the model's, standard 3.1415927410125732)
//   r_j, L_j, a_m: radii, lengths and the resonator radius in metres;
//   S_j = (r_j r_j) pi.
//   kv = (1 - i)/dv, kt = (1 - i)/dt with dv = d_v(eta, rho, f) and
//   dt = d_t(kappa, rho, cp, f).
//   Boundary-layer functions F(z) = 2 J_1(z) / (z J_0(z)): Fv_j at
//   z = r_j kv (all sections), then Ft_j at z = r_j kt; on the ray
//   arg z = -pi/4.  B_j = 1 - Fv_j is formed with Fv_j.
//   k = f (2 pi)/c; A_j = 1 + (gamma - 1) Ft_j;
//   Gamma_j = (ik) sqrt(A_j/B_j); Z_j = ((rho c)/S_j) / sqrt(A_j B_j), two
//   separate principal roots.
//   T-network of each section, x_j = Gamma_j L_j: series arm
//   Zs_j = Z_j tanh(x_j/2), shunt arm Zp_j = Z_j / sinh(x_j).
//   Cascade from the open end, Zin = 0; for j = N .. 1:
//   Zin = (Zs_j + Zin) Zp_j / ((Zp_j + Zs_j) + Zin) + Zs_j.
//   As built (DuctEnds, C++ only): a loaded far end starts from Zin = load;
//   a closed one takes Zin = (Zp_N + Zs_N) for section N; a joint impedance
//   is added after each section's step, Zin = Zin + joint_j.
//   R = (((i rho) c) / Zin) / (zac(n) (a_m a_m) 4 pi); df = Re R, g = Im R.
//   Every quotient is velk::cdiv, also by a real divisor, and a real operand
//   meeting a complex one is the complex (x, 0) in a full product.  Nine work
//   arrays of N elements are obtained in the order areas, thermal functions,
//   the B_j, propagation constants, lengths, radii, characteristic
//   impedances, series and shunt arms, and released in reverse order; for
//   chains of up to 16 sections they live on the stack.  J_1 and J_0 of one
//   argument come from one Bessel evaluation where they share the work, and
//   the viscous and thermal evaluations of a section run side by side where
//   they can (besselj10); duct_perturbation_plain evaluates every function on
//   its own with besselj_plain, to the same bits.  Over many frequencies the
//   wave numbers and the Bessel functions of all of them are evaluated first,
//   the Bessel functions side by side (besselj10_batch); the frequencies
//   then take the steps below in blocks of eight, each step over the whole
//   block before the next (the same operations on each value: the blocks
//   let the processor overlap the frequencies' chains of divisions).  Over
//   many modes at one frequency the Bessel functions are evaluated once.
//   Over frequencies, a block's work arrays hold N times eight elements, on
//   the stack for chains of up to 16 sections.
//   boundary_layer_function gives F(z) alone, as step 4 forms it, one
//   argument at a time or over an array (the arrays' Bessel functions side by
//   side, wide arguments one at a time).
//
// Special cases
//   Narrow sections (|z|^2 below 0.6875, r/delta below 0.5863 on the ray):
//   the quotient of the Bessel values is not accurate there, and 1 - F and
//   F come from their power series (narrow_sections.cpp), B_j = 1 - Fv_j as
//   that series gives it, not by a subtraction; F within 1e-15 relative, and
//   1 - F too.  From the switch on the quotient and its bits are kept.
//   N <= 0: Zin stays 0 and both outputs are NaN (0/0).  Joints given in
//   another number than N: quiet NaN.  A zero length or a
//   zero zac(n) (n = 1, 14..16): NaN.  A mode number outside 1..16 or work
//   storage that cannot be obtained: quiet NaN.  Wide sections (|Im z| from
//   690, r/delta on the ray): the quotient is formed from the Bessel values,
//   with every exception masked, and kept where it is finite and not zero;
//   where it is not (z J_0(z) leaves the double range from r/delta of about
//   707.1 on) F comes from the Hankel expansion (wide_sections.cpp), so the
//   outputs stay finite at any pressure.  Long, lossy sections (|Re x_j|
//   from 300) likewise: both arms as stated where finite, else from e^{-x_j}
//   (tanh(x_j/2) is 1 to rounding, csch(x_j) zero or subnormal there).
//
// Accuracy
//   A single section agrees with the open-line formula Z tanh(Gamma L) to
//   rounding; the Bessel quotient carries the accuracy of besselj, within
//   7e-16 relative of 50-digit values of F from r/delta = 0.5842 to 690
//   (narrow_sections.cpp), the series within 1e-15 below.
#include "acoustic/ducts.hpp"

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "frame/numeric.hpp"
#include "frame/tables.hpp"
#include "special/bessel.hpp"
#include "special/bessel_batch.hpp"
#include "special/bessel_fast.hpp"
#include "velk/velk.hpp"
#include "narrow_sections.hpp"
#include "wide_sections.hpp"

namespace velk {
namespace {

using acoustic::Arms;
using acoustic::boundary_function_guarded;
using acoustic::long_section;
using acoustic::long_section_guarded;
using acoustic::narrow_argument;
using acoustic::wide_argument;

// A work array of N elements: on the stack for up to StackN elements, from
// the heap (nothrow) for more.
template <class T, std::size_t StackN>
class WorkArray {
public:
    explicit WorkArray(std::size_t count) {
        if (count <= StackN) {
            for (std::size_t j = 0; j < count; ++j) std::construct_at(&local_.items[j]);
            data_ = local_.items;
        } else {
            heap_.reset(new (std::nothrow) T[count]);
            data_ = heap_.get();
        }
    }
    explicit operator bool() const { return data_ != nullptr; }
    T &operator[](std::size_t j) { return data_[j]; }

private:
    union Local {
        Local() {}
        T items[StackN];
    } local_;
    std::unique_ptr<T[]> heap_;
    T *data_ = nullptr;
};

// Chains of up to this many sections keep their work arrays on the stack.
constexpr std::size_t kStackSections = 16;

cplx real(double x) { return {x, 0.0}; }

// (1 - i)/delta, the wave numbers of the viscous and thermal boundary layers.
struct LayerWaves {
    cplx kv, kt;
};
LayerWaves layer_waves(const DuctGas &gas, double f, const Model &model) {
    const double dv = viscous_penetration(gas.eta, gas.rho, f, model);
    const double dt = thermal_penetration(gas.kappa, gas.rho, gas.cp, f, model);
    return {cdiv({1.0, -1.0}, real(dv)), cdiv({1.0, -1.0}, real(dt))};
}

// Where evaluate takes the boundary layers' wave numbers and the Bessel
// functions from: waves(i, ...) for frequency i of a block, at(i, j, z, out)
// for J_1 and J_0 at the viscous and thermal arguments z of section j, and
// one(z) for a wide section's argument.
//
// The fast evaluation (the two arguments side by side where it can), or
// each function on its own.
struct FastBessel {
    LayerWaves waves(std::size_t, const DuctGas &gas, double f, const Model &model) const {
        return layer_waves(gas, f, model);
    }
    void at(std::size_t, std::size_t, const cplx (&z)[2], BesselPair (&j)[2]) const {
        const complex zs[2] = {to_std(z[0]), to_std(z[1])};
        besselj10(zs, j);
    }
    static BesselPair one(cplx z) { return besselj10(to_std(z)); }
};
struct PlainBessel {
    LayerWaves waves(std::size_t, const DuctGas &gas, double f, const Model &model) const {
        return layer_waves(gas, f, model);
    }
    void at(std::size_t, std::size_t, const cplx (&z)[2], BesselPair (&j)[2]) const {
        for (int s = 0; s < 2; ++s) j[s] = one(z[s]);
    }
    static BesselPair one(cplx z) {
        return {to_std(special::besselj_plain(1, z)), to_std(special::besselj_plain(0, z))};
    }
};

// The argument evaluated in place of a wide section's, whose values evaluate
// does not take from the precomputed ones: cheap, and raising no flag.
constexpr cplx kStandIn{1.0, -1.0};

// Values made beforehand (over many frequencies at once): the wave numbers
// of frequency i and the Bessel values of its sections, section j's at
// pairs[2 (i count + j)], viscous then thermal.
struct Precomputed {
    const LayerWaves *wave;
    const BesselPair *pairs;
    std::size_t count;
    LayerWaves waves(std::size_t i, const DuctGas &, double, const Model &) const {
        return wave[i];
    }
    void at(std::size_t i, std::size_t j, const cplx (&)[2], BesselPair (&out)[2]) const {
        out[0] = pairs[2 * (i * count + j)];
        out[1] = pairs[2 * (i * count + j) + 1];
    }
    static BesselPair one(cplx z) { return FastBessel::one(z); }
};

// 2 J_1(z) / (z J_0(z)) from J_1 and J_0 at z.
cplx layer_quotient(cplx z, const BesselPair &j) {
    return cdiv(real(2.0) * from_std(j.j1), z * from_std(j.j0));
}

// F(z) of one argument: the quotient, for a wide argument, where that
// quotient may overflow, the guarded route of wide_sections.hpp, and for a
// narrow one the series of narrow_sections.hpp.
cplx layer_function(cplx w) {
    if (narrow_argument(w)) return acoustic::boundary_function_narrow(w);
    auto direct = [](cplx x) { return layer_quotient(x, besselj10(to_std(x))); };
    return wide_argument(w) ? boundary_function_guarded(w, direct) : direct(w);
}

// The steps for a block of up to F frequencies f (one for a single call):
// each step runs over every section and frequency of the block before the
// next one starts, so that the frequencies' chains of divisions and calls
// of the runtime, independent of each other, overlap in the processor.
// Each value is formed by the same operations whatever F is.  Section j of
// frequency i is at j F + i in the work arrays of the frequencies.
template <std::size_t F, class Bessel>
void evaluate(std::span<const double> rduct, std::span<const double> lduct, const DuctGas &gas,
              double a, std::span<const double> f, std::int32_t n, const Model &model,
              const Bessel &bessel_of, Perturbation *out, const DuctEnds &ends = {}) {
    const std::size_t count = rduct.size() < lduct.size() ? rduct.size() : lduct.size();
    const std::size_t nf = f.size() < F ? f.size() : F;
    const double pi = model.pi;
    auto fail = [&] {
        for (std::size_t i = 0; i < nf; ++i) out[i] = {qnan, qnan};
    };

    // Work storage, obtained in this order and released in reverse order.
    constexpr std::size_t S = kStackSections, SF = kStackSections * F;
    WorkArray<double, S> area(count);
    WorkArray<cplx, SF> ft(count * F);
    WorkArray<cplx, SF> bv(count * F);
    WorkArray<cplx, SF> prop(count * F);
    WorkArray<double, S> len(count);
    WorkArray<double, S> rad(count);
    WorkArray<cplx, SF> zc(count * F);
    WorkArray<cplx, SF> zs(count * F);
    WorkArray<cplx, SF> zp(count * F);
    if (!area || !ft || !bv || !prop || !len || !rad || !zc || !zs || !zp) return fail();

    // 1. Metres.
    for (std::size_t j = 0; j < count; ++j) {
        rad[j] = 0.001 * rduct[j];
        len[j] = 0.001 * lduct[j];
    }
    const double a_m = 0.001 * a;

    // 2. Cross-sections.
    for (std::size_t j = 0; j < count; ++j) area[j] = (rad[j] * rad[j]) * pi;

    // 3. Boundary layers: k = (1 - i)/delta.
    LayerWaves waves[F];
    for (std::size_t i = 0; i < nf; ++i) waves[i] = bessel_of.waves(i, gas, f[i], model);

    // 4., 5. Viscous and thermal boundary-layer functions (each value depends
    // only on its own section and argument), and B = 1 - Fv.
    for (std::size_t j = 0; j < count; ++j) {
        for (std::size_t i = 0; i < nf; ++i) {
            const std::size_t e = j * F + i;
            const cplx z[2] = {real(rad[j]) * waves[i].kv, real(rad[j]) * waves[i].kt};
            cplx fw[2];
            if (wide_argument(z[0]) || wide_argument(z[1])) {
                for (int s = 0; s < 2; ++s) {
                    auto direct = [](cplx x) { return layer_quotient(x, Bessel::one(x)); };
                    fw[s] = wide_argument(z[s]) ? boundary_function_guarded(z[s], direct)
                                                : direct(z[s]);
                }
            } else {
                BesselPair bessel[2];
                bessel_of.at(i, j, z, bessel);
                fw[0] = layer_quotient(z[0], bessel[0]);
                fw[1] = layer_quotient(z[1], bessel[1]);
            }
            bv[e] = narrow_argument(z[0]) ? acoustic::boundary_complement_narrow(z[0])
                                          : real(1.0) - fw[0];
            ft[e] = narrow_argument(z[1]) ? acoustic::boundary_function_narrow(z[1]) : fw[1];
        }
    }

    // 6. Free-space wave number, as ik.
    cplx ik[F];
    for (std::size_t i = 0; i < nf; ++i) {
        const double k = (f[i] * (pi + pi)) / gas.c;
        ik[i] = {0.0, k};
    }

    // 7., 8. Propagation constants and characteristic impedances.
    for (std::size_t j = 0; j < count; ++j) {
        for (std::size_t i = 0; i < nf; ++i) {
            const std::size_t e = j * F + i;
            const cplx aj = real(1.0) + real(gas.gamma - 1.0) * ft[e];
            const cplx bj = bv[e];
            prop[e] = ik[i] * csqrt(cdiv(aj, bj));
            zc[e] = cdiv(real((gas.rho * gas.c) / area[j]), csqrt(aj * bj));
        }
    }

    // 9. T-network arms.
    for (std::size_t j = 0; j < count; ++j) {
        for (std::size_t i = 0; i < nf; ++i) {
            const std::size_t e = j * F + i;
            const cplx x = prop[e] * real(len[j]);
            if (long_section(x)) {
                const Arms arms = long_section_guarded(zc[e], x);
                zs[e] = arms.series;
                zp[e] = arms.shunt;
                continue;
            }
            zs[e] = zc[e] * ctanh(cdiv(x, real(2.0)));
            zp[e] = cdiv(zc[e], csinh(x));
        }
    }

    // 10. Cascade from the far end: open, loaded or closed; the joints.
    const bool joints = !ends.joint.empty();
    if (joints && ends.joint.size() != count) return fail();
    cplx zin[F];
    for (std::size_t i = 0; i < nf; ++i)
        zin[i] = ends.far == DuctEnds::Far::load ? from_std(ends.load) : cplx{0.0, 0.0};
    for (std::size_t j = count; j-- > 0;) {
        for (std::size_t i = 0; i < nf; ++i) {
            const std::size_t e = j * F + i;
            if (ends.far == DuctEnds::Far::closed && j + 1 == count) {
                zin[i] = zp[e] + zs[e];
            } else {
                const cplx u = zs[e] + zin[i];
                const cplx p = u * zp[e];
                const cplx d = (zp[e] + zs[e]) + zin[i];
                zin[i] = cdiv(p, d) + zs[e];
            }
            if (joints) zin[i] = zin[i] + from_std(ends.joint[j]);
        }
    }

    // 11. Relative perturbation.
    for (std::size_t i = 0; i < nf; ++i) {
        const cplx w = cdiv(cplx{0.0, gas.rho} * real(gas.c), zin[i]);
        const cplx r = cdiv(w, real(zac_at(model, n) * ((a_m * a_m) * (4.0 * pi))));
        out[i] = {r.re, r.im};
    }
}

// One frequency.
template <class Bessel>
Perturbation evaluate_one(std::span<const double> rduct, std::span<const double> lduct,
                          const DuctGas &gas, double a, double f, std::int32_t n,
                          const Model &model, const Bessel &bessel_of, const DuctEnds &ends = {}) {
    Perturbation out;
    evaluate<1>(rduct, lduct, gas, a, std::span<const double>(&f, 1), n, model, bessel_of, &out,
                ends);
    return out;
}

// Frequencies of a sweep taken together (see evaluate).
constexpr std::size_t kSweepBlock = 8;

}  // namespace

Perturbation duct_perturbation(std::span<const double> rduct, std::span<const double> lduct,
                               const DuctGas &gas, double a, double f, std::int32_t n,
                               const Model &model) {
    return evaluate_one(rduct, lduct, gas, a, f, n, model, FastBessel{});
}

Perturbation duct_perturbation(std::span<const double> rduct, std::span<const double> lduct,
                               const DuctGas &gas, double a, double f, std::int32_t n,
                               const DuctEnds &ends, const Model &model) {
    return evaluate_one(rduct, lduct, gas, a, f, n, model, FastBessel{}, ends);
}

Perturbation acoustic::duct_perturbation_plain(std::span<const double> rduct,
                                               std::span<const double> lduct, const DuctGas &gas,
                                               double a, double f, std::int32_t n,
                                               const Model &model) {
    return evaluate_one(rduct, lduct, gas, a, f, n, model, PlainBessel{});
}

void duct_perturbation(std::span<const double> rduct, std::span<const double> lduct,
                       const DuctGas &gas, double a, std::span<const double> f, std::int32_t n,
                       std::span<Perturbation> out, const Model &model) {
    if (out.size() != f.size())
        throw std::invalid_argument("velk::duct_perturbation: out and f differ in length");
    const std::size_t count = rduct.size() < lduct.size() ? rduct.size() : lduct.size();
    // The wave numbers at every frequency, and the viscous and thermal
    // arguments of every section at every frequency, formed as evaluate forms
    // them, evaluated together.
    std::vector<LayerWaves> waves(f.size());
    std::vector<complex> z(2 * count * f.size());
    for (std::size_t k = 0; k < f.size(); ++k) {
        waves[k] = layer_waves(gas, f[k], model);
        for (std::size_t j = 0; j < count; ++j) {
            const double rad = 0.001 * rduct[j];
            cplx zv = real(rad) * waves[k].kv, zt = real(rad) * waves[k].kt;
            if (wide_argument(zv) || wide_argument(zt)) zv = zt = kStandIn;
            z[2 * (k * count + j)] = to_std(zv);
            z[2 * (k * count + j) + 1] = to_std(zt);
        }
    }
    std::vector<BesselPair> pairs(z.size());
    special::besselj10_batch(z, pairs);
    for (std::size_t k = 0; k < f.size(); k += kSweepBlock)
        evaluate<kSweepBlock>(rduct, lduct, gas, a, f.subspan(k), n, model,
                              Precomputed{waves.data() + k, pairs.data() + 2 * count * k, count},
                              out.data() + k);
}

void duct_perturbation(std::span<const double> rduct, std::span<const double> lduct,
                       const DuctGas &gas, double a, double f, std::span<const std::int32_t> n,
                       std::span<Perturbation> out, const Model &model) {
    if (out.size() != n.size())
        throw std::invalid_argument("velk::duct_perturbation: out and n differ in length");
    if (n.empty()) return;
    const std::size_t count = rduct.size() < lduct.size() ? rduct.size() : lduct.size();
    std::vector<BesselPair> pairs(2 * count);
    const LayerWaves waves = layer_waves(gas, f, model);
    for (std::size_t j = 0; j < count; ++j) {
        const double rad = 0.001 * rduct[j];
        cplx z[2] = {real(rad) * waves.kv, real(rad) * waves.kt};
        if (wide_argument(z[0]) || wide_argument(z[1])) z[0] = z[1] = kStandIn;
        BesselPair bessel[2];
        FastBessel{}.at(0, j, z, bessel);
        pairs[2 * j] = bessel[0];
        pairs[2 * j + 1] = bessel[1];
    }
    for (std::size_t k = 0; k < n.size(); ++k)
        out[k] = evaluate_one(rduct, lduct, gas, a, f, n[k], model,
                              Precomputed{&waves, pairs.data(), count});
}

complex boundary_layer_function(complex z) {
    const cplx f = layer_function({z.real(), z.imag()});
    return {f.re, f.im};
}

void boundary_layer_function(std::span<const complex> z, std::span<complex> out) {
    if (out.size() != z.size())
        throw std::invalid_argument("velk::boundary_layer_function: out differs in length from z");
    // Wide arguments are evaluated one at a time (see layer_function); the
    // lanes evaluate a cheap stand-in in their place.
    std::vector<complex> w(z.begin(), z.end());
    for (complex &x : w)
        if (wide_argument(from_std(x))) x = to_std(kStandIn);
    std::vector<BesselPair> j(w.size());
    special::besselj10_batch(w, j);
    for (std::size_t k = 0; k < w.size(); ++k) {
        const cplx zk{z[k].real(), z[k].imag()};
        const cplx f = wide_argument(zk) || narrow_argument(zk) ? layer_function(zk)
                                                                : layer_quotient(zk, j[k]);
        out[k] = {f.re, f.im};
    }
}

}  // namespace velk
