// What the crash harnesses and their writers share: the harness's options, starting a writer with a
// pipe for what it says, reading that pipe until a moment or its end, and the writer's way of saying.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace zh::crash {

using Clock = std::chrono::steady_clock;

struct Options {
  long kills = 10000;
  unsigned seed = std::random_device{}();
  std::string writer;
  std::string dir;
  double maxSeconds = 1800;
  int maxDelayMs = 20;
};

// --kills N --seed S --writer PATH --dir DIR --max-seconds T --max-delay-ms D, over the defaults given.
inline bool ParseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h" || i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (arg == "--kills")
      o->kills = std::strtol(v, nullptr, 10);
    else if (arg == "--seed")
      o->seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
    else if (arg == "--writer")
      o->writer = v;
    else if (arg == "--dir")
      o->dir = v;
    else if (arg == "--max-seconds")
      o->maxSeconds = std::strtod(v, nullptr);
    else if (arg == "--max-delay-ms")
      o->maxDelayMs = std::atoi(v);
    else
      return false;
  }
  return o->kills > 0 && o->maxSeconds > 0 && o->maxDelayMs >= 0;
}

// The writer program built beside the running harness.
inline std::string WriterNextToMe(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? name : (self.parent_path() / name).string();
}

inline std::string ReadAll(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0)
      out.append(buf, static_cast<size_t>(n));
    else if (n < 0 && errno == EINTR)
      continue;
    else
      return out;
  }
}

// Reads what arrives until the deadline, so a fast writer never blocks on a full pipe.
inline void ReadUntil(int fd, Clock::time_point deadline, std::string* out) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::max<long long>(1, left / 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      if (ready < 0) return;
      continue;
    }
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return;  // writer gone early; the caller sees why
    out->append(buf, static_cast<size_t>(n));
  }
}

// Starts `writer args...` with its stdout on a pipe; -1 when it cannot.
inline pid_t StartWriter(const std::string& writer, const std::vector<std::string>& args, int* readFd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  std::vector<std::string> all{writer};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    execv(writer.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return -1;
  }
  *readFd = fds[0];
  return pid;
}

// The harness's start: the usage on bad arguments, the writer beside it unless one is named, a folder of
// its own unless one is given (ownDir tells which, so it is removed only if it was made here), and the
// path of the save in it. False (with the reason on stderr) when the run cannot start.
inline bool Prepare(int argc, char** argv, const std::string& writerName, Options* opt, bool* ownDir,
                    std::string* savePath) {
  if (!ParseArgs(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: %s [--kills N] [--seed S] [--writer PATH] [--dir DIR] [--max-seconds T] "
                 "[--max-delay-ms D]\n",
                 argv[0]);
    return false;
  }
  if (opt->writer.empty()) opt->writer = WriterNextToMe(writerName);
  if (access(opt->writer.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "%s: writer %s is not executable\n", argv[0], opt->writer.c_str());
    return false;
  }
  *ownDir = opt->dir.empty();
  if (*ownDir) {
    std::string tmpl = (std::filesystem::temp_directory_path() / ("zh_" + writerName + "_XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      return false;
    }
    opt->dir = tmpl;
  }
  std::error_code ec;
  std::filesystem::create_directories(opt->dir, ec);
  *savePath = (std::filesystem::path(opt->dir) / "save.db").string();
  return true;
}

// Lets the writer run for delay, kills it with SIGKILL and collects all it said; returns its wait status.
inline int KillAfter(pid_t pid, int fd, std::chrono::microseconds delay, std::string* said) {
  ReadUntil(fd, Clock::now() + delay, said);
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  *said += ReadAll(fd);
  close(fd);
  return status;
}

// A writer's line to its harness; a harness that is gone ends the writer.
inline void Tell(const std::string& line) {
  const std::string out = line + "\n";
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) std::_Exit(5);
    done += static_cast<size_t>(n);
  }
}

}  // namespace zh::crash
