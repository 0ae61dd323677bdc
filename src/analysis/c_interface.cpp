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

// The length of the valid UTF-8 sequence at s[i], or 0 where the bytes are
// not one (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a code point beyond U+10FFFF).
std::size_t utf8_length(const std::string &s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    const std::size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
    const unsigned char d = byte(i + 1);
    if ((c == 0xe0 && d < 0xa0) || (c == 0xed && d > 0x9f) || (c == 0xf0 && d < 0x90) || (c == 0xf4 && d > 0x8f))
        return 0;
    return n;
}

// Copies text into buf (size bytes), NUL-terminated: a byte that is not
// part of valid UTF-8 (a file name or a path as the caller gave it) becomes
// '?', and the text is cut to fit before a whole character, never inside
// one, so that a host can show the message as UTF-8.
void put_message(const std::string &text, char *buf, int32_t size) {
    if (buf == nullptr || size <= 0) return;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = utf8_length(text, i);
        const std::size_t take = len == 0 ? 1 : len;
        if (n + take > room) break;
        if (len == 0)
            buf[n] = '?';
        else
            std::memcpy(buf + n, text.data() + i, len);
        n += take;
        i += take;
    }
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
        if (!(seed >= 0 && seed <= static_cast<double>(velk::analysis::limits::max_seed)) || std::floor(seed) != seed)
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
