// The correction budget of a gas-filled copper resonator: the input (gas
// state, resonator, ducts, microphones, a measured microwave triplet), its
// validation, and the budget computed by the library's routines.
//
// Every correction is kept relative to the mode frequency, as a shift and a
// half-width; the reports print them in parts per million.  When inputs carry
// standard uncertainties, each mode also gets the standard uncertainty of
// every shift term and of their sum, with the input that dominates it.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "gas_properties.hpp"
#include "uncertainty.hpp"
#include "velk/velk.hpp"

namespace velk::analysis {

struct Gas {
    std::string name;
    double t;      // temperature, K
    double p;      // pressure, kPa
    double rho;    // density, kg/m3
    double c;      // speed of sound, m/s
    double gamma;  // cp/cv
    double eta;    // shear viscosity, Pa s
    double kappa;  // thermal conductivity, W/(m K)
    double cp;     // J/(kg K)
    double cv;     // J/(kg K)
    double molar_mass;  // kg/mol
    double h;      // thermal accommodation coefficient
};

struct Resonator {
    double a;      // radius, mm
    double rrr;    // residual resistance ratio of the copper
    double rho_w;  // density of the copper wall, kg/m3
    double sigma;  // electrical conductivity of the wall, S/m
    double mu_r;   // relative permeability of the wall
};

// The far end of a duct (duct_build.cpp).
enum class DuctEnd { open, unflanged, flanged, closed, volume, impedance, measured };

// One row of a measured far-end impedance: frequency, Hz, and the impedance
// over rho c/S of the last section, x + i y.
struct ImpedanceRow {
    double f, x, y;
};

struct Duct {
    std::string name;
    std::vector<double> r;  // section radii, mm, section 1 at the resonator
    std::vector<double> l;  // section lengths, mm
    DuctEnd end = DuctEnd::open;  // open: perfect pressure release
    double end_volume = 0;        // cm3, of a DuctEnd::volume
    double end_area = 0;          // cm2, its wall area (0: an adiabatic cavity)
    double end_real = 0, end_imag = 0;  // of a DuctEnd::impedance, over rho c/S of the last section
    std::vector<ImpedanceRow> end_table{};  // of a DuctEnd::measured, frequencies ascending
    bool steps = false;     // the inertance of each step between sections
    bool entrance = false;  // the end correction where section 1 opens into the resonator
    // The relative errors of the end, step and entrance formulas: zero; the
    // propagation and the Monte Carlo draw move them by each formula's
    // standard uncertainty (duct_formulas).
    double end_error = 0, steps_error = 0, entrance_error = 0;
};

// A formula of a duct as built whose accuracy is stated: the source of
// uncertainty it makes (one per formula, shared by every duct, state point
// and mode that use it), the term's key after "duct_NAME_", its relative
// standard uncertainty and the duct's field that carries its error.
struct DuctFormula {
    const char *source;
    const char *term;
    double u;
    double Duct::*error;
};
std::vector<DuctFormula> duct_formulas(const Duct &d);

// Visits the formulas' errors of every duct ("ducts[k].end_formula", ...),
// and the uncertainties that make them sources, added to *u.
void visit_formula_errors(std::vector<Duct> &ducts, const FieldVisitor &f);
void add_formula_uncertainties(const std::vector<Duct> &ducts, Uncertainties *u);

struct Microphone {
    std::string name;
    double r;  // diaphragm radius, mm
};

struct Microwave {
    std::int32_t n;                // TM1n mode of the triplet
    std::array<double, 3> f;       // the measured triplet, Hz
    std::vector<std::int32_t> tm;  // TM1n modes of the budget
};

struct Input {
    Gas gas;
    Resonator res;
    std::vector<Duct> ducts;
    std::vector<Microphone> mics;
    Microwave microwave;
    std::vector<std::int32_t> modes;  // radial modes (0,n)
    Uncertainties u;                  // by field path, e.g. "gas.pressure_kPa"
    GasProperties gas_properties;     // where the gas's properties came from
};

// Every numeric field of the input with its path (for the uncertainties).
void visit_fields(Input &in, const FieldVisitor &f);
void visit_fields(Resonator &r, const std::string &prefix, const FieldVisitor &f);
void visit_fields(std::vector<Duct> &ducts, std::vector<Microphone> &mics, const FieldVisitor &f);

// One correction of one mode, relative to the mode frequency.
struct Term {
    std::string key;    // for CSV and JSON, e.g. "duct_inlet"
    std::string label;  // for the table, e.g. "duct inlet"
    double shift;
    double half_width;
    double u_formula = 0;  // the standard uncertainty of the term's formula, a fraction of it
};

// The standard uncertainty of one quantity and the input that dominates it
// (empty when no input has an uncertainty).
struct Spread {
    double u = 0;
    std::string dominant;
    double largest = 0;  // the dominant input's contribution
};

struct ModeBudget {
    std::int32_t n;
    double f;            // ideal frequency, Hz
    double dv, dt, dcu;  // viscous, thermal and copper penetration lengths, m
    std::vector<Term> terms;
    double shift, half_width;  // the sums, relative
    double f_pred, g_pred;     // predicted frequency and half-width, Hz
    std::vector<Spread> u_terms;  // of each term's shift, relative (when uncertainties are given)
    Spread u_shift;               // of the summed shift, relative
    std::vector<Spread> u_half_width_terms;  // of each term's half-width, relative
    Spread u_half_width;                     // of the summed half-width, relative
};

struct TmBudget {
    std::int32_t n;
    double f;    // ideal frequency in vacuum, Hz
    double dsk;  // skin depth, m
    double shift, half_width;
    double shape;  // second-order shape term, relative
};

struct Budget {
    Input in;
    double kcu;   // thermal conductivity of the wall, W/(m K)
    double cpcu;  // specific heat capacity of the wall, J/(kg K)
    double lt;    // thermal accommodation length, m
    velk::Deformation eps;  // of the microwave triplet
    std::vector<ModeBudget> modes;
    std::vector<TmBudget> tm;
};

// The wall's and the gas's properties that all modes share.
struct Wall {
    double kcu, cpcu, lt;
};
Wall wall_properties(const Gas &g, const Resonator &r);

// The corrections of one radial mode at its ideal frequency f_id(n, g.c, r.a);
// eps are the deformation parameters.  Throws InputError for a term that is
// not finite or a mode without a table entry.
ModeBudget mode_budget(const Gas &g, const Resonator &r, const std::vector<Duct> &ducts,
                       const std::vector<Microphone> &mics, const Wall &w,
                       const velk::Deformation &eps, std::int32_t n);

// The terms of one duct on radial mode (0,n) at frequency f, a the
// resonator's radius in mm: the open chain (df_ducts), then as the duct asks
// its far end, its steps and its entrance, each the change it makes on top of
// the terms before it (duct_build.cpp).
std::vector<Term> duct_terms(const Duct &d, const Gas &g, double a, double f, std::int32_t n);
// The far end's acoustic impedance in Pa s/m^3 at frequency f.
std::complex<double> far_end_impedance(const Duct &d, const Gas &g, double f);
// End correction (mm) of a step between sections of radii r1 and r2 (mm),
// referred to the smaller section; of a radiating end, over the radius, at ka.
double step_end_correction(double r1, double r2);
double radiation_end_correction(DuctEnd end, double ka);

// The budget's values without their uncertainties.
Budget compute_values(const Input &in);

// Computes the budget with the library, and the uncertainties when the input
// has any; throws InputError when a result is not finite.
Budget compute(const Input &in);

}  // namespace velk::analysis
