// Sweep file readers: one sweep through every format gives the same fit;
// malformed files give an error naming the file and the line.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fit/resonance.hpp"
#include "fit/sweep_io.hpp"
#include "uncertainty.hpp"

namespace {

using namespace velk::analysis::fit;
using velk::analysis::InputError;

// A microwave-like resonance near 2.45 GHz (g = 200 kHz) with noise: 301
// points written with round-trip precision.
Sweep reference_sweep() {
    std::mt19937_64 rng(42);
    std::normal_distribution<double> noise(0.0, 2e-4);
    const cdouble F(2.45e9, 2e5), A = cdouble(0.3, 1.0) * 4e3, B(2e-3, -1e-3);
    Sweep s;
    for (int i = 0; i < 301; ++i) {
        const double f = 2.45e9 - 1.2e6 + 8e3 * i;
        s.f.push_back(f);
        s.w.push_back(cdouble(0, 1) * f * A / ((f - F) * (f + F)) + B + cdouble(noise(rng), noise(rng)));
    }
    return s;
}

std::string fmt(const char *format, double a, double b, double c) {
    char buf[200];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

double degrees(cdouble w) { return std::arg(w) * (180.0 / std::numbers::pi); }

TEST(SweepFiles, SameFitThroughEveryFormat) {
    const Sweep s = reference_sweep();
    std::string csv = "# written by the test\nfrequency_Hz, re, im\n";
    std::string polar = "f(MHz)\tmag\tphase_deg\n";
    std::string ri = "! two-port\n# HZ S RI R 50\n", ma = "# khz ma s r 50 ! comment\n",
                db = "! default GHz, then DB\n#  DB\n";
    for (std::size_t i = 0; i < s.f.size(); ++i) {
        const double f = s.f[i];
        const cdouble w = s.w[i];
        csv += fmt("%.17g, %.17g, %.17g\n", f, w.real(), w.imag());
        polar += fmt("%.17g  %.17g %.17g\n", f / 1e6, std::abs(w), degrees(w));
        ri += fmt("%.17g 0.5 0 ", f, 0, 0) + fmt("%.17g %.17g 0 0 0.1 ", w.real(), w.imag(), 0) + "-0.2\n";
        ma += fmt("%.17g 1 0 %.17g %.17g 1 0 1 0\n", f / 1e3, std::abs(w), degrees(w));
        db += fmt("%.17g 0 0 %.17g %.17g 0 0 0 0\n", f / 1e9, 20 * std::log10(std::abs(w)), degrees(w));
    }
    ri += "! noise parameters\n1e9 1.5 0.3 20 0.2\n";
    const Result want = fit({s});
    ASSERT_TRUE(want.converged);
    for (const auto &[text, name] : std::vector<std::pair<std::string, std::string>>{
             {csv, "a.csv"}, {polar, "a.txt"}, {ri, "ri.s2p"}, {ma, "ma.S2P"}, {db, "db.s2p"}}) {
        const Sweep r = read_sweep(text, name);
        ASSERT_EQ(r.f.size(), s.f.size()) << name;
        EXPECT_FALSE(r.magnitude_only) << name;
        for (std::size_t i = 0; i < s.f.size(); ++i) {
            EXPECT_NEAR(r.f[i], s.f[i], 1e-6) << name << " " << i;
            EXPECT_NEAR(std::abs(r.w[i] - s.w[i]), 0, 1e-12) << name << " " << i;
        }
        const Result got = fit({r});
        EXPECT_NEAR(got.modes[0].f, want.modes[0].f, 1e-6 * want.modes[0].u_f) << name;
        EXPECT_NEAR(got.modes[0].g, want.modes[0].g, 1e-6 * want.modes[0].u_g) << name;
        EXPECT_NEAR(got.modes[0].u_f, want.modes[0].u_f, 1e-6 * want.modes[0].u_f) << name;
    }
}

TEST(SweepFiles, MagnitudeAndWeights) {
    const Sweep m = read_sweep("f;S21 (dB);sigma;T_K\n1;-20;0.1;300\n2;-6.0205999132796;0.1;300\n"
                               "3;0;0.2;300\n4;-20;0.1;300\n5;-40;0.1;300\n",
                               "m.csv");
    EXPECT_TRUE(m.magnitude_only);
    ASSERT_EQ(m.w.size(), 5u);
    EXPECT_DOUBLE_EQ(m.w[0].real(), 0.1);
    EXPECT_NEAR(m.w[1].real(), 0.5, 1e-14);
    EXPECT_EQ(m.w[2], cdouble(1.0));
    EXPECT_EQ(m.sigma, (std::vector<double>{0.1, 0.1, 0.2, 0.1, 0.1}));
    const Sweep p = read_sweep("Freq [kHz] amplitude angle\n1 2 90\n2 2 180\n3 1 0\n4 1 -90\n5 +1e0 0\n",
                               "p.dat");
    EXPECT_FALSE(p.magnitude_only);
    EXPECT_EQ(p.f[4], 5000.0);
    EXPECT_NEAR(p.w[0].real(), 0, 1e-15);
    EXPECT_EQ(p.w[0].imag(), 2.0);
}

// Headers as laboratories write them, each read with its unit: the first
// point of the sweep (1 unit, w) in the form the header names.
TEST(SweepFiles, HeadersWithUnits) {
    const struct {
        std::string text;
        double f0;
        cdouble w0;
    } cases[] = {
        {"f_mHz,X_V,Y_V\n", 1e-3, {1.0, 2.0}},
        {"f (MHz),re (V),im (V)\n", 1e6, {1.0, 2.0}},
        {"FREQ_MHZ,I,Q\n", 1e6, {1.0, 2.0}},
        {"f,I (mV),Q (mV)\n", 1.0, {1e-3, 2e-3}},
        {"f,re (V),im (V)\n", 1.0, {1.0, 2.0}},
        {"\xef\xbb\xbf" "f,x (mV),y (mV)\n", 1.0, {1e-3, 2e-3}},
        {"Frequency [GHz];Real;Imag\n", 1e9, {1.0, 2.0}},
        {"f,inphase_uV,quadrature_uV\n", 1.0, {1e-6, 2e-6}},
        {"f,X (\xc2\xb5" "V),Y (\xc2\xb5" "V)\n", 1.0, {1e-6, 2e-6}},
        {"f,mag,phase_rad\n", 1.0, std::polar(1.0, 2.0)},
        {"f,amplitude (V),phase (deg)\n", 1.0, std::polar(1.0, 2.0 * std::numbers::pi / 180.0)},
    };
    for (const auto &c : cases) {
        std::string text = c.text;
        const char sep = text.find(';') != std::string::npos ? ';' : ',';
        for (int k = 1; k <= 5; ++k)
            text += std::to_string(k) + sep + "1" + sep + (k == 1 ? "2" : "200") + "\n";
        Sweep s;
        ASSERT_NO_THROW(s = read_sweep(text, "u.csv")) << c.text;
        EXPECT_EQ(s.f[0], c.f0) << c.text;
        EXPECT_NEAR(s.w[0].real(), c.w0.real(), 1e-15 * std::abs(c.w0)) << c.text;
        EXPECT_NEAR(s.w[0].imag(), c.w0.imag(), 1e-15 * std::abs(c.w0)) << c.text;
    }
    // A one-port file's S11, and the noise parameters of a two-port at its end.
    const Sweep one = read_sweep("# Hz S RI\n1 0.5 0.25\n2 0 0\n3 0 0\n4 0 0\n5 0 0\n", "r.S1P");
    EXPECT_EQ(one.w[0], cdouble(0.5, 0.25));
    const Sweep two = read_sweep("# Hz S RI\n" + std::string("1 0 0 1 0 0 0 0 0\n2 0 0 1 0 0 0 0 0\n") +
                                     "3 0 0 1 0 0 0 0 0\n4 0 0 1 0 0 0 0 0\n5 0 0 1 0 0 0 0 0\n1 2 3 4 5\n2 2 3 4 5\n",
                                 "n.s2p");
    EXPECT_EQ(two.f.size(), 5u);
}

TEST(SweepFiles, Errors) {
    const std::string rows = "1,1,0\n2,1,0\n3,1,0\n4,1,0\n5,1,0\n";
    const std::string s2p = "# Hz S RI R 50\n";
    const std::string line = " 0 0 1 0 0 0 0 0\n";
    const struct {
        const char *name;
        std::string text, error;
    } cases[] = {
        {"e.csv", "", "e.csv: empty file"},
        {"e.csv", " \n\t\r\n", "e.csv: empty file"},
        {"b.csv", std::string("f,re,im\n1,2\0,3\n", 15), "b.csv: not a text file (byte 0x00 at offset 11)"},
        {"h.csv", "# only comments\n", "h.csv: no header line naming the columns"},
        {"h.csv", "freq,mag,phase\n", "h.csv: too few points (0; at least 5)"},
        {"h.csv", "f,x1,x2\n" + rows, "h.csv:1: the header names neither of the signal's forms: real and imaginary parts (re/im, real/imag, x/y, "
         "u/v, i/q, inphase/quadrature) or a magnitude (mag, magnitude, abs, amplitude, amp; or dB, mag_dB), each "
         "with an optional unit V, mV, uV, nV, A, mA, uA or nA"},
        {"h.csv", "time,re,im\n" + rows, "h.csv:1: the header names no frequency column (f, freq or frequency, in Hz, kHz, MHz, GHz or mHz "
         "(millihertz))"},
        {"h.csv", "f,re,im,real\n", "h.csv:1: two columns of the same quantity (column 4)"},
        {"h.csv", "f,re,phase\n", "h.csv:1: the header names neither of the signal's forms: real and imaginary parts (re/im, real/imag, x/y, "
         "u/v, i/q, inphase/quadrature) or a magnitude (mag, magnitude, abs, amplitude, amp; or dB, mag_dB), each "
         "with an optional unit V, mV, uV, nV, A, mA, uA or nA"},
        {"t.csv", "f,re,im\n1,2,3\n2,4\n", "t.csv:3: 2 fields, the header names 3"},
        {"t.csv", "f,re,im\n1,2,3\n2,4,5,6\n", "t.csv:3: 4 fields, the header names 3"},
        {"n.csv", "f,re,im\n1,2,3\n2,x,5\n", "n.csv:3: the real part is not a number: \"x\""},
        {"n.csv", "f,re,im\n1,2,3\n2,4,5.0.1\n", "n.csv:3: the imaginary part is not a number: \"5.0.1\""},
        {"n.csv", "f,re,im\n1,2,3\n2,4,\n", "n.csv:3: the imaginary part is not a number: \"\""},
        {"n.csv", "f,re,im\n1,2,3\n2,nan,5\n", "n.csv:3: the real part is not finite: \"nan\""},
        {"n.csv", "f,re,im\n1,2,3\n2,1e999,5\n", "n.csv:3: the real part is not finite: \"1e999\""},
        {"u.csv", "f,re,im\n1,2,3\n\n# gap\n1,4,5\n", "u.csv:5: repeated frequency (the frequencies must be strictly ascending)"},
        {"u.csv", "f,re,im\n2,2,3\n1,4,5\n", "u.csv:3: the frequency is below the previous one (the frequencies must be strictly ascending)"},
        {"u.csv", "f,re,im\n0,2,3\n", "u.csv:2: the frequency must be positive"},
        {"m.csv", "f,mag\n1,-1\n", "m.csv:2: the magnitude is negative"},
        {"s.csv", "f,re,im,sigma\n1,2,3,0\n", "s.csv:2: the standard deviation must be positive"},
        {"few.csv", "f,re,im\n1,2,3\n2,2,3\n", "few.csv: too few points (2; at least 5)"},
        {"a.s2p", "# Hz Z RI\n", "a.s2p:1: only S-parameters are read, not Z"},
        {"a.s2p", "# Hz S XY\n", "a.s2p:1: unknown option \"XY\""},
        {"a.s2p", "# Hz S RI R -5\n", "a.s2p:1: the reference resistance must be positive"},
        {"a.s2p", "[Version] 2.0\n", "a.s2p:1: Touchstone 2 keywords are not read: \"[Version] 2.0\""},
        {"a.s2p", s2p + "1" + line + "2 0 0 1 0\n", "a.s2p:3: 5 numbers, a two-port line has 9 (frequency and S11 S21 S12 S22)"},
        {"a.s2p", s2p + "1" + line + "2 0 0 1 0 0 0 0 0 7\n", "a.s2p:3: 10 numbers, a two-port line has 9 (frequency and S11 S21 S12 S22)"},
        {"a.s2p", s2p + "1" + line + "1" + line, "a.s2p:3: repeated frequency (the frequencies must be strictly ascending)"},
        {"a.s2p", s2p + "1 0 0 1 0 0 0 0 Q\n", "a.s2p:2: value 9 is not a number: \"Q\""},
        {"a.s2p", "# MA\n1 0 0 -1 0 0 0 0 0\n", "a.s2p:2: the magnitude of S21 is negative"},
        {"a.s2p", s2p + "1" + line + "2" + line, "a.s2p: too few points (2; at least 5)"},
        // A stray line of 5 numbers ends nothing silently: data after it is an error.
        {"a.s2p", s2p + "1" + line + "2" + line + "3" + line + "1 0 0 1 0\n4" + line,
         "a.s2p:6: 9 numbers after the noise parameters that begin at line 5 (a line of 5 numbers whose "
         "frequency is not above the previous one): the S-parameter data must end where the noise parameters "
         "begin"},
        {"a.s1p", "# Hz S RI\n1 0 0 1 0 0 0 0 0\n", "a.s1p:2: 9 numbers, a one-port line has 3 (frequency and S11)"},
        {"a.s4p", "# Hz S RI\n", "a.s4p: Touchstone files of more than two ports are not read; save S21 as .s2p"},
        {"h.csv", "f_mhz,re,im\n" + rows,
         "h.csv:1: the frequency column f_mhz has an ambiguous unit: write MHz for megahertz or mHz for millihertz"},
        {"h.csv", "f,re_V,im_mV\n" + rows, "h.csv:1: the real and imaginary parts are in different units"},
        {"r.csv", "f,mag,phase\n1,1,0.1\n2,1,1.5\n3,1,3.1\n4,1,-3.1\n5,1,-1.5\n",
         "r.csv: the phase column names no unit and every value lies within +-pi, as radians would: name the "
         "unit, phase_deg or phase_rad"},
    };
    for (const auto &c : cases) {
        std::string got = "no error";
        try {
            read_sweep(c.text, c.name);
        } catch (const InputError &e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.error) << c.name << ": " << c.text;
    }
}

}  // namespace
