/* velk_analysis.h: the correction budget and the reduction of a measurement
 * through a C interface, for hosts that load a library (LabVIEW, Excel's VBA,
 * MATLAB, Python's ctypes): libvelk_analysis.so, velk_analysis_64bit.dll,
 * velk_analysis_32bit.dll, velk_analysis_32bit_stdcall.dll.  The 42 routines
 * of velk.h stay in their own library; this one holds the analysis layer
 * beside them, with the gas properties and the built-in example inputs.
 *
 * JSON text in, JSON text out.  The input is the document that
 * `velk budget FILE` or `velk reduce FILE` reads (docs/budget.md,
 * docs/reduce.md), as NUL-terminated UTF-8; NULL or "" is the built-in
 * example.  The output is the document that the tool prints with
 * --format json, NUL-terminated, written into the caller's buffer.  The gas
 * and example calls below take and give their own documents, with the same
 * statuses and buffers.
 *
 * Every call returns a status like the tool's exit status:
 *   VELK_ANALYSIS_OK (0)           done; output holds the report
 *   VELK_ANALYSIS_INPUT_ERROR (2)  the input is wrong (not JSON, truncated, a
 *                                  field missing or out of range, a bad
 *                                  trial count or seed): message holds what
 *                                  the tool prints after "velk budget: FILE: ",
 *                                  naming the field
 *   VELK_ANALYSIS_BUFFER_TOO_SMALL (3)  the report needs more than
 *                                  output_size bytes: *needed says how many
 *                                  (the terminating NUL included); call again
 *                                  with a buffer that large
 *   VELK_ANALYSIS_FAILED (1)       the computation itself failed (out of
 *                                  memory): message says why
 * On every status *needed (when not NULL) is the size of the whole report
 * in bytes including its NUL, or 0 when there is none.  output is written only
 * on VELK_ANALYSIS_OK, and is then a complete document; otherwise it holds
 * "" (when output_size > 0).  The message, cut to message_size - 1 bytes, is
 * "" on VELK_ANALYSIS_OK; message may be NULL with message_size 0.
 *
 * The calls keep no state between them and share none: any number may run at
 * once on any threads.  Bad pointers aside, no input makes them crash.  They
 * compute in a floating-point state of their own (exceptions masked, round
 * to nearest, x87 at 64-bit precision) and give the caller's back on return,
 * so the reports do not depend on what the calling thread has set.
 */
#ifndef VELK_VELK_ANALYSIS_H
#define VELK_VELK_ANALYSIS_H

#include <stdint.h>

#define VELK_ANALYSIS_OK 0
#define VELK_ANALYSIS_FAILED 1
#define VELK_ANALYSIS_INPUT_ERROR 2
#define VELK_ANALYSIS_BUFFER_TOO_SMALL 3

/* 32-bit Windows has two libraries: velk_analysis_32bit.dll with the C
 * convention, and velk_analysis_32bit_stdcall.dll with the same exports as
 * stdcall entries (for 32-bit VBA's Declare); a C caller of the latter
 * defines VELK_ANALYSIS_STDCALL before including this header and links with
 * velk_analysis_32bit_stdcall.lib. */
#if defined(_WIN32) && !defined(_WIN64) && defined(VELK_ANALYSIS_STDCALL)
#define VELK_ANALYSIS_CALL __stdcall
#elif defined(_WIN32) && !defined(_WIN64)
#define VELK_ANALYSIS_CALL __cdecl
#else
#define VELK_ANALYSIS_CALL
#endif

#if defined(VELK_ANALYSIS_BUILDING) && !defined(_WIN32)
#define VELK_ANALYSIS_API __attribute__((visibility("default")))
#else
#define VELK_ANALYSIS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The correction budget of the document `input` (`velk budget`). */
VELK_ANALYSIS_API int32_t VELK_ANALYSIS_CALL velk_analysis_budget(const char *input, char *output,
                                                                  int32_t output_size, int32_t *needed,
                                                                  char *message, int32_t message_size);

/* The reduction of the document `input` (`velk reduce`), with the Monte Carlo
 * check of `trials` trials (0: none; at most 10000000) from the generator's
 * `seed`, an integer 0 <= seed <= 2^53 given as a double so that every host
 * can pass it (`velk reduce --monte-carlo TRIALS --seed SEED`). */
VELK_ANALYSIS_API int32_t VELK_ANALYSIS_CALL velk_analysis_reduce(const char *input, int32_t trials,
                                                                  double seed, char *output,
                                                                  int32_t output_size, int32_t *needed,
                                                                  char *message, int32_t message_size);

/* Gas properties from the reference equations (`velk gas`, docs/gas.md).
 * `input`: {"gas": "argon", "temperature_K": [273.16, 300], "pressure_kPa":
 * [100, 100]}: a gas name as the budget's gas model takes it, T (K) and p
 * (kPa) as numbers or as arrays of one length (null: not a number);
 * optionally "dilute": "equation" (default) or "ab_initio" (helium and
 * argon: B and beta_a from an ab initio pair potential).  The output: {"gas": canonical name, "properties": {"density": {"unit":
 * "kg/m3", "source": citation, "values": [...], "u_rel": [...]}, ...}}, a
 * value null where no source gives it, u_rel the relative standard
 * uncertainty (k = 1) the source states.  A bad state is an input error
 * "state K: ..." (K from 0).  NULL or "" gives {"gases": [names served],
 * "properties": [[field, unit, meaning], ...]}, the fields in the order the
 * output lists them. */
VELK_ANALYSIS_API int32_t VELK_ANALYSIS_CALL velk_analysis_gas(const char *input, char *output,
                                                               int32_t output_size, int32_t *needed,
                                                               char *message, int32_t message_size);

/* The text of a built-in example input: `which` is "budget", "reduce",
 * "budget-reference", "budget-ducts", "reduce-ducts" (JSON documents for the
 * calls above) or "fit" (a sweep as CSV for `velk fit`); NULL or "" is
 * "budget".  Another name is an input
 * error. */
VELK_ANALYSIS_API int32_t VELK_ANALYSIS_CALL velk_analysis_example(const char *which, char *output,
                                                                   int32_t output_size, int32_t *needed,
                                                                   char *message, int32_t message_size);

/* One value of the JSON document `document` (a report of the calls above) by
 * its dotted path: members by name, array elements by their index from 0,
 * e.g. "result.temperature_K" or "microwave_modes.0.radius_mm"; NULL or ""
 * is the whole document.  output receives the value as JSON text (a string's
 * text without its quotes), as above; *number (when not NULL) is the value
 * when it is a number, NaN otherwise (set whenever the path leads to a
 * value, also when output is too small).  A path that leads nowhere is
 * VELK_ANALYSIS_INPUT_ERROR, the message naming the part that is missing. */
VELK_ANALYSIS_API int32_t VELK_ANALYSIS_CALL velk_analysis_value(const char *document, const char *path,
                                                                 double *number, char *output,
                                                                 int32_t output_size, int32_t *needed,
                                                                 char *message, int32_t message_size);

/* The library's version, "MAJOR.MINOR.PATCH", into `output` as above;
 * returns VELK_ANALYSIS_OK or VELK_ANALYSIS_BUFFER_TOO_SMALL. */
VELK_ANALYSIS_API int32_t VELK_ANALYSIS_CALL velk_analysis_version(char *output, int32_t output_size,
                                                                   int32_t *needed);

#ifdef __cplusplus
}
#endif

#endif /* VELK_VELK_ANALYSIS_H */
