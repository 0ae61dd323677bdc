// Files named by UTF-8 paths (file_io.hpp).
#include "file_io.hpp"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
#endif

#include "errors.hpp"

namespace velk::analysis {

#ifdef _WIN32
std::wstring wide(const std::string &s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::FILE *open_file(const std::string &path, const char *mode) {
    const std::wstring name = wide(path);
    if (name.empty()) {  // empty, or not UTF-8
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(name.c_str(), wide(mode).c_str());
}
#else
std::FILE *open_file(const std::string &path, const char *mode) { return std::fopen(path.c_str(), mode); }
#endif

std::string read_stream(std::FILE *f, std::size_t limit) {
    std::string text;
    char buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, got);
        if (text.size() > limit) throw InputError("too large (more than " + std::to_string(limit >> 20) + " MiB)");
    }
    if (std::ferror(f) != 0) throw InputError(std::string("cannot read: ") + std::strerror(errno));
    return text;
}

std::string read_file(const std::string &path, std::size_t limit) {
    std::FILE *f = open_file(path, "rb");
    if (f == nullptr) throw InputError(std::string("cannot open: ") + std::strerror(errno));
    try {
        std::string text = read_stream(f, limit);
        std::fclose(f);
        return text;
    } catch (...) {
        std::fclose(f);
        throw;
    }
}

}  // namespace velk::analysis
