/*
 * Keeps integers by name in one SQLite table, with changes gathered in memory until Save writes
 * them in a single transaction. Open claims a lock file, then TryOpen checks the database before
 * anything may write to it; damage leads to MoveAside and one more try, and other trouble to a
 * database in memory. Prepare then compiles the statements that the remaining methods share, each
 * use ending in a reset. Reads look at the pending changes first, then at the cleared flag, and
 * only then at the table. The lock is held until the database has been closed.
 */
#include "platform/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/log.h"

namespace zh {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;

// kDamaged lets Open move the file aside and start afresh; kUnusable leaves the file where it is
// and sends the game to memory.
enum class Verdict { kOk, kDamaged, kUnusable };

// db is set only when the verdict is kOk, and the receiver then owns the handle. Fail and Refuse
// close it before they return, so a failed attempt needs no cleanup.
struct Attempt {
  sqlite3* db = nullptr;
  Verdict verdict = Verdict::kOk;
  std::string reason;
};

using Rows = std::vector<std::vector<std::string>>;

// Only these mean the bytes themselves are bad; anything else (busy, I/O, permissions) is a
// problem of the moment and must never cost the player the file.
bool IsDamage(int rc) {
  // Extended codes keep the primary code in the low byte: 779 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return std::string(msg ? msg : "unknown error") + " (code " + std::to_string(rc) + ")";
}

// Runs SQL made of literals only; every column comes back as text.
int Query(sqlite3* db, const char* sql, Rows* rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  // A failed prepare leaves stmt null, so there is nothing to finalize on this path.
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (!rows) continue;
    auto& row = rows->emplace_back();
    for (int i = 0, n = sqlite3_column_count(stmt); i < n; ++i) {
      const auto* text = sqlite3_column_text(stmt, i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                       static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string FirstCell(const Rows& rows) { return rows.empty() || rows[0].empty() ? "" : rows[0][0]; }

std::string JoinFirstColumn(const Rows& rows, size_t limit) {
  std::string out;
  for (size_t i = 0; i < rows.size() && i < limit; ++i) {
    if (i) out += "; ";
    out += rows[i].empty() ? "" : rows[i][0];
  }
  if (rows.size() > limit) out += "; ...";
  for (char& ch : out)
    if (ch == '\n' || ch == '\r') ch = ' ';  // one log line per event
  return out;
}

// The message belongs to the connection, so it is copied into reason before the close.
Attempt Fail(sqlite3* db, int rc, const std::string& what) {
  Attempt a;
  a.verdict = IsDamage(rc) ? Verdict::kDamaged : Verdict::kUnusable;
  a.reason = what + ": " + Describe(db, rc);
  sqlite3_close(db);
  return a;
}

Attempt Refuse(sqlite3* db, Verdict verdict, std::string reason) {
  sqlite3_close(db);
  return Attempt{nullptr, verdict, std::move(reason)};
}

// Sets a pragma and checks that SQLite reports the value asked for.
bool SetPragma(sqlite3* db, const std::string& sql, const std::string& expected, Attempt* failure) {
  Rows rows;
  const int rc = Query(db, sql.c_str(), &rows);
  if (rc != SQLITE_OK) {
    *failure = Fail(db, rc, sql);
    return false;
  }
  if (FirstCell(rows) != expected) {
    *failure = Refuse(db, Verdict::kUnusable,
                      sql + " gave \"" + FirstCell(rows) + "\", wanted \"" + expected + "\"");
    return false;
  }
  return true;
}

// The table must be exactly what this code writes; a file shaped otherwise is not our save.
// Only reads: a file that turns out not to be ours must be moved aside byte for byte.
Attempt InspectShape(sqlite3* db, bool* missing) {
  Rows list;
  int rc =
      Query(db, "SELECT type, strict FROM pragma_table_list WHERE schema = 'main' AND name = 'kv'", &list);
  if (rc != SQLITE_OK) return Fail(db, rc, "reading the schema");
  *missing = list.empty();
  if (*missing) {
    Rows others;
    rc = Query(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'", &others);
    if (rc != SQLITE_OK) return Fail(db, rc, "reading the schema");
    // An empty schema is a new file and passes, with missing telling TryOpen to create the table.
    // A valid database with other tables is treated like damage, so it gets moved aside and not
    // written into.
    if (!others.empty())
      return Refuse(db, Verdict::kDamaged, "holds other data but no kv table: " + JoinFirstColumn(others, 5));
    return Attempt{db, Verdict::kOk, {}};
  }
  Rows columns;
  rc = Query(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') ORDER BY cid", &columns);
  if (rc != SQLITE_OK) return Fail(db, rc, "reading the kv table");
  // Each row is name, type, NOT NULL flag and place in the primary key, all as text because Query
  // returns text. Changing the CREATE TABLE in TryOpen without changing this list would make
  // existing saves count as damaged.
  const Rows wanted = {{"key", "TEXT", "1", "1"}, {"value", "INTEGER", "1", "0"}};
  if (list[0] != std::vector<std::string>{"table", "1"} || columns != wanted)
    return Refuse(db, Verdict::kDamaged, "the kv table has the wrong shape");
  return Attempt{db, Verdict::kOk, {}};
}

bool SetCheckpointOnClose(sqlite3* db, bool on, Attempt* failure) {
  // The SQLite option is worded the other way round: 1 means no checkpoint, so on is passed as 0.
  // The value read back into now must match.
  int now = -1;
  const int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, &now);
  // When the call succeeds but the value is wrong, rc would say OK; SQLITE_ERROR stands in for it
  // and makes the verdict kUnusable, not kDamaged.
  if (rc != SQLITE_OK || now != (on ? 0 : 1)) {
    *failure = Fail(db, rc == SQLITE_OK ? SQLITE_ERROR : rc, "setting checkpoint on close");
    return false;
  }
  return true;
}

// The order matters: checks that only inspect come first, then the settings that can change the
// file, then the table. Moving the journal mode or the table creation up would alter a file that
// may not be ours.
Attempt TryOpen(const std::string& name, bool memory) {
  Attempt failure;
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (memory) flags |= SQLITE_OPEN_MEMORY;
  int rc = sqlite3_open_v2(memory ? ":memory:" : name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "opening");
  sqlite3_extended_result_codes(db, 1);
  // Until the file is known to be ours, closing must not checkpoint or delete its WAL: a file that
  // turns out damaged is kept whole, sidecars included.
  if (!SetCheckpointOnClose(db, false, &failure)) return failure;
  // SQLite falls back to read-only when the file is write-protected and still reports a successful
  // open.
  if (sqlite3_db_readonly(db, "main") == 1)
    return Refuse(db, Verdict::kUnusable, "it can only be opened read-only");

  const std::string timeout = std::to_string(kBusyTimeoutMs);
  if (!SetPragma(db, "PRAGMA busy_timeout = " + timeout, timeout, &failure)) return failure;

  // The first read also replays a WAL left by a killed process; that is recovery, not damage.
  Rows check;
  rc = Query(db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return Fail(db, rc, "integrity check");
  // A sound database yields exactly one row, "ok"; otherwise the rows describe the problems, and
  // the first three go into the reason.
  if (check.size() != 1 || FirstCell(check) != "ok")
    return Refuse(db, Verdict::kDamaged, "integrity check: " + JoinFirstColumn(check, 3));
  bool missing = false;
  if (Attempt shape = InspectShape(db, &missing); shape.verdict != Verdict::kOk) return shape;

  // From here on the file is ours and may be written.
  if (!SetCheckpointOnClose(db, true, &failure)) return failure;
  // A database in memory reports its own fixed modes, exclusive here and memory for the journal
  // below, so the expected answers differ from those for a file.
  if (!SetPragma(db, "PRAGMA locking_mode = NORMAL", memory ? "exclusive" : "normal", &failure))
    return failure;
  if (!SetPragma(db, "PRAGMA journal_mode = WAL", memory ? "memory" : "wal", &failure)) return failure;
  rc = Query(db, "PRAGMA synchronous = FULL", nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "PRAGMA synchronous = FULL");
  if (!SetPragma(db, "PRAGMA synchronous", "2", &failure)) return failure;
  if (missing) {
    rc = Query(db,
               "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT",
               nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "creating the kv table");
  }
  return Attempt{db, Verdict::kOk, {}};
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Looks at the link itself, so a dangling symbolic link still counts as present and its name isn't
// reused.
bool Present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file and its SQLite sidecars so the whole set can still be opened for a look.
// A sidecar left behind would be taken for the fresh file's own (SQLite may even delete it), so
// on any failure everything moved so far goes back and the save is left alone.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  const std::string base = path + ".bad-" + Timestamp();
  std::string target = base;
  // The timestamp has a resolution of one second, so a second move within it needs another name:
  // base, then base-2, then base-3.
  for (int n = 2; Present(target) || Present(target + "-wal"); ++n) target = base + "-" + std::to_string(n);
  std::vector<std::string> moved;
  std::error_code ec;
  for (const std::string suffix : {"", "-wal", "-shm", "-journal"}) {
    // The main file has no such test: if it is absent, its rename must fail and stop the move.
    // Sidecars are optional.
    if (!suffix.empty() && !Present(path + suffix)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      *error = "rename " + path + suffix + ": " + ec.message();
      // The message was built above because this loop reuses ec. Errors while putting files back
      // are not reported.
      for (const auto& done : moved) fs::rename(target + done, path + done, ec);
      return false;
    }
    moved.push_back(suffix);
  }
  *aside = target;
  return true;
}

bool PrepareLocation(const std::string& path, std::string* reason) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has an empty parent and needs no directory.
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) {
      *reason = "cannot create directory " + parent.string() + ": " + ec.message();
      return false;
    }
  }
  // A path where nothing exists yet passes, since SQLite will create the file. A directory or
  // device is refused here and so is never moved aside.
  const auto status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    *reason = "it is not a regular file";
    return false;
  }
  return true;
}

// kTaken means another holder has the lock, kNoLock that locking itself failed. Both end in
// memory, but only kTaken is reported through InUseElsewhere.
enum class Claim { kOwned, kTaken, kNoLock };

// The owner's claim is an exclusive lock on a file beside the save (not the save
// itself, which is moved aside when damaged). The file stays: removing it would
// let two processes lock two different files of the same name.
Claim ClaimOwnership(const std::string& path, int* fd, std::string* reason) {
  *fd = -1;
#if defined(__EMSCRIPTEN__)
  (void)path;
  (void)reason;
  return Claim::kOwned;  // a page has no second process on its files
#else
  const std::string lock = path + ".lock";
  // A child process that inherited the descriptor would keep the lock alive after this one exits;
  // O_CLOEXEC closes it on exec.
  const int f = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (f < 0) {
    *reason = "cannot open " + lock + ": " + std::strerror(errno);
    return Claim::kNoLock;
  }
  // LOCK_NB makes a taken lock fail at once instead of blocking the start of the game. The lock
  // belongs to this open, so a second Open of the same path within one process is refused too.
  if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno, so it is saved first.
    const int err = errno;
    ::close(f);
    if (err == EWOULDBLOCK) return Claim::kTaken;
    *reason = "cannot lock " + lock + ": " + std::strerror(err);
    return Claim::kNoLock;
  }
  *fd = f;
  return Claim::kOwned;
#endif
}

}  // namespace

void Store::StmtDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

Store::Store(sqlite3* db, std::string path, bool persistent, int lockFd)
    : db_(db), path_(std::move(path)), persistent_(persistent), lockFd_(lockFd) {}

std::unique_ptr<Store> Store::Open(const std::string& path) {
  const bool memory = path.empty() || path == ":memory:";
  std::string reason;
  Attempt attempt;
  int lockFd = -1;
  bool taken = false;
  if (memory) {
    // Not a failure: the verdict only steers a request for memory past the file branch, and no
    // line is logged for it.
    attempt.verdict = Verdict::kUnusable;
  } else if (!PrepareLocation(path, &reason)) {
    attempt = Attempt{nullptr, Verdict::kUnusable, reason};
  } else if (Claim claim = ClaimOwnership(path, &lockFd, &reason); claim != Claim::kOwned) {
    taken = claim == Claim::kTaken;
    attempt = Attempt{nullptr, Verdict::kUnusable, taken ? "another copy of the game is using it" : reason};
  } else {
    attempt = TryOpen(path, false);
    if (attempt.verdict == Verdict::kDamaged) {
      std::string aside, error;
      if (MoveAside(path, &aside, &error)) {
        Log::Write("store: " + path + " is not a readable save (" + attempt.reason + "); moved aside to " +
                   aside);
        // The lock is on a separate file, so it stays held while the save is moved and recreated.
        // There is only this one retry.
        attempt = TryOpen(path, false);
        if (attempt.verdict == Verdict::kDamaged) attempt.verdict = Verdict::kUnusable;
      } else {
        attempt.verdict = Verdict::kUnusable;
        attempt.reason += "; could not move it aside: " + error;
      }
    }
  }
  if (attempt.verdict == Verdict::kOk) {
    // The exchange hands the descriptor to the store and leaves -1 behind, so the close below
    // can't close it a second time. If Prepare fails, the store's destructor closes both the
    // database and the lock.
    std::unique_ptr<Store> store(new Store(attempt.db, path, true, std::exchange(lockFd, -1)));
    if (store->Prepare()) return store;
    attempt.reason = "could not prepare its statements";
  }
  if (lockFd >= 0) ::close(lockFd);

  if (!memory)
    Log::Write("store: cannot use " + path + " (" + attempt.reason + "); the game goes on without saving");
  Attempt mem = TryOpen(":memory:", true);
  if (mem.verdict != Verdict::kOk) {
    Log::Write("store: no in-memory store either (" + mem.reason + ")");
    return nullptr;
  }
  // The path is kept although nothing is written there, so that log lines can name the save this
  // store stands in for.
  std::unique_ptr<Store> store(new Store(mem.db, path, false));
  store->inUseElsewhere_ = taken;
  return store->Prepare() ? std::move(store) : nullptr;
}

// Stops at the first statement that fails to compile; those already made are freed with the store.
// The caller must drop the store on false, as the other methods use these statements without a
// null check.
bool Store::Prepare() {
  struct Item {
    Stmt* stmt;
    const char* sql;
  };
  const Item items[] = {
      {&get_, "SELECT value FROM kv WHERE key = ?1"},
      {&all_, "SELECT key, value FROM kv ORDER BY key"},
      {&upsert_,
       "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM kv"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& item : items) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
      LogError(item.sql);
      return false;
    }
    item.stmt->reset(s);
  }
  return true;
}

Store::~Store() {
  // Needs the statements and the connection, so it comes first. After a failed Prepare nothing is
  // pending, and Save returns before touching a null statement.
  Save();
  // sqlite3_close refuses while statements exist, and the members would only be destroyed after
  // this body, so they are finalized by hand.
  for (Stmt* s : {&get_, &all_, &upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) s->reset();
  if (db_ && sqlite3_close(db_) != SQLITE_OK) LogError("closing");
  // Released last, so another process can't claim the save before this connection is closed.
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string Store::Name() const {
  if (path_.empty() || path_ == ":memory:") return ":memory:";
  return persistent_ ? path_ : path_ + " (in memory)";
}

void Store::LogError(const char* what) const {
  Log::Write("store: " + Name() + ": " + what + ": " + Describe(db_, sqlite3_extended_errcode(db_)));
}

namespace {

// Leaves a shared statement clean for its next use whatever path the caller takes.
struct ResetOnExit {
  // A SELECT that is left unreset keeps its read transaction open, and old bindings would still
  // point at the caller's key.
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

bool BindKey(sqlite3_stmt* stmt, const std::string& key) {
  // SQLITE_STATIC makes no copy, so key must stay alive and unchanged until the statement is
  // reset. Callers keep it for the whole step, and ResetOnExit then clears the binding.
  return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const auto* text = sqlite3_column_text(stmt, col);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(stmt, col)))
              : std::string();
}

}  // namespace

bool Store::Run(sqlite3_stmt* stmt, const char* what) const {
  ResetOnExit reset{stmt};
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  if (rc == SQLITE_DONE) return true;
  LogError(what);
  return false;
}

int Store::ToInt(const std::string& key, std::int64_t stored) const {
  // The column holds 64 bits: a stored 3000000000 reads as 2147483647. Only the result is clamped;
  // the row keeps its value.
  if (stored >= INT_MIN && stored <= INT_MAX) return static_cast<int>(stored);
  const int clamped = stored < INT_MIN ? INT_MIN : INT_MAX;
  Log::Once("store-range\n" + path_ + "\n" + key, "store: " + Name() + ": value of \"" + key + "\" (" +
                                                      std::to_string(stored) + ") is out of range; read as " +
                                                      std::to_string(clamped));
  return clamped;
}

// An absent key and a failed read both give nullopt, so callers fall back to their default in
// either case; only the failure is logged.
std::optional<int> Store::Lookup(const std::string& key) const {
  sqlite3_stmt* stmt = get_.get();
  ResetOnExit reset{stmt};
  if (!BindKey(stmt, key)) {
    LogError("binding a key");
    return std::nullopt;
  }
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return ToInt(key, sqlite3_column_int64(stmt, 0));
  if (rc != SQLITE_DONE) LogError("reading a key");
  return std::nullopt;
}

int Store::GetInt(const std::string& key, int defaultValue) const {
  // Pending entries come before the cleared flag because they were written after it: following
  // DeleteAll and SetInt("a", 5), "a" reads 5 and other keys give the default without a query.
  if (auto it = pending_.find(key); it != pending_.end()) return it->second.value_or(defaultValue);
  if (clearPending_) return defaultValue;
  return Lookup(key).value_or(defaultValue);
}

bool Store::HasKey(const std::string& key) const {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second.has_value();
  return !clearPending_ && Lookup(key).has_value();
}

void Store::SetInt(const std::string& key, int value) {
  if (watcher) watcher(key, value);
  pending_[key] = value;
}

void Store::DeleteKey(const std::string& key) {
  if (watcher) watcher(key, std::nullopt);
  // A marker is stored because erasing the entry would let the old row in the table show through
  // again.
  pending_[key] = std::nullopt;
}

void Store::DeleteAll() {
  // Earlier writes are dropped since the clearing covers them; later ones collect on top and
  // survive it.
  pending_.clear();
  clearPending_ = true;
}

void Store::Save() {
  if (!HasUnsavedChanges()) return;
  // BEGIN IMMEDIATE takes the write lock at once, so a busy database fails here, before any row
  // has changed.
  bool ok = Run(begin_.get(), "starting a save");
  // Clearing must run before the loop, or it would wipe the rows the loop has just written.
  ok = ok && (!clearPending_ || Run(deleteAll_.get(), "clearing"));
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    sqlite3_stmt* stmt = it->second ? upsert_.get() : delete_.get();
    // The delete statement has only the key parameter, so a value is bound only when there is one.
    if (!BindKey(stmt, it->first) || (it->second && sqlite3_bind_int(stmt, 2, *it->second) != SQLITE_OK)) {
      ResetOnExit reset{stmt};
      LogError("binding");
      ok = false;
      break;
    }
    ok = Run(stmt, it->second ? "writing a key" : "deleting a key");
  }
  if (ok) ok = Run(commit_.get(), "committing");
  if (!ok) {
    // COMMIT can fail yet leave the transaction open (busy); never leave it half-done.
    if (!sqlite3_get_autocommit(db_)) Run(rollback_.get(), "rolling back");
    // The flag adds one to the count: DeleteAll followed by two writes is reported as 3.
    Log::Write("store: " + Name() + ": save failed; " + std::to_string(pending_.size() + clearPending_) +
               " changes kept for the next save");
    return;
  }
  // Reached only after the commit succeeded; clearing any earlier would lose the changes on a
  // failure.
  pending_.clear();
  clearPending_ = false;
  saveCount_++;
}

std::vector<std::pair<std::string, int>> Store::All() const {
  std::map<std::string, int> merged;
  if (!clearPending_) {
    sqlite3_stmt* stmt = all_.get();
    ResetOnExit reset{stmt};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string key = ColumnText(stmt, 0);
      const int value = ToInt(key, sqlite3_column_int64(stmt, 1));
      merged.emplace(std::move(key), value);
    }
    if (rc != SQLITE_DONE) LogError("listing keys");
  }
  // Lays pending changes over the rows: stored a=1 and b=2, with b deleted and c set to 3, gives
  // a=1 and c=3.
  for (const auto& [key, value] : pending_) {
    if (value)
      merged[key] = *value;
    else
      merged.erase(key);
  }
  return {merged.begin(), merged.end()};
}

}  // namespace zh
