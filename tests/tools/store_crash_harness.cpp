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

#include "crash_kill.h"
#include "platform/log.h"
#include "platform/store.h"

namespace {

namespace fs = std::filesystem;
using zh::crash::Clock;

// Must match the writer.
constexpr int kGroupSize = 10;

using zh::crash::Options;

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

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  bool ownDir = false;
  std::string path;
  if (!zh::crash::Prepare(argc, argv, "store_crash_writer", &opt, &ownDir, &path)) return 2;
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
  long savesBefore = 0;  // runs with saves before the latest 25 kills
  long stretchedAt = 0, savesAtStretch = 0;
  double delaySum = 0;

  while (kills < opt.kills && Clock::now() < timeUp && failures < 10) {
    int fd = -1;
    const long long start = stored;
    const pid_t pid = zh::crash::StartWriter(opt.writer, {path, std::to_string(start)}, &fd);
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
    const int status = zh::crash::KillAfter(pid, fd, std::chrono::microseconds(delayUs), &text);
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
    // A busy machine starts the writer later than the delays reach: stretch them, or every kill
    // lands before the first save and the run tests nothing.
    if (kills % 25 == 0) {
      if (runsWithSaves - savesBefore < 8 && opt.maxDelayMs < 640) {
        opt.maxDelayMs *= 2;
        stretchedAt = kills, savesAtStretch = runsWithSaves;
        std::printf("  ... only %ld of the last 25 runs saved: kills now up to %d ms after the start\n",
                    runsWithSaves - savesBefore, opt.maxDelayMs);
      }
      savesBefore = runsWithSaves;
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
  // Judged on the runs since the delays were last stretched, when there are enough of them.
  const bool sinceStretch = kills - stretchedAt >= 25;
  const long judgedKills = sinceStretch ? kills - stretchedAt : kills;
  const long judgedSaves = sinceStretch ? runsWithSaves - savesAtStretch : runsWithSaves;
  if (judgedSaves * 4 < judgedKills) {
    std::printf("result: FAILED (only %ld of %ld runs saved a generation: too little was tested)\n",
                judgedSaves, judgedKills);
    return 1;
  }
  std::error_code ec;
  if (ownDir) fs::remove_all(opt.dir, ec);
  if (!finished) {
    std::printf("result: stopped by the %g s time limit before all kills were done\n", opt.maxSeconds);
    return 2;
  }
  std::printf("result: ok\n");
  return 0;
}
