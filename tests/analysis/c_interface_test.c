/* The C interface of the analysis layer (velk_analysis.h), called as a host
 * calls it: linked against libvelk_analysis.so, or against
 * velk_analysis_64bit.dll / velk_analysis_32bit.dll under Wine.
 *
 *   c_interface_test BUDGET_EXAMPLE BUDGET_EXPECTED MONTE_CARLO_EXPECTED
 *
 * BUDGET_EXAMPLE is src/analysis/examples/budget.json; the two expected files
 * are the Linux tool's `velk budget --format json` and `velk reduce --format
 * json --monte-carlo 2000 --seed 7` (tools/tests), which the library must give
 * byte for byte on Linux (on Windows the numbers may differ in their last
 * bits: tests/windows/check_tool.py compares them; here only on Linux).
 * Checked: the reports, the buffer sizes (too small, exact, none), every
 * truncation of the input document, a bad field with the tool's message, bad
 * trial counts and seeds, the version, the gas properties (against the ideal
 * gas, and their input errors), the built-in examples, the values picked by
 * their paths, the reports unchanged under a host's floating-point settings,
 * and the calls from several threads at once giving the same reports.
 */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "velk/velk.h"
#include "velk/velk_analysis.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

static int failures = 0;

#define CHECK(cond, ...)                                                      \
    do {                                                                      \
        if (!(cond)) {                                                        \
            ++failures;                                                       \
            printf("FAIL line %d: %s: ", __LINE__, #cond);                    \
            printf(__VA_ARGS__);                                              \
            printf("\n");                                                     \
        }                                                                     \
    } while (0)

static char *read_text(const char *path) {
    FILE *f = fopen(path, "rb");
    if (f == NULL) {
        printf("cannot open %s\n", path);
        exit(1);
    }
    size_t cap = 1 << 16, n = 0, got;
    char *text = malloc(cap);
    while ((got = fread(text + n, 1, cap - n - 1, f)) > 0) {
        n += got;
        if (n + 1 == cap) text = realloc(text, cap *= 2);
    }
    fclose(f);
    text[n] = '\0';
    return text;
}

/* A budget or reduction into a fresh buffer of `size` bytes. */
typedef struct {
    int32_t status, needed;
    char *out;
    char message[512];
} Call;

static Call budget(const char *input, int32_t size) {
    Call c;
    c.out = malloc(size > 0 ? (size_t)size : 1);
    c.status = velk_analysis_budget(input, c.out, size, &c.needed, c.message, sizeof c.message);
    return c;
}

static Call reduce(const char *input, int32_t trials, double seed, int32_t size) {
    Call c;
    c.out = malloc(size > 0 ? (size_t)size : 1);
    c.status = velk_analysis_reduce(input, trials, seed, c.out, size, &c.needed, c.message, sizeof c.message);
    return c;
}

static Call gas(const char *input, int32_t size) {
    Call c;
    c.out = malloc(size > 0 ? (size_t)size : 1);
    c.status = velk_analysis_gas(input, c.out, size, &c.needed, c.message, sizeof c.message);
    return c;
}

static Call example_of(const char *which, int32_t size) {
    Call c;
    c.out = malloc(size > 0 ? (size_t)size : 1);
    c.status = velk_analysis_example(which, c.out, size, &c.needed, c.message, sizeof c.message);
    return c;
}

/* Number k (from 0) of the array "values" of property `field` of a gas document. */
static double value_at(const char *doc, const char *field, int k) {
    char key[64];
    snprintf(key, sizeof key, "\"%s\"", field);
    const char *at = strstr(doc, key);
    at = at ? strstr(at, "\"values\": [") : NULL;
    if (at == NULL) return NAN;
    char *end = (char *)at + strlen("\"values\": [");
    double x = strtod(end, &end);
    for (int i = 0; i < k; ++i) x = strtod(end + 1, &end); /* past the comma */
    return x;
}

enum { BIG = 1 << 22 };

/* ------------------------------------------------------------- threads */
typedef struct {
    const char *budget, *reduction;
    int same;
} Work;

#ifdef _WIN32
static DWORD WINAPI work(LPVOID arg)
#else
static void *work(void *arg)
#endif
{
    Work *w = arg;
    w->same = 1;
    for (int i = 0; i < 3; ++i) {
        Call b = budget(NULL, BIG), r = reduce(NULL, 50, 3, BIG);
        w->same &= b.status == 0 && r.status == 0 && strcmp(b.out, w->budget) == 0 &&
                   strcmp(r.out, w->reduction) == 0;
        free(b.out);
        free(r.out);
    }
    return 0;
}

static void check_threads(void) {
    enum { N = 4 };
    Call b = budget(NULL, BIG), r = reduce(NULL, 50, 3, BIG);
    Work w[N];
    for (int i = 0; i < N; ++i) w[i] = (Work){b.out, r.out, 0};
#ifdef _WIN32
    HANDLE t[N];
    for (int i = 0; i < N; ++i) t[i] = CreateThread(NULL, 0, work, &w[i], 0, NULL);
    WaitForMultipleObjects(N, t, TRUE, INFINITE);
    for (int i = 0; i < N; ++i) CloseHandle(t[i]);
#else
    pthread_t t[N];
    for (int i = 0; i < N; ++i) pthread_create(&t[i], NULL, work, &w[i]);
    for (int i = 0; i < N; ++i) pthread_join(t[i], NULL);
#endif
    for (int i = 0; i < N; ++i) CHECK(w[i].same, "thread %d: a report differs from the one made alone", i);
    free(b.out);
    free(r.out);
}

/* ------------------------------------------------ the host's FP state */
/* A host thread with the x87 at 53-bit precision, SSE flushing denormals to
 * zero, and the invalid, divide-by-zero and overflow exceptions unmasked in
 * both units (as some host programs run), under each rounding direction set
 * in both units as fesetround does: the reports are those made in the
 * default state (the reading and printing of numbers included), nothing
 * traps, and the host's state is as it was after the calls. */
#if defined(__i386__) || defined(__x86_64__)
static void check_host_fp_state(void) {
    Call b = budget(NULL, BIG), r = reduce(NULL, 12, 3, BIG);
    static const char *const direction[] = {"to nearest", "downward", "upward", "toward zero"};
    for (uint16_t rc = 0; rc < 4; ++rc) {
        uint16_t cw0, cw = (uint16_t)(0x0272 | rc << 10), cw1;
        uint32_t mx0, mx = 0x9940u | (uint32_t)rc << 13, mx1;
        __asm__ __volatile__("fnstcw %0\n\tstmxcsr %1" : "=m"(cw0), "=m"(mx0));
        __asm__ __volatile__("fnclex\n\tfldcw %0\n\tldmxcsr %1" : : "m"(cw), "m"(mx));
        Call hb = budget(NULL, BIG), hr = reduce(NULL, 12, 3, BIG);
        __asm__ __volatile__("fnstcw %0\n\tstmxcsr %1" : "=m"(cw1), "=m"(mx1));
        __asm__ __volatile__("fnclex\n\tfldcw %0\n\tldmxcsr %1" : : "m"(cw0), "m"(mx0));
        CHECK(hb.status == VELK_ANALYSIS_OK && strcmp(hb.out, b.out) == 0, "budget rounding %s", direction[rc]);
        CHECK(hr.status == VELK_ANALYSIS_OK && strcmp(hr.out, r.out) == 0, "reduction rounding %s", direction[rc]);
        CHECK(cw1 == cw && (mx1 & ~0x3fu) == mx, "the host's state after the calls: x87 %#x, MXCSR %#x", cw1, mx1);
        free(hb.out);
        free(hr.out);
    }
    free(b.out);
    free(r.out);
}
#else
static void check_host_fp_state(void) {}
#endif

/* ----------------------------------------------------------- messages */
/* A message echoes what the caller gave (here a path with accented letters
 * and a byte that is no UTF-8): it is valid UTF-8 in a buffer of any size,
 * the stray byte shown as '?', and cut before a whole character, never
 * inside one. */
static int valid_utf8(const char *s) {
    const unsigned char *p = (const unsigned char *)s;
    while (*p) {
        int n = *p < 0x80 ? 1 : (*p & 0xe0) == 0xc0 ? 2 : (*p & 0xf0) == 0xe0 ? 3 : (*p & 0xf8) == 0xf0 ? 4 : 0;
        if (n == 0) return 0;
        for (int k = 1; k < n; ++k)
            if ((p[k] & 0xc0) != 0x80) return 0;
        p += n;
    }
    return 1;
}

static void check_messages(void) {
    const char *doc = "{\"a\": 1}", *path = "\xc3\xa9t\xc3\xa9\xff";
    char full[256], m[256];
    double x;
    velk_analysis_value(doc, path, &x, NULL, 0, NULL, full, sizeof full);
    CHECK(valid_utf8(full) && strstr(full, "\xc3\xa9t\xc3\xa9?") != NULL, "the message %s", full);
    for (int32_t size = 1; size <= (int32_t)strlen(full) + 1; ++size) {
        velk_analysis_value(doc, path, &x, NULL, 0, NULL, m, size);
        const size_t n = strlen(m);
        CHECK(valid_utf8(m) && strncmp(m, full, n) == 0 && n < (size_t)size && n + 4 > (size_t)size - 1,
              "the message in %d bytes: %s", size, m);
    }
}

/* ------------------------------------------------------------- values */
/* velk_analysis_value: members, array indices, strings, the whole document,
 * and each way a path can miss, on a small document; then the temperature of
 * the reduction against the Linux tool's report (tools/tests), to 1e-11
 * relative on Windows (tests/windows/check_tool.py's bound for the C
 * library's rounding), exactly on Linux. */
static void check_values(const char *expected_mc) {
    const char *doc = "{\"a\": {\"b\": [10, 2.5e-7, {\"c\": \"argon\"}], \"t\": true}, \"n\": null}";
    const struct {
        const char *path;
        int32_t status;
        const char *text;  /* the output, or the start of the message */
        double number;     /* NaN: not a number */
    } cases[] = {
        {"a.b.0", VELK_ANALYSIS_OK, "10", 10.0},
        {"a.b.1", VELK_ANALYSIS_OK, "2.5e-07", 2.5e-7},
        {"a.b.2.c", VELK_ANALYSIS_OK, "argon", NAN},
        {"a.t", VELK_ANALYSIS_OK, "true", NAN},
        {"n", VELK_ANALYSIS_OK, "null", NAN},
        {"a.b.2", VELK_ANALYSIS_OK, "{\"c\":\"argon\"}", NAN},
        {"a.x", VELK_ANALYSIS_INPUT_ERROR, "path a.x: a has no member 'x'", NAN},
        {"a.b.3", VELK_ANALYSIS_INPUT_ERROR, "path a.b.3: a.b is an array of 3 elements", NAN},
        {"a.b.-1", VELK_ANALYSIS_INPUT_ERROR, "path a.b.-1: a.b is an array", NAN},
        {"a.b.0.c", VELK_ANALYSIS_INPUT_ERROR, "path a.b.0.c: a.b.0 is a single value", NAN},
        {"a.", VELK_ANALYSIS_INPUT_ERROR, "path a.: a has no member ''", NAN},
        {"zz", VELK_ANALYSIS_INPUT_ERROR, "path zz: the document has no member 'zz'", NAN},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        char out[64], message[128];
        int32_t need = -1;
        double x = 1.0;
        const int32_t s = velk_analysis_value(doc, cases[i].path, &x, out, sizeof out, &need, message, sizeof message);
        const char *got = s == VELK_ANALYSIS_OK ? out : message;
        const int same_number = isnan(cases[i].number) ? isnan(x) : x == cases[i].number;
        CHECK(s == cases[i].status && strncmp(got, cases[i].text, strlen(cases[i].text)) == 0 && same_number &&
                  need == (s == VELK_ANALYSIS_OK ? (int32_t)strlen(out) + 1 : 0),
              "path %s: status %d, %s, number %g, needed %d", cases[i].path, s, got, x, need);
    }
    char whole[128];
    int32_t need;
    CHECK(velk_analysis_value(doc, "", NULL, whole, sizeof whole, &need, NULL, 0) == VELK_ANALYSIS_OK &&
              strncmp(whole, "{\"a\":", 5) == 0,
          "the whole document: %s", whole);
    CHECK(velk_analysis_value(doc, "a.b.2.c", NULL, whole, 3, &need, NULL, 0) == VELK_ANALYSIS_BUFFER_TOO_SMALL &&
              need == 6 && whole[0] == '\0',
          "a short buffer: needed %d", need);
    char message[128];
    double x = 0;
    CHECK(velk_analysis_value("{\"a\": ", "a", &x, whole, sizeof whole, &need, message, sizeof message) ==
                  VELK_ANALYSIS_INPUT_ERROR && strncmp(message, "not valid JSON", 14) == 0 && isnan(x),
          "a truncated document: %s", message);
    CHECK(velk_analysis_value(NULL, "a", &x, whole, sizeof whole, &need, message, sizeof message) ==
              VELK_ANALYSIS_INPUT_ERROR, "no document");

    /* The temperature of a reduction, as a worksheet cell would pick it. */
    Call mc = reduce(NULL, 2000, 7, BIG);
    double t = 0, t_linux = 0;
    char text[64];
    CHECK(velk_analysis_value(mc.out, "result.temperature_K", &t, text, sizeof text, &need, NULL, 0) ==
                  VELK_ANALYSIS_OK && strtod(text, NULL) == t,
          "temperature %s", text);
    CHECK(velk_analysis_value(expected_mc, "result.temperature_K", &t_linux, NULL, 0, NULL, NULL, 0) ==
              VELK_ANALYSIS_BUFFER_TOO_SMALL, "the Linux report's temperature");
#ifdef _WIN32
    CHECK(fabs(t - t_linux) <= 1e-11 * fabs(t_linux), "temperature %.17g K, the Linux tool's %.17g K", t, t_linux);
#else
    CHECK(t == t_linux, "temperature %.17g K, the Linux tool's %.17g K", t, t_linux);
#endif
    free(mc.out);
}

int main(int argc, char **argv) {
    if (argc != 4) {
        printf("usage: c_interface_test BUDGET_EXAMPLE BUDGET_EXPECTED MONTE_CARLO_EXPECTED\n");
        return 1;
    }
    char *example = read_text(argv[1]);
    char *expected = read_text(argv[2]);
    char *expected_mc = read_text(argv[3]);

    /* The version, and its buffer sizes. */
    char v[16];
    int32_t needed = -1;
    CHECK(velk_analysis_version(v, sizeof v, &needed) == VELK_ANALYSIS_OK && strcmp(v, VELK_VERSION_STRING) == 0 &&
              needed == (int32_t)strlen(VELK_VERSION_STRING) + 1,
          "version %s, needed %d", v, needed);
    CHECK(velk_analysis_version(v, 2, &needed) == VELK_ANALYSIS_BUFFER_TOO_SMALL && v[0] == '\0' &&
              needed == (int32_t)strlen(VELK_VERSION_STRING) + 1,
          "version into 2 bytes");

    /* The built-in example (NULL or ""), and the example file, give the tool's report. */
    const char *inputs[] = {NULL, "", example};
    for (int i = 0; i < 3; ++i) {
        Call c = budget(inputs[i], BIG);
        CHECK(c.status == VELK_ANALYSIS_OK && c.message[0] == '\0' && c.needed == (int32_t)strlen(c.out) + 1,
              "input %d: status %d, %s", i, c.status, c.message);
#ifndef _WIN32
        CHECK(strcmp(c.out, expected) == 0, "input %d: the report differs from velk budget --format json", i);
#endif
        free(c.out);
    }
    (void)expected;
    (void)expected_mc;

    /* Buffers: none (the size asked), one byte short, exact. */
    Call none = budget(NULL, 0);
    const int32_t size = none.needed;
    Call short_by_one = budget(NULL, size - 1);
    Call exact = budget(NULL, size);
    for (int i = 0; i < 2; ++i) {
        Call *c = i == 0 ? &none : &short_by_one;
        CHECK(c->status == VELK_ANALYSIS_BUFFER_TOO_SMALL && c->needed == exact.needed &&
                  strstr(c->message, "bytes") != NULL,
              "buffer %d: status %d, needed %d (%s)", i, c->status, c->needed, c->message);
    }
    CHECK(short_by_one.out[0] == '\0', "a short buffer holds \"\"");
    CHECK(exact.status == VELK_ANALYSIS_OK && (int32_t)strlen(exact.out) + 1 == exact.needed, "exact buffer");
    CHECK(velk_analysis_budget(NULL, NULL, 0, NULL, NULL, 0) == VELK_ANALYSIS_BUFFER_TOO_SMALL,
          "no buffers at all");
    free(none.out);
    free(short_by_one.out);
    free(exact.out);

    /* Every truncation of the document is an input error naming the JSON, none a crash. */
    const size_t n = strlen(example);
    const size_t last_brace = (size_t)(strrchr(example, '}') - example);
    char *part = malloc(n + 2); /* room for the example with one character inserted */
    int truncations_ok = 1;
    for (size_t k = 1; k <= last_brace; ++k) {
        memcpy(part, example, k);
        part[k] = '\0';
        char out[64], message[256];
        int32_t need;
        const int32_t s = velk_analysis_budget(part, out, sizeof out, &need, message, sizeof message);
        if (s != VELK_ANALYSIS_INPUT_ERROR || strncmp(message, "not valid JSON", 14) != 0 || out[0] != '\0' ||
            need != 0) {
            printf("truncated to %u bytes: status %d, %s\n", (unsigned)k, s, message);
            truncations_ok = 0;
        }
    }
    CHECK(truncations_ok, "every truncation an input error");

    /* A bad field: the tool's message (tools/tests/velk_tests.py, "negative radius"), cut to fit. */
    strcpy(part, example);
    char *radius = strstr(part, "\"radius_mm\": 50.0");
    memmove(radius + 14, radius + 13, strlen(radius + 13) + 1);
    radius[13] = '-';
    Call bad = budget(part, BIG);
    CHECK(bad.status == VELK_ANALYSIS_INPUT_ERROR && strcmp(bad.message, "resonator.radius_mm must be positive, not -50.0") == 0 &&
              bad.out[0] == '\0' && bad.needed == 0,
          "status %d, message %s", bad.status, bad.message);
    char small[8];
    CHECK(velk_analysis_budget(part, NULL, 0, NULL, small, sizeof small) == VELK_ANALYSIS_INPUT_ERROR &&
              strcmp(small, "resonat") == 0,
          "message cut to 7 bytes: %s", small);
    free(bad.out);
    free(part);

    /* The reduction: the Monte Carlo report as the tool's; bad trial counts and seeds. */
    Call mc = reduce(NULL, 2000, 7, BIG);
    CHECK(mc.status == VELK_ANALYSIS_OK, "reduce: %s", mc.message);
#ifndef _WIN32
    CHECK(strcmp(mc.out, expected_mc) == 0, "the reduction differs from velk reduce --monte-carlo 2000 --seed 7");
#endif
    free(mc.out);
    const struct {
        int32_t trials;
        double seed;
        const char *message;
    } bad_args[] = {{-1, 1, "trials -1"}, {10000001, 1, "trials 10000001"}, {10, -1, "seed"},
                    {10, 0.5, "seed"},    {10, 1e300, "seed"},              {10, NAN, "seed"}};
    for (size_t i = 0; i < sizeof bad_args / sizeof bad_args[0]; ++i) {
        Call c = reduce(NULL, bad_args[i].trials, bad_args[i].seed, BIG);
        CHECK(c.status == VELK_ANALYSIS_INPUT_ERROR && strncmp(c.message, bad_args[i].message, strlen(bad_args[i].message)) == 0,
              "trials %d seed %g: status %d, %s", bad_args[i].trials, bad_args[i].seed, c.status, c.message);
        free(c.out);
    }
    Call wrong_kind = reduce(example, 0, 1, BIG);  /* a budget document is no reduction input */
    CHECK(wrong_kind.status == VELK_ANALYSIS_INPUT_ERROR && wrong_kind.message[0] != '\0', "budget document to reduce");
    free(wrong_kind.out);

    /* The built-in examples: the budget's is the example file; another name is an input error. */
    const char *which[] = {NULL, "", "budget", "reduce", "budget-reference", "fit"};
    for (size_t i = 0; i < sizeof which / sizeof which[0]; ++i) {
        Call e = example_of(which[i], BIG);
        CHECK(e.status == VELK_ANALYSIS_OK && e.needed == (int32_t)strlen(e.out) + 1 && strlen(e.out) > 100,
              "example %s: status %d, %s", which[i] ? which[i] : "NULL", e.status, e.message);
        if (i < 3) CHECK(strcmp(e.out, example) == 0, "example %s is not the example file", which[i] ? which[i] : "NULL");
        free(e.out);
    }
    Call no_example = example_of("nothing", BIG);
    CHECK(no_example.status == VELK_ANALYSIS_INPUT_ERROR && strncmp(no_example.message, "example must be", 15) == 0 &&
              no_example.out[0] == '\0',
          "unknown example: status %d, %s", no_example.status, no_example.message);
    free(no_example.out);
    Call short_example = example_of("budget", 8);
    CHECK(short_example.status == VELK_ANALYSIS_BUFFER_TOO_SMALL && short_example.needed == (int32_t)strlen(example) + 1,
          "example into 8 bytes: status %d, needed %d", short_example.status, short_example.needed);
    free(short_example.out);

    /* Gas properties: the names served; argon's speed of sound at 273.16 K,
     * 10 and 100 kPa, extrapolated linearly to zero pressure, is the ideal
     * gas's sqrt(5/3 R T / M) = 307.8247 m/s with the gas constant
     * R = 8.31451 J/(mol K) its equation was fitted with (Tegeler, Span and
     * Wagner 1999) and M = 0.039948 kg/mol (IUPAC), to 1e-6 (the curvature
     * in p gives 3e-7); NaN u_rel (a virial coefficient's) is null. */
    Call names = gas(NULL, BIG);
    CHECK(names.status == VELK_ANALYSIS_OK && strstr(names.out, "\"gases\"") && strstr(names.out, "\"argon\"") &&
              strstr(names.out, "\"helium\""),
          "gas names: %s", names.message);
    free(names.out);
    Call ar = gas("{\"gas\": \"Ar\", \"temperature_K\": [273.16, 273.16], \"pressure_kPa\": [10, 100]}", BIG);
    CHECK(ar.status == VELK_ANALYSIS_OK && strstr(ar.out, "\"gas\": \"argon\"") && strstr(ar.out, "\"unit\": \"m/s\""),
          "argon: status %d, %s", ar.status, ar.message);
    const double w0 = sqrt(5.0 / 3.0 * 8.31451 * 273.16 / 0.039948);
    const double w1 = value_at(ar.out, "speed_of_sound", 0), w2 = value_at(ar.out, "speed_of_sound", 1);
    const double w_zero = w1 - (w2 - w1) / 9.0;
    CHECK(fabs(w_zero / w0 - 1.0) < 1e-6 && w2 > w1, "speed of sound %.9g, %.9g m/s: at p = 0 %.9g m/s, ideal gas %.9g m/s",
          w1, w2, w_zero, w0);
    CHECK(strstr(ar.out, "null") != NULL, "the unstated u_rel of a virial coefficient is null");
    free(ar.out);
    Call one = gas("{\"gas\": \"helium\", \"temperature_K\": 300, \"pressure_kPa\": 100}", BIG);
    CHECK(one.status == VELK_ANALYSIS_OK && value_at(one.out, "molar_mass", 0) > 0.004 &&
              value_at(one.out, "molar_mass", 0) < 0.0041,
          "one helium state: status %d, %s", one.status, one.message);
    free(one.out);
    const struct {
        const char *input, *message;
    } bad_gas[] = {
        {"{\"gas\": \"argon\", \"temperature_K\": [300, -1], \"pressure_kPa\": [100, 100]}", "state 1: "},
        {"{\"gas\": \"argon\", \"temperature_K\": [300, null], \"pressure_kPa\": [100, 100]}", "state 1: "},
        {"{\"gas\": \"unobtainium\", \"temperature_K\": 300, \"pressure_kPa\": 100}", "gas: unknown gas"},
        {"{\"gas\": \"argon\", \"temperature_K\": [300, 310], \"pressure_kPa\": [100]}", "temperature_K and pressure_kPa"},
        {"{\"gas\": \"argon\", \"temperature_K\": 300}", "pressure_kPa is missing"},
        {"{\"gas\": \"argon\", \"temperature_K\": [\"300\"], \"pressure_kPa\": [100]}", "temperature_K[0] must be a number"},
        {"{\"gas\": 18, \"temperature_K\": 300, \"pressure_kPa\": 100}", "gas must be"},
        {"[1, 2]", "the document must be"},
        {"{\"gas\": \"argon\", \"temperature_K\": [300", "not valid JSON"},
        {"{\"gas\": \"argon\", \"temperature\": 300, \"temperature_K\": 300, \"pressure_kPa\": 100}",
         "temperature is not a member of a gas document (did you mean temperature_K?)"},
        {"{\"gas\": \"argon\", \"temperature_K\": 300, \"pressure_kPa\": 100, \"gas\": \"helium\"}",
         "gas is given twice"},
        {"{\"gas\": \"argon\", \"temperature_K\": 300, \"pressure_kPa\": 100, \"dilute\": "
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
         "dilute[0]"},
    };
    for (size_t i = 0; i < sizeof bad_gas / sizeof bad_gas[0]; ++i) {
        Call c = gas(bad_gas[i].input, BIG);
        CHECK(c.status == VELK_ANALYSIS_INPUT_ERROR && strncmp(c.message, bad_gas[i].message, strlen(bad_gas[i].message)) == 0 &&
                  c.out[0] == '\0' && c.needed == 0,
              "gas input %u: status %d, %s", (unsigned)i, c.status, c.message);
        free(c.out);
    }

    check_values(expected_mc);
    check_messages();
    check_host_fp_state();
    check_threads();

    free(example);
    free(expected);
    free(expected_mc);
    printf("%s\n", failures ? "FAILED" : "velk_analysis: all checks passed");
    return failures ? 1 : 0;
}
