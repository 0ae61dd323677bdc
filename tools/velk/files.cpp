// The tool's files, arguments and console (files.hpp): POSIX calls on Linux,
// the UTF-16 calls of Win32 and the C runtime on Windows.
#include "files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "errors.hpp"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace velk::tool {

#ifdef _WIN32
namespace {

std::wstring wide(const std::string &s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string utf8(const wchar_t *w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.pop_back();  // the terminating NUL
    return s;
}

UINT console_code_page = 0;
void restore_code_page() { SetConsoleOutputCP(console_code_page); }

}  // namespace

std::vector<std::string> utf8_arguments(int argc, char **argv) {
    int n = 0;
    wchar_t **w = CommandLineToArgvW(GetCommandLineW(), &n);
    if (w == nullptr) return {argv, argv + argc};
    std::vector<std::string> args;
    for (int i = 0; i < n; ++i) args.push_back(utf8(w[i]));
    LocalFree(w);
    return args;
}

std::FILE *open_file(const std::string &path, const char *mode) {
    return _wfopen(wide(path).c_str(), wide(mode).c_str());
}

bool replace_file(const std::string &from, const std::string &to) {
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

void remove_file(const std::string &path) { _wremove(wide(path).c_str()); }

bool stderr_is_console() {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void console_utf8() {
    DWORD mode;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0 &&
        GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) == 0)
        return;
    console_code_page = GetConsoleOutputCP();
    if (console_code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8) != 0) std::atexit(restore_code_page);
}

#else

std::vector<std::string> utf8_arguments(int argc, char **argv) { return {argv, argv + argc}; }

std::FILE *open_file(const std::string &path, const char *mode) { return std::fopen(path.c_str(), mode); }

bool replace_file(const std::string &from, const std::string &to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void remove_file(const std::string &path) { std::remove(path.c_str()); }

bool stderr_is_console() { return isatty(STDERR_FILENO) != 0; }

void console_utf8() {}

#endif

std::string read_file(const std::string &path, std::size_t limit) {
    using analysis::InputError;
    std::FILE *f = path == "-" ? stdin : open_file(path, "rb");
    if (f == nullptr) throw InputError(std::string("cannot open: ") + std::strerror(errno));
    std::string text;
    char buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, got);
        if (text.size() > limit) {
            if (f != stdin) std::fclose(f);
            throw InputError("too large (more than " + std::to_string(limit >> 20) + " MiB)");
        }
    }
    const bool failed = std::ferror(f) != 0;
    const int error = errno;
    if (f != stdin) std::fclose(f);
    if (failed) throw InputError(std::string("cannot read: ") + std::strerror(error));
    return text;
}

}  // namespace velk::tool
