// The numeric fields of the analysis inputs, one table per record: the name
// in the input documents (with its unit), the member it fills and the check
// its value must pass.  The tables are the one list of these fields: the
// document reader reads them (document.hpp), the propagation of
// uncertainties visits them by the same paths (uncertainty.hpp), and a test
// holds the input references in docs/ to them.
//
// A field is required unless it has a fallback; every value must be finite.
#pragma once

#include <cmath>
#include <span>
#include <string>

#include "budget.hpp"
#include "reduce.hpp"
#include "uncertainty.hpp"

namespace velk::analysis::schema {

enum class Check {
    positive,          // > 0
    above_one,         // > 1
    at_least_one,      // >= 1
    non_negative,      // >= 0
    fraction,          // in (0, 1]
    inside_resonator,  // > 0 and below the resonator's radius
    any,               // every finite value
};

// Why x fails the check (null when it passes); a is the resonator's radius.
inline const char *violation(Check c, double x, double a = 0) {
    switch (c) {
        case Check::positive: return x > 0 ? nullptr : "must be positive";
        case Check::above_one: return x > 1 ? nullptr : "must be greater than 1";
        case Check::at_least_one: return x >= 1 ? nullptr : "must be at least 1";
        case Check::non_negative: return x >= 0 ? nullptr : "must not be negative";
        case Check::fraction: return x > 0 && x <= 1 ? nullptr : "must lie in (0, 1]";
        case Check::inside_resonator:
            return x > 0 && x < a ? nullptr : "must be positive and below the resonator radius";
        case Check::any: return nullptr;
    }
    return "has no known check";
}

template <class T>
struct Field {
    const char *key;     // the name in the document, with its unit
    double T::*member;
    Check check;
    const char *meaning;
    double fallback = NAN;  // the value of an absent field; NaN: required
    bool required() const { return std::isnan(fallback); }
};

// The gas's state and properties: the budget's gas and each state point of a
// reduction (which has no speed of sound: that is what it measures).  The
// heat capacities must also satisfy cp > cv (checked by the reader).
inline constexpr Field<Gas> gas_fields[] = {
    {"temperature_K", &Gas::t, Check::positive, "temperature"},
    {"pressure_kPa", &Gas::p, Check::positive, "pressure"},
    {"density_kg_m3", &Gas::rho, Check::positive, "density"},
    {"speed_of_sound_m_s", &Gas::c, Check::positive, "speed of sound"},
    {"gamma", &Gas::gamma, Check::above_one, "heat-capacity ratio cp/cv"},
    {"viscosity_Pa_s", &Gas::eta, Check::positive, "shear viscosity"},
    {"thermal_conductivity_W_m_K", &Gas::kappa, Check::positive, "thermal conductivity"},
    {"cp_J_kg_K", &Gas::cp, Check::positive, "isobaric specific heat capacity"},
    {"cv_J_kg_K", &Gas::cv, Check::positive, "isochoric specific heat capacity"},
    {"molar_mass_kg_mol", &Gas::molar_mass, Check::positive, "molar mass"},
    {"accommodation_coefficient", &Gas::h, Check::fraction, "thermal accommodation coefficient"},
};

inline constexpr Field<StatePoint> state_point_fields[] = {
    {"temperature_K", &StatePoint::t, Check::positive, "temperature"},
    {"pressure_kPa", &StatePoint::p, Check::positive, "pressure"},
    {"density_kg_m3", &StatePoint::rho, Check::positive, "density"},
    {"gamma", &StatePoint::gamma, Check::above_one, "heat-capacity ratio cp/cv"},
    {"viscosity_Pa_s", &StatePoint::eta, Check::positive, "shear viscosity"},
    {"thermal_conductivity_W_m_K", &StatePoint::kappa, Check::positive, "thermal conductivity"},
    {"cp_J_kg_K", &StatePoint::cp, Check::positive, "isobaric specific heat capacity"},
    {"cv_J_kg_K", &StatePoint::cv, Check::positive, "isochoric specific heat capacity"},
};

// The gas of a reduction: what all its state points share.
inline constexpr Field<ReduceInput> reduce_gas_fields[] = {
    {"molar_mass_kg_mol", &ReduceInput::molar_mass, Check::positive, "molar mass"},
    {"accommodation_coefficient", &ReduceInput::h, Check::fraction, "thermal accommodation coefficient"},
    {"gamma0", &ReduceInput::gamma0, Check::above_one, "zero-pressure heat-capacity ratio", 5.0 / 3.0},
};

// The resonator; a reduction with microwave triplets may leave out the
// radius, which the triplets then give (read as 0).
inline constexpr Field<Resonator> resonator_fields[] = {
    {"radius_mm", &Resonator::a, Check::positive, "radius"},
    {"rrr", &Resonator::rrr, Check::at_least_one, "residual resistance ratio of the copper"},
    {"wall_density_kg_m3", &Resonator::rho_w, Check::positive, "density of the copper wall"},
    {"conductivity_S_m", &Resonator::sigma, Check::positive, "electrical conductivity of the wall"},
    {"relative_permeability", &Resonator::mu_r, Check::positive, "relative permeability of the wall", 1.0},
};

// One section of a duct (section 1 at the resonator).
struct Section {
    double r, l;
};
inline constexpr Field<Section> section_fields[] = {
    {"radius_mm", &Section::r, Check::inside_resonator, "radius"},
    {"length_mm", &Section::l, Check::positive, "length"},
};

// The numbers of a duct's far end, read where its "end" asks for them: the
// volume of a "volume" end and its wall area (absent: adiabatic), the
// impedance of an "impedance" end over rho c/S of the last section (a passive
// end: real part not negative).
inline constexpr Field<Duct> duct_end_fields[] = {
    {"end_volume_cm3", &Duct::end_volume, Check::positive, "volume at the far end"},
    {"end_area_cm2", &Duct::end_area, Check::positive, "wall area of the far-end volume"},
    {"end_impedance_real", &Duct::end_real, Check::non_negative, "far-end impedance over rho c/S, real part"},
    {"end_impedance_imag", &Duct::end_imag, Check::any, "far-end impedance over rho c/S, imaginary part"},
};

inline constexpr Field<Microphone> microphone_fields[] = {
    {"radius_mm", &Microphone::r, Check::inside_resonator, "diaphragm radius"},
};

// A microwave antenna port (a reduction's microwave.ports).
struct Port {
    double r;
};
inline constexpr Field<Port> port_fields[] = {
    {"radius_mm", &Port::r, Check::positive, "hole radius"},
};

inline constexpr Field<MeasuredMode> measured_mode_fields[] = {
    {"frequency_Hz", &MeasuredMode::f, Check::positive, "measured frequency"},
    {"half_width_Hz", &MeasuredMode::g, Check::positive, "measured half-width"},
};

// Hands every field of the table to the visitor as (prefix + key, member).
template <class T, std::size_t N>
void visit(T &x, const std::string &prefix, const Field<T> (&table)[N], const FieldVisitor &f) {
    for (const Field<T> &field : table) f(prefix + field.key, x.*field.member);
}

}  // namespace velk::analysis::schema
