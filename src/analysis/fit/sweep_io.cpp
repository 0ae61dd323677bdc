// Sweep file readers; the formats and checks are described in sweep_io.hpp.
#include "fit/sweep_io.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "file_io.hpp"
#include "uncertainty.hpp"

namespace velk::analysis::fit {
namespace {

// The file's lines with their numbers; rejects empty and binary text.
class Lines {
public:
    // Keeps references to the caller's text and name, so both strings must outlive this object;
    // each line is returned as a view into that text.
    Lines(const std::string &text, const std::string &name) : text_(text), name_(name) {
        // Text made only of spaces, tabs and line ends counts as empty, so a file of blank lines
        // is refused here instead of later as having no header.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) throw InputError(name + ": empty file");
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // Any byte below 0x20 other than tab, LF and CR marks the file as binary; bytes from
            // 0x80 up pass, so UTF-8 headers are accepted.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                char buf[80];
                std::snprintf(buf, sizeof buf, ": not a text file (byte 0x%02x at offset %zu)", c, i);
                throw InputError(name + buf);
            }
        }
    }

    // The next line (without its end of line), false at the end.
    bool next(std::string_view &line) {
        // A final newline leaves pos_ equal to the size, so no empty last line is reported after
        // it.
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        line = std::string_view(text_).substr(pos_, end - pos_);
        // Dropping a trailing CR lets files with CRLF line ends read the same as LF ones.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = end + 1;
        ++number_;
        return true;
    }

    // One-based number of the line last returned by next; it stays 0 until next has returned a
    // line.
    std::size_t line() const { return number_; }

    // "FILE:LINE: what"
    [[noreturn]] void fail(const std::string &what) const {
        // Errors raised after a loop has finished still carry the number of the last line read.
        throw InputError(name_ + ":" + std::to_string(number_) + ": " + what);
    }

private:
    const std::string &text_;
    const std::string &name_;
    std::size_t pos_ = 0, number_ = 0;
};

// Only spaces and tabs are removed, because next has already taken off the CR.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Fields separated by sep, or by runs of spaces and tabs when sep is 0.
std::vector<std::string_view> split(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    // With an explicit separator, empty fields are kept, so "1,,2" gives three fields and a
    // trailing comma adds an empty last field, which changes the field count.
    if (sep != 0) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = line.find(sep, start);
            out.push_back(trim(line.substr(start, at == line.npos ? line.npos : at - start)));
            if (at == line.npos) break;
            start = at + 1;
        }
        return out;
    }
    // With whitespace, runs of spaces and tabs count as one separator and no field is empty, which
    // the header code relies on when it reads h.front().
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Fields longer than 40 characters are cut to 40 and end with "..." inside the quotes, which keeps
// messages short on garbage input.
std::string shown(std::string_view field) {
    std::string s(field.substr(0, 40));
    return "\"" + s + (field.size() > 40 ? "...\"" : "\"");
}

// A finite number filling the whole field.
double number(std::string_view field, const Lines &at, const std::string &what) {
    const char *b = field.data(), *e = b + field.size();
    // from_chars reads "inf" and "nan" but no leading '+' or space; the field has already been
    // trimmed.
    if (b != e && *b == '+') ++b;  // from_chars does not take a leading '+'
    double v = 0;
    const auto r = std::from_chars(b, e, v);
    // ptr != e refuses trailing text such as "1.5V", so a unit written inside a data field is an
    // error and is not dropped without notice.
    if (field.empty() || r.ec == std::errc::invalid_argument || r.ptr != e)
        at.fail(what + " is not a number: " + shown(field));
    // Values out of range and parsed "inf" or "nan" are refused here, so every value that gets
    // past this check is finite.
    if (r.ec == std::errc::result_out_of_range || !std::isfinite(v))
        at.fail(what + " is not finite: " + shown(field));
    return v;
}

// Folds only ASCII letters, leaving other bytes as they are, so the length and positions of the
// string stay the same; column_of relies on this.
std::string lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

bool ends_with(const std::string &s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// |w| e^{i deg} with the angle in degrees.
cdouble from_polar(double magnitude, double degrees) {
    // The angle is in degrees, as in Touchstone files; for example 90 degrees with magnitude 2
    // gives about 0 + 2i.
    return std::polar(magnitude, degrees * (std::numbers::pi / 180.0));
}

// Treats dB as 20 log10 of an amplitude: -20 dB gives 0.1 and -6 dB gives about 0.501.
double from_db(double db) { return std::pow(10.0, db / 20.0); }

// Appends a point after the checks that do not depend on the format.
void add_point(Sweep &s, double f, cdouble w, const Lines &at) {
    // !(f > 0) also refuses NaN, and the test on equal frequencies comes before the one on falling
    // frequencies, so the message names the actual fault.
    if (!(f > 0)) at.fail("the frequency must be positive");
    if (!s.f.empty() && f == s.f.back()) at.fail("repeated frequency (the frequencies must be strictly ascending)");
    if (!s.f.empty() && f < s.f.back()) at.fail("the frequency is below the previous one (the frequencies must be strictly ascending)");
    if (!std::isfinite(w.real()) || !std::isfinite(w.imag())) at.fail("the value is not finite");
    // The limit applies to each sweep and is checked before the append, so a sweep holds at most
    // max_sweep_points points.
    if (s.f.size() >= max_sweep_points) at.fail("too many points (at most " + std::to_string(max_sweep_points) + ")");
    s.f.push_back(f);
    s.w.push_back(w);
}

void check_count(const Sweep &s, const std::string &name) {
    // Raised without a line number, because it depends on the whole file.
    if (s.f.size() < 5) throw InputError(name + ": too few points (" + std::to_string(s.f.size()) + "; at least 5)");
}

enum class Column { ignored, frequency, real, imag, magnitude, phase, sigma };

// A column of kind ignored carries no other meaning; column_of returns this default for any header
// it does not know.
struct Named {
    Column kind = Column::ignored;
    double scale = 1;      // frequency unit, or the signal's unit in volts or amperes
    bool db = false;       // magnitude in dB
    bool radians = false;  // phase in radians (else degrees)
    bool unit = false;     // the header names the unit
    std::string problem;   // a header that cannot be read as it stands
};

// Positional builder; a call that gives only the kind leaves the scale at 1, the phase in degrees
// and no named unit.
Named named(Column kind, double scale = 1, bool db = false, bool radians = false, bool unit = false) {
    Named r;
    r.kind = kind;
    r.scale = scale;
    r.db = db;
    r.radians = radians;
    r.unit = unit;
    return r;
}

// The names every column is known by, as the messages list them.
constexpr const char *frequency_names = "f, freq or frequency, in Hz, kHz, MHz, GHz or mHz (millihertz)";
constexpr const char *signal_names =
    "real and imaginary parts (re/im, real/imag, x/y, u/v, i/q, inphase/quadrature) or a magnitude "
    "(mag, magnitude, abs, amplitude, amp; or dB, mag_dB), each with an optional unit V, mV, uV, nV, A, "
    "mA, uA or nA";

bool one_of(std::string_view n, std::initializer_list<std::string_view> names) {
    for (std::string_view s : names)
        if (n == s) return true;
    return false;
}

// Reads a header name such as "Re(S21) [mV]" by dropping separators and "S21", then matching the
// rest, case-insensitive except where the case of mHz or MHz decides the unit.
Named column_of(std::string_view header) {
    // The name with the separators and "S21" dropped; `kept` keeps its case,
    // `split[i]` says whether a separator stood before kept[i].
    std::string kept;
    // Runs parallel to kept, so that split[i] tells whether kept[i] began a new word in the
    // header.
    std::vector<bool> split;
    bool separator = false;
    for (char c : header) {
        if (c == ' ' || c == '\t' || c == '(' || c == ')' || c == '[' || c == ']' || c == '_' || c == '-' ||
            c == '/') {
            separator = true;
            continue;
        }
        kept += c;
        split.push_back(separator);
        separator = false;
    }
    // Lower-cases again on each pass because an erase moves the positions; split is cut at the
    // same place so it stays parallel to kept.
    for (std::size_t at; (at = lower(kept).find("s21")) != std::string::npos;) {
        kept.erase(at, 3);
        split.erase(split.begin() + static_cast<std::ptrdiff_t>(at), split.begin() + static_cast<std::ptrdiff_t>(at + 3));
    }
    const std::string n = lower(kept);
    // base_of(k) is the lower-cased name without its last k characters, the part left once a unit
    // suffix is removed.
    const auto base_of = [&](std::size_t unit) { return n.substr(0, n.size() - unit); };
    const auto is_frequency = [](std::string_view b) { return one_of(b, {"f", "freq", "frequency"}); };

    if (is_frequency(n)) return named(Column::frequency, 1.0);
    // Frequency units: mHz and MHz differ by case alone, so the case decides
    // them; any other spelling of those two is refused.
    if (ends_with(n, "mhz") && is_frequency(base_of(3))) {
        const std::string unit = kept.substr(kept.size() - 3);
        if (unit == "mHz") return named(Column::frequency, 1e-3, false, false, true);
        if (unit == "MHz" || unit == "MHZ") return named(Column::frequency, 1e6, false, false, true);
        Named r = named(Column::frequency);
        r.problem = "the frequency column " + std::string(header) +
                    " has an ambiguous unit: write MHz for megahertz or mHz for millihertz";
        return r;
    }
    // "hz" comes last, so that "khz" and "ghz" are matched before the shorter suffix they end
    // with.
    static const std::pair<std::string_view, double> frequency_units[] = {{"ghz", 1e9}, {"khz", 1e3}, {"hz", 1.0}};
    for (const auto &[unit, scale] : frequency_units)
        if (ends_with(n, unit) && is_frequency(base_of(unit.size())))
            return named(Column::frequency, scale, false, false, true);

    // A column named dB alone is a magnitude in decibels, and no unit is named for it.
    if (n == "db") return named(Column::magnitude, 1.0, true);
    if (ends_with(n, "db") && one_of(base_of(2), {"mag", "magnitude", "abs", "amplitude", "amp"}))
        return named(Column::magnitude, 1.0, true, false, true);

    // Phase: degrees unless the header says radians.
    const auto is_phase = [](std::string_view b) { return one_of(b, {"phase", "ph", "arg", "angle", "phi"}); };
    if (is_phase(n)) return named(Column::phase);
    // A column named just "deg" is a phase and counts as having a unit, so the radians check in
    // read_table skips it.
    if (n == "deg") return named(Column::phase, 1, false, false, true);
    static const std::pair<std::string_view, bool> angle_units[] = {
        {"degrees", false}, {"deg", false}, {"\xc2\xb0", false}, {"radians", true}, {"rad", true}};
    for (const auto &[unit, radians] : angle_units)
        if (ends_with(n, unit) && is_phase(base_of(unit.size()))) return named(Column::phase, 1, false, radians, true);

    // The signal, with an optional unit of voltage or current.
    const auto signal = [](std::string_view b) -> Column {
        if (one_of(b, {"re", "real", "u", "x", "i", "inphase"})) return Column::real;
        if (one_of(b, {"im", "imag", "imaginary", "v", "y", "q", "quadrature"})) return Column::imag;
        if (one_of(b, {"mag", "magnitude", "abs", "amplitude", "amp"})) return Column::magnitude;
        return Column::ignored;
    };
    // A bare signal name has no unit, so the scale stays 1.
    if (const Column c = signal(n); c != Column::ignored) return named(c);
    // "imV" is im in V or i in mV: a separator before the unit decides
    // ("im (V)", "I (mV)"), else the longer name.
    static const std::pair<std::string_view, double> signal_units[] = {
        {"v", 1.0}, {"a", 1.0}, {"mv", 1e-3}, {"uv", 1e-6}, {"nv", 1e-9}, {"ma", 1e-3}, {"ua", 1e-6},
        {"na", 1e-9}, {"\xc2\xb5" "v", 1e-6}, {"\xc2\xb5" "a", 1e-6}};
    // Examples: "imV" has no separator, so suffix v gives im in volts first and the later mv match
    // at no split does not replace it; "I (mV)" sets split at m, so the mv match, i in millivolts
    // with scale 1e-3, replaces the first one.
    Named best;
    bool best_split = false;
    for (const auto &[unit, scale] : signal_units) {
        if (!ends_with(n, unit)) continue;
        const Column c = signal(base_of(unit.size()));
        // n.size() > unit.size() keeps the index in range; split has n.size() entries because
        // lower keeps the length.
        const bool at_split = c != Column::ignored && n.size() > unit.size() && split[n.size() - unit.size()];
        if (c != Column::ignored && (best.kind == Column::ignored || (at_split && !best_split)))
            best = named(c, scale, false, false, true), best_split = at_split;
    }
    if (best.kind != Column::ignored) return best;

    // A sigma column gives, per point, the standard deviation in the signal's own unit before it
    // is scaled.
    if (one_of(n, {"sigma", "sd", "std", "noise"})) return named(Column::sigma);
    return {};
}

}  // namespace

// Reads a delimited table: the first line that is neither blank nor a '#' comment is the header,
// and each later such line is one point.
Sweep read_table(const std::string &text, const std::string &name) {
    Lines lines(text, name);
    std::string_view line;
    std::vector<Named> cols;
    char sep = 0;
    while (lines.next(line)) {
        const std::string_view t = trim(line);
        if (t.empty() || t.front() == '#') continue;
        // The header decides the separator for the whole file: a comma if it has any, else a
        // semicolon, else whitespace.
        sep = t.find(',') != t.npos ? ',' : t.find(';') != t.npos ? ';' : 0;
        // Whitespace headers: a unit in brackets belongs to the name before it.
        std::vector<std::string> names;
        for (std::string_view h : split(t, sep)) {
            // For example "f (kHz) re im" splits into "f", "(kHz)", "re" and "im", and the name
            // becomes "f(kHz)", a frequency in kHz.
            if (sep == 0 && !names.empty() && (h.front() == '(' || h.front() == '['))
                names.back() += h;
            else
                names.emplace_back(h);
        }
        for (const std::string &h : names) cols.push_back(column_of(h));
        break;
    }
    if (cols.empty()) throw InputError(name + ": no header line naming the columns");
    // Each quantity may occupy one column; columns of unknown names are allowed, and their fields
    // are still counted and must be present.
    std::optional<std::size_t> cf, cre, cim, cmag, cph, csig;
    for (std::size_t j = 0; j < cols.size(); ++j) {
        std::optional<std::size_t> *slot = nullptr;
        switch (cols[j].kind) {
            case Column::frequency: slot = &cf; break;
            case Column::real: slot = &cre; break;
            case Column::imag: slot = &cim; break;
            case Column::magnitude: slot = &cmag; break;
            case Column::phase: slot = &cph; break;
            case Column::sigma: slot = &csig; break;
            case Column::ignored: break;
        }
        if (slot == nullptr) continue;
        if (!cols[j].problem.empty()) lines.fail(cols[j].problem);
        // The problem check runs before the duplicate check, so an ambiguous MHz header is
        // reported even when it is the only frequency column.
        if (slot->has_value()) lines.fail("two columns of the same quantity (column " + std::to_string(j + 1) + ")");
        *slot = j;
    }
    if (!cf) lines.fail(std::string("the header names no frequency column (") + frequency_names + ")");
    // Real and imaginary parts need both columns; a single re or im column counts as no signal
    // unless there is a magnitude.
    const bool parts = cre && cim;
    if (!parts && !cmag)
        lines.fail(std::string("the header names neither of the signal's forms: ") + signal_names);
    if (parts && cmag) lines.fail("the header names both real and imaginary parts and a magnitude");
    if (cph && !cmag) lines.fail("a phase column without a magnitude column");
    // Both parts must share one scale, because a single factor converts w below.
    if (parts && cols[*cre].scale != cols[*cim].scale)
        lines.fail("the real and imaginary parts are in different units");

    Sweep s;
    // Magnitude plus phase gives complex data; only a magnitude with no phase is magnitude-only.
    s.magnitude_only = !parts && !cph;
    // Tracked in the column's own unit for the radians check after the loop.
    double largest_phase = 0;  // |phase| over the sweep, in the column's unit
    const std::size_t width = cols.size();
    const double fscale = cols[*cf].scale;
    while (lines.next(line)) {
        const std::string_view t = trim(line);
        if (t.empty() || t.front() == '#') continue;
        const std::vector<std::string_view> fields = split(t, sep);
        if (fields.size() != width)
            lines.fail(std::to_string(fields.size()) + " fields, the header names " + std::to_string(width));
        // The scale turns the column's unit into Hz; for example 12.5 in a kHz column gives 12500
        // Hz.
        const double f = number(fields[*cf], lines, "the frequency") * fscale;
        cdouble w;
        if (parts) {
            w = {number(fields[*cre], lines, "the real part"), number(fields[*cim], lines, "the imaginary part")};
        } else {
            const double m = number(fields[*cmag], lines, "the magnitude");
            // Magnitudes in dB are turned into linear values before the sign check; a dB value is
            // never negative afterwards, so that check only catches linear magnitudes.
            const double mag = cols[*cmag].db ? from_db(m) : m;
            if (!(mag >= 0)) lines.fail("the magnitude is negative");
            if (cph) {
                const double phase = number(fields[*cph], lines, "the phase");
                largest_phase = std::max(largest_phase, std::fabs(phase));
                w = cols[*cph].radians ? std::polar(mag, phase) : from_polar(mag, phase);
            } else {
                w = cdouble(mag, 0.0);
            }
        }
        // A dB magnitude has no voltage or current scale, so its factor is 1; otherwise the factor
        // of the signal columns turns for example mV values into volts.
        const double unit = parts ? cols[*cre].scale : cols[*cmag].db ? 1.0 : cols[*cmag].scale;
        if (unit != 1.0) w *= unit;
        add_point(s, f, w, lines);
        if (csig) {
            const double u = number(fields[*csig], lines, "the standard deviation");
            if (!(u > 0)) lines.fail("the standard deviation must be positive");
            // Pushed after add_point succeeds, so sigma stays the same length as f; if the file
            // has no sigma column, sigma stays empty.
            s.sigma.push_back(unit != 1.0 ? u * unit : u);  // in the signal's unit
        }
    }
    // For example a phase column with no unit whose largest value is 3.1 is refused below, while
    // one reaching 90 is read as degrees.
    check_count(s, name);
    // A resonance turns the phase by half a turn: a phase column with no unit
    // whose values all lie within +-pi is in radians, not in degrees.
    if (cph && !cols[*cph].unit && largest_phase <= std::numbers::pi + 1e-9)
        throw InputError(name + ": the phase column names no unit and every value lies within +-pi, as "
                                "radians would: name the unit, phase_deg or phase_rad");
    return s;
}

// Reads a Touchstone 1 file; a two-port file gives S21 and a one-port file gives S11, always as
// complex data.
Sweep read_touchstone(const std::string &text, const std::string &name, int ports) {
    Lines lines(text, name);
    const std::size_t width = ports == 1 ? 3 : 9;
    std::size_t noise_from = 0;  // the line the noise parameters start at
    std::string_view line;
    // Without an option line, GHz and magnitude-angle are the Touchstone defaults.
    double fscale = 1e9;
    enum class Form { ri, ma, db } form = Form::ma;
    bool options = false;
    Sweep s;
    while (lines.next(line)) {
        line = trim(line.substr(0, line.find('!')));
        if (line.empty()) continue;
        if (line.front() == '#') {
            // An option line clears the flag for the rest of the file, so later option lines are
            // skipped without being checked.
            if (options) continue;  // only the first option line counts
            options = true;
            const std::vector<std::string_view> tok = split(line.substr(1), 0);
            for (std::size_t j = 0; j < tok.size(); ++j) {
                const std::string t = lower(tok[j]);
                if (t == "hz") fscale = 1;
                else if (t == "khz") fscale = 1e3;
                else if (t == "mhz") fscale = 1e6;
                else if (t == "ghz") fscale = 1e9;
                else if (t == "s") {
                } else if (t == "y" || t == "z" || t == "h" || t == "g")
                    lines.fail("only S-parameters are read, not " + std::string(tok[j]));
                else if (t == "ri") form = Form::ri;
                else if (t == "ma") form = Form::ma;
                else if (t == "db") form = Form::db;
                else if (t == "r" && j + 1 < tok.size()) {
                    // R must be followed by a positive number, which is taken as the next token;
                    // an R with no value after it falls through to the unknown-option error.
                    if (!(number(tok[++j], lines, "the reference resistance") > 0))
                        lines.fail("the reference resistance must be positive");
                } else
                    lines.fail("unknown option " + shown(tok[j]));
            }
            continue;
        }
        // The '[' test catches bracketed Touchstone 2 keywords, which this reader refuses instead
        // of misreading them as data.
        if (line.front() == '[') lines.fail("Touchstone 2 keywords are not read: " + shown(line));
        const std::vector<std::string_view> fields = split(line, 0);
        // Noise parameters: lines of 5 numbers from a frequency not above the
        // last S-parameter line's to the end of the file.
        if (ports == 2 && noise_from == 0 && fields.size() == 5 && !s.f.empty() &&
            number(fields[0], lines, "the frequency") * fscale <= s.f.back())
            noise_from = lines.line();
        // For example, with S-parameters up to 2 GHz, a 5-field line at 1 GHz starts the noise
        // block; every later line must then have 5 fields and is skipped, while a 5-field line
        // above 2 GHz falls to the width check and fails.
        if (noise_from != 0) {
            if (fields.size() != 5)
                lines.fail(std::to_string(fields.size()) + " numbers after the noise parameters that begin at line " +
                           std::to_string(noise_from) +
                           " (a line of 5 numbers whose frequency is not above the previous one): the "
                           "S-parameter data must end where the noise parameters begin");
            continue;
        }
        if (fields.size() != width)
            lines.fail(std::to_string(fields.size()) +
                       (ports == 1 ? " numbers, a one-port line has 3 (frequency and S11)"
                                   : " numbers, a two-port line has 9 (frequency and S11 S21 S12 S22)"));
        double v[9];
        for (std::size_t j = 0; j < width; ++j)
            v[j] = number(fields[j], lines, j == 0 ? "the frequency" : "value " + std::to_string(j + 1));
        // In a two-port line the order is frequency, S11, S21, S12, S22, so v[3] and v[4] hold
        // S21.
        const double a = ports == 1 ? v[1] : v[3], b = ports == 1 ? v[2] : v[4];  // S11 or S21
        cdouble w;
        if (form == Form::ri) {
            w = {a, b};
        } else {
            if (form == Form::ma && a < 0)
                lines.fail(ports == 1 ? "the magnitude of S11 is negative" : "the magnitude of S21 is negative");
            // DB form uses 20 log10 through from_db; in both polar forms the angle is in degrees.
            w = from_polar(form == Form::db ? from_db(a) : a, b);
        }
        // The frequency is scaled before the checks in add_point, so ascending order is tested in
        // Hz.
        add_point(s, v[0] * fscale, w, lines);
    }
    check_count(s, name);
    return s;
}

// Chooses the reader by the file name, lower-cased only for that choice; messages use the name as
// given.
Sweep read_sweep(const std::string &text, const std::string &name) {
    // A byte-order mark, as some programs on Windows begin UTF-8 text.
    const std::string bom = "\xef\xbb\xbf";
    // The mark is removed once and the rest is read again, so the Lines object gets a string that
    // lives for the whole recursive call.
    if (text.compare(0, bom.size(), bom) == 0) return read_sweep(text.substr(bom.size()), name);
    const std::string n = lower(name);
    if (ends_with(n, ".s2p")) return read_touchstone(text, name, 2);
    if (ends_with(n, ".s1p")) return read_touchstone(text, name, 1);
    // Files of more than two ports are refused by extension before any of their content is read.
    if (ends_with(n, ".s3p") || ends_with(n, ".s4p") || ends_with(n, ".snp"))
        throw InputError(name + ": Touchstone files of more than two ports are not read; save S21 as .s2p");
    return read_table(text, name);
}

std::string read_text_file(const std::string &path) {
    try {
        // "-" reads standard input; both sources get the same size limit.
        return path == "-" ? read_stream(stdin, max_sweep_file_bytes) : read_file(path, max_sweep_file_bytes);
    } catch (const InputError &e) {
        // The path goes in front of read errors only; parse errors already carry it as their name.
        throw InputError(path + ": " + e.what());
    }
}

Sweep read_sweep_file(const std::string &path) { return read_sweep(read_text_file(path), path); }

}  // namespace velk::analysis::fit
