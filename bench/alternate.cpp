#include "alternate.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

extern char **environ;

namespace velk::bench {

double thread_cpu_ns() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

AmosServer::AmosServer(const char *command) {
    if (command == nullptr || *command == '\0') return;
    // A server that ends early must not end the benchmark with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int down[2], up[2];  // requests to the server, answers from it
    if (pipe2(down, O_CLOEXEC) != 0) return;
    if (pipe2(up, O_CLOEXEC) != 0) {
        close(down[0]);
        close(down[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, down[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, up[1], STDOUT_FILENO);
    char sh[] = "/bin/sh", c[] = "-c";
    std::string cmd(command);
    char *argv[] = {sh, c, cmd.data(), nullptr};
    const bool spawned = posix_spawn(&pid_, "/bin/sh", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(down[0]);
    close(up[1]);
    if (!spawned) {
        pid_ = -1;
        close(down[1]);
        close(up[0]);
        return;
    }
    to_ = fdopen(down[1], "w");
    if (to_ == nullptr) close(down[1]);
    from_ = fdopen(up[0], "r");
    if (from_ == nullptr) close(up[0]);
    std::string line;
    ready_ = to_ != nullptr && from_ != nullptr && read_line(line) && line == "ready";
}

AmosServer::~AmosServer() {
    if (to_ != nullptr) std::fclose(to_);  // the server ends at the end of its input
    if (from_ != nullptr) std::fclose(from_);
    if (pid_ > 0) {
        int status;
        waitpid(pid_, &status, 0);
    }
}

bool AmosServer::read_line(std::string &line) {
    char buf[128];
    if (std::fgets(buf, sizeof buf, from_) == nullptr) return false;
    line = buf;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
}

double AmosServer::pass(const char *what) {
    std::string line;
    if (!ready_ || std::fprintf(to_, "%s\n", what) < 0 || std::fflush(to_) != 0 ||
        !read_line(line))
        return NAN;
    char *end = nullptr;
    const double ns = std::strtod(line.c_str(), &end);
    return end != line.c_str() && *end == '\0' ? ns : NAN;
}

}  // namespace velk::bench
