// Input that the analysis cannot use, and the two helpers every step uses to
// say where: the path of an array element, and the check that a computed
// value is finite.
#pragma once

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace velk::analysis {

// Input that cannot be used; the message names the field.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "where[k]"
inline std::string at(const std::string &where, std::size_t k) {
    return where + "[" + std::to_string(k) + "]";
}

// A computed value that is not finite means an input outside the models'
// range; `what` names the value.
inline void require_finite(double x, const std::string &what) {
    if (!std::isfinite(x))
        throw InputError(what + " is not finite: the input is outside the models' range");
}

}  // namespace velk::analysis
