// The sweep file readers over any bytes: the first byte chooses the reader
// (by its remainder mod 3: table, two-port or one-port Touchstone), the rest
// is the file.  Properties: a file
// is either read into a sweep that the fit accepts (at least 5 points,
// strictly ascending positive frequencies, finite values, one standard
// deviation per point or none) or refused with an InputError naming the
// file; small sweeps are also fitted, which must end in a result or an
// InputError.
#include <cmath>
#include <string>

#include "fit/resonance.hpp"
#include "fit/sweep_io.hpp"
#include "input.hpp"
#include "uncertainty.hpp"

using velk::fuzz::fail;
namespace fit = velk::analysis::fit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    static const char *const names[] = {"fuzz.csv", "fuzz.s2p", "fuzz.s1p"};
    const std::string name = names[data[0] % 3];
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    fit::Sweep s;
    try {
        s = fit::read_sweep(text, name);
    } catch (const velk::analysis::InputError &e) {
        if (std::string(e.what()).rfind(name + ":", 0) != 0) fail("error without the file name");
        return 0;
    }
    if (s.f.size() < 5 || s.w.size() != s.f.size()) fail("sweep with too few points or unequal columns");
    if (!s.sigma.empty() && s.sigma.size() != s.f.size()) fail("standard deviations not one per point");
    for (std::size_t i = 0; i < s.f.size(); ++i) {
        if (!(s.f[i] > 0) || !std::isfinite(s.f[i])) fail("frequency not positive and finite");
        if (i > 0 && !(s.f[i] > s.f[i - 1])) fail("frequencies not strictly ascending");
        if (!std::isfinite(s.w[i].real()) || !std::isfinite(s.w[i].imag())) fail("value not finite");
        if (s.magnitude_only && !(s.w[i].real() >= 0 && s.w[i].imag() == 0)) fail("bad magnitude");
        if (!s.sigma.empty() && !(s.sigma[i] > 0 && std::isfinite(s.sigma[i]))) fail("bad sigma");
    }
    if (s.f.size() <= 40) {
        fit::Options o;
        o.max_evaluations = 100;
        o.resonances = 1 + (data[0] / 3) % 3;
        try {
            const fit::Result r = fit::fit({s}, o);
            if (r.modes.size() != static_cast<std::size_t>(o.resonances)) fail("wrong number of modes");
        } catch (const velk::analysis::InputError &) {
        }
    }
    return 0;
}
