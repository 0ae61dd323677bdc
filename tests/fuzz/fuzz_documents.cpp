// The analysis layer's C interface over any bytes, as a host calls it: the
// first byte chooses the entry (budget, reduction without trials, gas
// states, a value by its path), the rest is the document (for a value, its
// first line is the path).  Properties: no crash, leak or sanitizer report;
// the status is done, an input error or a buffer too small (never a failure,
// which would mean an exception the layer did not expect); the message is
// NUL-terminated within its buffer and valid UTF-8; an error leaves the
// output empty.
#include <cstdint>
#include <cstring>
#include <string>

#include "input.hpp"
#include "velk/velk_analysis.h"

using velk::fuzz::fail;

namespace {

bool valid_utf8(const char *s) {
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    while (*p) {
        const int n = *p < 0x80 ? 1 : (*p & 0xe0) == 0xc0 ? 2 : (*p & 0xf0) == 0xe0 ? 3 : (*p & 0xf8) == 0xf0 ? 4 : 0;
        if (n == 0) return false;
        for (int k = 1; k < n; ++k)
            if ((p[k] & 0xc0) != 0x80) return false;
        p += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const int entry = data[0] % 4;
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (text.find('\0') != std::string::npos) return 0;  // a C string ends at its first NUL
    static char out[1 << 20];
    char message[97];  // short: messages are cut, never inside a character
    std::memset(message, 'x', sizeof message);
    int32_t needed = -1, status = 0;
    switch (entry) {
        case 0: status = velk_analysis_budget(text.c_str(), out, sizeof out, &needed, message, sizeof message); break;
        case 1:
            status = velk_analysis_reduce(text.c_str(), 0, 1, out, sizeof out, &needed, message, sizeof message);
            break;
        case 2: status = velk_analysis_gas(text.c_str(), out, sizeof out, &needed, message, sizeof message); break;
        default: {
            const std::size_t line = text.find('\n');
            const std::string path = text.substr(0, line);
            const std::string doc = line == std::string::npos ? std::string() : text.substr(line + 1);
            double x = 0;
            status = velk_analysis_value(doc.c_str(), path.c_str(), &x, out, sizeof out, &needed, message,
                                         sizeof message);
        }
    }
    if (status != VELK_ANALYSIS_OK && status != VELK_ANALYSIS_INPUT_ERROR && status != VELK_ANALYSIS_BUFFER_TOO_SMALL)
        fail("a status other than done, input error or buffer too small");
    if (std::memchr(message, '\0', sizeof message) == nullptr) fail("a message without its NUL");
    if (!valid_utf8(message)) fail("a message that is not UTF-8");
    if (status == VELK_ANALYSIS_INPUT_ERROR && (out[0] != '\0' || message[0] == '\0'))
        fail("an input error with output or without a message");
    return 0;
}
