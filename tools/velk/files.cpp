// The tool's files, arguments and console (files.hpp): POSIX calls on Linux,
// the UTF-16 calls of Win32 and the C runtime on Windows.
#include "files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "errors.hpp"
#include "file_io.hpp"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace velk::tool {

#ifdef _WIN32
using analysis::wide;
#endif

#ifdef _WIN32
namespace {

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

bool replace_file(const std::string &from, const std::string &to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void remove_file(const std::string &path) { std::remove(path.c_str()); }

bool stderr_is_console() { return isatty(STDERR_FILENO) != 0; }

void console_utf8() {}

#endif

std::string read_input(const std::string &path, std::size_t limit) {
    return path == "-" ? analysis::read_stream(stdin, limit) : analysis::read_file(path, limit);
}

}  // namespace velk::tool
