// The C interface of the analysis layer (include/velk/velk_analysis.h): the
// budget, reduction, gas and value jobs (jobs.hpp) and the built-in examples
// behind plain C calls.
//
// Each call runs the job on its own copies and locals, so calls share nothing;
// every exception stops at this boundary and becomes a status and a message.
// Buffers are written within the sizes given, always NUL-terminated when
// their size is positive.
//
// The job runs in a fixed floating-point state, whatever the calling thread
// has set (job_fp_state.hpp): a host thread with another rounding direction,
// x87 precision (a thread that Windows started, 53 bits, beside the runtime's
// main thread, 64 bits) or unmasked exceptions would otherwise get other
// numbers or a trap.
#include "velk/velk_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "document.hpp"
#include "errors.hpp"
#include "job_fp_state.hpp"
#include "jobs.hpp"
#include "limits.hpp"
#include "velk/velk.h"

namespace {

using velk::analysis::InputError;
using velk::analysis::ReportFormat;

using velk::analysis::JobFpState;
constexpr int32_t max_trials = velk::analysis::limits::trials;

// Copies text into buf (size bytes) cut to fit, NUL-terminated.
void put_message(const std::string &text, char *buf, int32_t size) {
    if (buf == nullptr || size <= 0) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

// The whole of text into buf with its NUL, or "" and BUFFER_TOO_SMALL.
int32_t put_output(const std::string &text, char *out, int32_t size, int32_t *needed) {
    const std::size_t n = text.size() + 1;
    if (n > static_cast<std::size_t>(INT32_MAX)) {
        if (needed != nullptr) *needed = 0;
        return VELK_ANALYSIS_FAILED;
    }
    if (needed != nullptr) *needed = static_cast<int32_t>(n);
    if (out == nullptr || size < 0 || static_cast<std::size_t>(size) < n) {
        if (out != nullptr && size > 0) out[0] = '\0';
        return VELK_ANALYSIS_BUFFER_TOO_SMALL;
    }
    std::memcpy(out, text.c_str(), n);
    return VELK_ANALYSIS_OK;
}

// Runs job() and reports its text or its error.
template <class Job>
int32_t run(Job job, char *out, int32_t size, int32_t *needed, char *message, int32_t message_size) {
    if (needed != nullptr) *needed = 0;
    if (out != nullptr && size > 0) out[0] = '\0';
    put_message("", message, message_size);
    const JobFpState fp;
    try {
        int32_t bytes = 0;
        const int32_t status = put_output(job(), out, size, &bytes);
        if (needed != nullptr) *needed = bytes;
        if (status == VELK_ANALYSIS_BUFFER_TOO_SMALL)
            put_message("the report needs " + std::to_string(bytes) + " bytes, the buffer holds " +
                            std::to_string(size),
                        message, message_size);
        else if (status == VELK_ANALYSIS_FAILED)
            put_message("the report is larger than 2 GiB", message, message_size);
        return status;
    } catch (const InputError &e) {
        put_message(e.what(), message, message_size);
        return VELK_ANALYSIS_INPUT_ERROR;
    } catch (const std::bad_alloc &) {
        put_message("out of memory", message, message_size);
    } catch (const std::exception &e) {
        put_message(std::string("failed: ") + e.what(), message, message_size);
    } catch (...) {
        put_message("failed", message, message_size);
    }
    return VELK_ANALYSIS_FAILED;
}

std::string document(const char *input, const std::string &example) {
    return input == nullptr || *input == '\0' ? example : std::string(input);
}

}  // namespace

extern "C" {

int32_t VELK_ANALYSIS_CALL velk_analysis_budget(const char *input, char *output, int32_t output_size,
                                                int32_t *needed, char *message, int32_t message_size) {
    return run([&] {
        return velk::analysis::budget_job(document(input, velk::analysis::budget_example_text()),
                                          ReportFormat::json);
    }, output, output_size, needed, message, message_size);
}

int32_t VELK_ANALYSIS_CALL velk_analysis_reduce(const char *input, int32_t trials, double seed, char *output,
                                                int32_t output_size, int32_t *needed, char *message,
                                                int32_t message_size) {
    return run([&] {
        if (trials < 0 || trials > max_trials)
            throw InputError("trials " + std::to_string(trials) + " is not in 0 to " +
                             std::to_string(max_trials));
        if (!(seed >= 0 && seed <= 9007199254740992.0) || std::floor(seed) != seed)
            throw InputError("seed must be an integer from 0 to 2^53");
        return velk::analysis::reduce_job(document(input, velk::analysis::reduce_example_text()),
                                          ReportFormat::json, static_cast<std::size_t>(trials),
                                          static_cast<std::uint64_t>(seed));
    }, output, output_size, needed, message, message_size);
}

int32_t VELK_ANALYSIS_CALL velk_analysis_gas(const char *input, char *output, int32_t output_size,
                                             int32_t *needed, char *message, int32_t message_size) {
    return run([&] { return velk::analysis::gas_job(input == nullptr ? std::string() : std::string(input)); },
               output, output_size, needed, message, message_size);
}

int32_t VELK_ANALYSIS_CALL velk_analysis_example(const char *which, char *output, int32_t output_size,
                                                 int32_t *needed, char *message, int32_t message_size) {
    return run([&]() -> std::string {
        const std::string name = which == nullptr || *which == '\0' ? "budget" : which;
        return velk::analysis::example_text(name);
    }, output, output_size, needed, message, message_size);
}

int32_t VELK_ANALYSIS_CALL velk_analysis_value(const char *document, const char *path, double *number,
                                               char *output, int32_t output_size, int32_t *needed,
                                               char *message, int32_t message_size) {
    double value = std::nan("");
    const int32_t status = run([&] {
        if (document == nullptr) throw InputError("no document");
        return velk::analysis::value_job(document, path == nullptr ? "" : path, &value);
    }, output, output_size, needed, message, message_size);
    if (number != nullptr) *number = value;
    return status;
}

int32_t VELK_ANALYSIS_CALL velk_analysis_version(char *output, int32_t output_size, int32_t *needed) {
    if (needed != nullptr) *needed = 0;
    return put_output(VELK_VERSION_STRING, output, output_size, needed);
}

}  // extern "C"
