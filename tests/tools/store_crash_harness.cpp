// Kills store_crash_writer with SIGKILL at random moments, over and over, and checks after each
// kill that the save opens, passes the integrity check and holds a whole, current generation.
//
//   store_crash_harness [--kills N] [--seed S] [--writer PATH] [--dir DIR] [--max-seconds T]
//                       [--max-delay-ms D]
// Exit status: 0 all kills done and every check held; 1 a check failed or fewer than a quarter of
// the runs saved a generation; 2 bad use, set-up failure
// or the time limit came first.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Must match the writer.
constexpr int kGroupSize = 10;

struct Options {
  long kills = 10000;
  unsigned seed = std::random_device{}();
  std::string writer;
  std::string dir;
  double maxSeconds = 1800;
  int maxDelayMs = 20;
};

bool ParseArgs(int argc, char** argv, Options* o) {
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

std::string WriterNextToMe() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "store_crash_writer" : (self.parent_path() / "store_crash_writer").string();
}

// What the writer said before it died.
struct Report {
  std::vector<long long> generations;
  std::string last;  // last line, "" if none
  std::string bad;   // first line that made no sense
};

Report ParseReport(const std::string& text) {
  Report r;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // a line cut short cannot happen with small writes, but never trust it
    if (line.rfind("gen ", 0) == 0) {
      r.generations.push_back(std::strtoll(line.c_str() + 4, nullptr, 10));
    } else if (line != "open" && line != "close" && r.bad.empty()) {
      r.bad = line;
    }
    r.last = line;
  }
  return r;
}

struct Check {
  std::optional<long long> generation;  // set when the group is whole
  std::vector<std::string> problems;
};

std::string RawIntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    result = std::string("open failed: ") + sqlite3_errmsg(db);
  } else {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
      result = std::string("prepare failed: ") + sqlite3_errmsg(db);
    } else {
      int rc;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!result.empty()) result += "; ";
        result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      }
      if (rc != SQLITE_DONE) result += std::string(" (step failed: ") + sqlite3_errmsg(db) + ")";
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

Check CheckStore(const std::string& path) {
  Check c;
  zh::Log::Clear();
  auto store = zh::Store::Open(path);
  if (!store || !store->Persistent()) {
    c.problems.push_back("did not open as a file store");
    return c;
  }
  for (const auto& line : zh::Log::Lines()) c.problems.push_back("open logged: " + line);
  // Checked while the store is open, so it sees the file as the kill left it, WAL replayed.
  if (const std::string ic = RawIntegrityCheck(path); ic != "ok")
    c.problems.push_back("integrity_check: " + ic);

  std::vector<std::optional<int>> values;
  for (int k = 0; k < kGroupSize; ++k) {
    const std::string key = "G" + std::to_string(k);
    values.push_back(store->HasKey(key) ? std::optional<int>(store->GetInt(key)) : std::nullopt);
  }
  if (std::all_of(values.begin(), values.end(), [&](const auto& v) { return v == values[0]; })) {
    c.generation = values[0].value_or(0);
  } else {
    std::string all;
    for (const auto& v : values) all += (v ? std::to_string(*v) : std::string("-")) + " ";
    c.problems.push_back("group is torn: " + all);
  }
  return c;
}

bool SetAside(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".bad-") != std::string::npos) return true;
  return false;
}

std::string ReadAll(int fd) {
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
void ReadUntil(int fd, Clock::time_point deadline, std::string* out) {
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

pid_t StartWriter(const std::string& writer, const std::string& path, long long start, int* readFd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  const std::string startArg = std::to_string(start);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    char* args[] = {const_cast<char*>(writer.c_str()), const_cast<char*>(path.c_str()),
                    const_cast<char*>(startArg.c_str()), nullptr};
    execv(writer.c_str(), args);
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

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!ParseArgs(argc, argv, &opt)) {
    std::fprintf(stderr,
                 "usage: %s [--kills N] [--seed S] [--writer PATH] [--dir DIR] [--max-seconds T] "
                 "[--max-delay-ms D]\n",
                 argv[0]);
    return 2;
  }
  if (opt.writer.empty()) opt.writer = WriterNextToMe();
  if (access(opt.writer.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "store_crash_harness: writer %s is not executable\n", opt.writer.c_str());
    return 2;
  }
  const bool ownDir = opt.dir.empty();
  if (ownDir) {
    char tmpl[] = "/tmp/zh_store_crash_XXXXXX";
    if (!mkdtemp(tmpl)) {
      std::perror("mkdtemp");
      return 2;
    }
    opt.dir = tmpl;
  }
  std::error_code ec;
  fs::create_directories(opt.dir, ec);
  const std::string path = (fs::path(opt.dir) / "save.db").string();
  std::printf("store crash harness: seed %u, writer %s, store %s\n", opt.seed, opt.writer.c_str(),
              path.c_str());
  std::fflush(stdout);

  std::mt19937 rng(opt.seed);
  const auto began = Clock::now();
  const auto timeUp = began + std::chrono::duration<double>(opt.maxSeconds);

  Check first = CheckStore(path);
  if (!first.problems.empty() || !first.generation) {
    std::fprintf(stderr, "store_crash_harness: the store is not sound before the first kill\n");
    return 1;
  }
  long long stored = *first.generation;
  const long long initial = stored;

  long kills = 0, failures = 0, runsWithSaves = 0, savedNotReported = 0;
  long beforeAnyLine = 0, duringStartUp = 0, duringClose = 0, duringReopen = 0, betweenSaves = 0;
  long long maxPerRun = 0;
  double delaySum = 0;

  while (kills < opt.kills && Clock::now() < timeUp && failures < 10) {
    int fd = -1;
    const long long start = stored;
    const pid_t pid = StartWriter(opt.writer, path, start, &fd);
    if (pid < 0) {
      std::perror("store_crash_harness: starting the writer");
      return 2;
    }
    // Some kills right away or within the first milliseconds, to hit exec and the first open.
    const unsigned pick = rng() % 10;
    const long delayUs = pick == 0 ? 0
                         : pick < 4
                             ? static_cast<long>(rng() % 2000)
                             : static_cast<long>(rng() % (static_cast<unsigned>(opt.maxDelayMs) * 1000 + 1));
    delaySum += delayUs / 1000.0;
    std::string text;
    ReadUntil(fd, Clock::now() + std::chrono::microseconds(delayUs), &text);
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    text += ReadAll(fd);
    close(fd);
    ++kills;

    const Report report = ParseReport(text);
    std::vector<std::string> problems;
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
      problems.push_back("writer ended by itself, wait status " + std::to_string(status));
    if (!report.bad.empty()) problems.push_back("writer said \"" + report.bad + "\"");
    for (size_t i = 0; i < report.generations.size(); ++i)
      if (report.generations[i] != start + 1 + static_cast<long long>(i)) {
        problems.push_back("reported generations out of order");
        break;
      }

    Check check = CheckStore(path);
    problems.insert(problems.end(), check.problems.begin(), check.problems.end());
    if (SetAside(opt.dir)) problems.push_back("the store was moved aside as damaged");
    const long long lastReported = report.generations.empty() ? start : report.generations.back();
    if (check.generation && *check.generation != lastReported && *check.generation != lastReported + 1)
      problems.push_back("stored generation " + std::to_string(*check.generation) + ", last reported " +
                         std::to_string(lastReported));

    if (report.last.empty()) ++beforeAnyLine;
    if (report.generations.empty())
      ++duringStartUp;
    else if (report.last == "close")
      ++duringClose;
    else if (report.last == "open")
      ++duringReopen;
    else
      ++betweenSaves;

    if (!problems.empty()) {
      ++failures;
      std::printf("FAILED at kill %ld (delay %ld us, started from %lld, last reported %lld):\n", kills,
                  delayUs, start, lastReported);
      for (const auto& p : problems) std::printf("  %s\n", p.c_str());
      std::fflush(stdout);
      if (!check.generation) break;  // nothing sound to go on from
    }
    if (check.generation) {
      if (*check.generation == lastReported + 1) ++savedNotReported;
      const long long saved = *check.generation - start;
      if (saved > 0) ++runsWithSaves;
      maxPerRun = std::max(maxPerRun, saved);
      stored = *check.generation;
    }
    if (kills % 1000 == 0) {
      std::printf("  ... %ld kills, generation %lld\n", kills, stored);
      std::fflush(stdout);
    }
  }

  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  const bool finished = kills >= opt.kills;
  std::printf("kills: %ld of %ld asked (seed %u)\n", kills, opt.kills, opt.seed);
  std::printf("  before the writer said anything: %ld; before its first save was reported: %ld\n",
              beforeAnyLine, duringStartUp);
  std::printf("  while closing for a reopen: %ld; while reopening: %ld; between saves: %ld\n", duringClose,
              duringReopen, betweenSaves);
  std::printf("runs that saved at least one generation: %ld\n", runsWithSaves);
  std::printf("generations per run: max %lld, mean %.2f; total %lld\n", maxPerRun,
              kills ? static_cast<double>(stored - initial) / kills : 0.0, stored - initial);
  std::printf("killed after a save but before reporting it: %ld\n", savedNotReported);
  std::printf("mean delay before the kill: %.2f ms\n", kills ? delaySum / kills : 0.0);
  std::printf("failures: %ld\n", failures);
  std::printf("time: %.1f s (%.1f ms per kill)\n", seconds, kills ? seconds * 1000 / kills : 0.0);
  if (failures) {
    std::printf("result: FAILED (store kept in %s)\n", opt.dir.c_str());
    return 1;
  }
  // Kills that all land before the first save test nothing: a writer that
  // cannot open, or a machine too slow for the delays, must not read as a pass.
  if (runsWithSaves * 4 < kills) {
    std::printf("result: FAILED (only %ld of %ld runs saved a generation: too little was tested)\n",
                runsWithSaves, kills);
    return 1;
  }
  if (ownDir) fs::remove_all(opt.dir, ec);
  if (!finished) {
    std::printf("result: stopped by the %g s time limit before all kills were done\n", opt.maxSeconds);
    return 2;
  }
  std::printf("result: ok\n");
  return 0;
}
