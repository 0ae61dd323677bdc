// The tool's files, arguments and console (files.hpp): POSIX calls on Linux,
// the UTF-16 calls of Win32 and the C runtime on Windows.
#include "files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "errors.hpp"
#include "file_io.hpp"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

void write_all(const std::string &path, const std::string &text, const wchar_t *mode) {
    std::FILE *o = _wfopen(wide(path).c_str(), mode);
    if (o == nullptr) throw analysis::InputError(path + ": cannot write: " + std::strerror(errno));
    const bool written = std::fwrite(text.data(), 1, text.size(), o) == text.size();
    if (std::fclose(o) != 0 || !written) throw analysis::InputError(path + ": cannot write: " + std::strerror(errno));
}

}  // namespace

void write_file(const std::string &path, const std::string &text) {
    const std::wstring name = wide(path);
    if (name.empty()) throw analysis::InputError(path + ": not a file name");
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {  // a new file
        write_all(path, text, L"wb");
        return;
    }
    // An existing file: only a regular file on a disk, written in place, so
    // that its attributes, its security and a link to it stay as they are.
    HANDLE h = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool disk = h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_DISK;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !disk)
        throw analysis::InputError(path + ": not a regular file; velk writes only regular files");
    write_all(path, text, L"wb");
}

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

namespace {

using analysis::InputError;

[[noreturn]] void cannot(const std::string &path, const char *what, int error) {
    throw InputError(path + ": cannot " + what + ": " + std::strerror(error));
}

// Writes the whole text to the open descriptor fd and closes it.
void write_fd(int fd, const std::string &path, const std::string &text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            cannot(path, "write", error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) cannot(path, "write", errno);
}

}  // namespace

void write_file(const std::string &path, const std::string &text) {
    // A symbolic link is followed: the file it names is the one written.
    struct stat st;
    std::string target = path;
    bool exists = false;
    if (::lstat(path.c_str(), &st) == 0) {
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
        if (real == nullptr && errno == ENOENT)
            throw InputError(path + ": a symbolic link to a file that does not exist; velk creates no file "
                                    "through a link");
        if (real == nullptr) cannot(path, "follow its link", errno);
        target = real.get();
        if (::stat(target.c_str(), &st) != 0) cannot(path, "read its state", errno);
        if (!S_ISREG(st.st_mode))
            throw InputError(path + ": not a regular file (a device, a directory, a pipe or a socket); "
                                    "velk writes only regular files");
        exists = true;
    } else if (errno != ENOENT) {
        cannot(path, "read its state", errno);
    }
    if (!exists) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) cannot(path, "create", errno);
        write_fd(fd, path, text);
        return;
    }
    // Beside the file first and renamed over it, with the file's mode and
    // owner, so that a failure leaves it as it was.  A file with further hard
    // links, or whose owner this process cannot give, is written in place.
    const std::string tmp = target + ".velk.tmp";
    const int fd = st.st_nlink > 1 ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 && ::fchmod(fd, st.st_mode & 07777) == 0 &&
        (::fchown(fd, st.st_uid, st.st_gid) == 0 || (st.st_uid == ::geteuid() && st.st_gid == ::getegid()))) {
        try {
            write_fd(fd, tmp, text);
        } catch (...) {
            ::unlink(tmp.c_str());
            throw;
        }
        if (::rename(tmp.c_str(), target.c_str()) != 0) {
            const int error = errno;
            ::unlink(tmp.c_str());
            cannot(path, "replace", error);
        }
        return;
    }
    if (fd >= 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
    }
    const int in_place = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (in_place < 0) cannot(path, "write", errno);
    write_fd(in_place, path, text);
}

bool stderr_is_console() { return isatty(STDERR_FILENO) != 0; }

void console_utf8() {}

#endif

std::string read_input(const std::string &path, std::size_t limit) {
    return path == "-" ? analysis::read_stream(stdin, limit) : analysis::read_file(path, limit);
}

}  // namespace velk::tool
