// Files named by UTF-8 paths, the same on Linux and Windows: the one reader
// of whole files that the tool and the analysis share.
//
// On Windows a path is opened by its UTF-16 name (the C runtime's narrow
// fopen takes the ANSI code page, which cannot spell every file name), so
// names with spaces and any characters open; on Linux the path is the bytes
// as given.  Files are read in binary: the readers of JSON and of sweep
// tables take either line ending.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace velk::analysis {

// fopen of a UTF-8 path; null with errno set when it fails.
std::FILE *open_file(const std::string &path, const char *mode);

// The rest of an open stream, at most `limit` bytes; throws InputError
// "too large (more than N MiB)" or "cannot read: REASON".  The stream stays
// open.
std::string read_stream(std::FILE *f, std::size_t limit);

// The whole file at path, at most `limit` bytes; throws InputError
// "cannot open: REASON" or as read_stream does.
std::string read_file(const std::string &path, std::size_t limit);

#ifdef _WIN32
// The UTF-16 form of a UTF-8 string, for the system's wide calls.
std::wstring wide(const std::string &s);
#endif

}  // namespace velk::analysis
