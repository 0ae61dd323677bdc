// The tool's files, arguments and console, the same on Linux and Windows.
//
// Paths and arguments are UTF-8 strings throughout the tool.  On Windows the
// command line is taken as UTF-16 from the system (the char arguments of
// main are in the ANSI code page, which cannot hold every file name) and
// files are opened by their UTF-16 names, so names with spaces and any
// characters work; on Linux both are the bytes as given.
//
// Line endings: standard output and standard error stay in the C runtime's
// text mode, so on Windows every report, on the console, in a pipe or in a
// redirected file, ends its lines with CR LF as Windows programs do; files the
// tool writes itself (velk fit --into) have the LF lines of the JSON it reads.
// Input is read in binary; the JSON reader takes either ending.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace velk::tool {

// The program's arguments as UTF-8, argv[0] first.
std::vector<std::string> utf8_arguments(int argc, char **argv);

// A whole input file ("-": standard input) of at most `limit` bytes; throws
// analysis::InputError "cannot open: REASON", "cannot read: REASON" or
// "too large (more than N MiB)".
std::string read_input(const std::string &path, std::size_t limit);

// Writes text as the whole content of the file at path, keeping what its
// user owns: a new file is created; an existing one must be a regular file
// (a device, a directory or a pipe is refused, never replaced), a symbolic
// link is followed to the file it names, and the file keeps its mode, owner
// and links.  On Linux the text goes to a file beside it that is renamed
// over it, so that a failure leaves it as it was (where that would lose the
// owner or a hard link, it is written in place).  Throws
// analysis::InputError "PATH: ..." naming the reason.
void write_file(const std::string &path, const std::string &text);

// True when standard error is an interactive console or terminal (not a
// pipe, a file or the null device).
bool stderr_is_console();

// On a Windows console, UTF-8 output for the life of the program (the code
// page is restored at exit); nothing elsewhere.
void console_utf8();

}  // namespace velk::tool
