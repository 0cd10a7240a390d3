// Store: the game's persistent integer key-value store (progress, settings), kept in SQLite.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zh {

// Not thread-safe: one thread owns a Store.
class Store {
 public:
  // "" or ":memory:" keeps nothing on disk. A damaged save is moved aside (never deleted) and a
  // fresh one started in its place; a path that cannot be used at all falls back to memory so the
  // game goes on. Returns null only if not even an in-memory database can be had.
  static std::unique_ptr<Store> Open(const std::string& path);
  ~Store();  // flushes
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Reads see writes that are not saved yet.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Everything changed since the last Save becomes durable together, or (on an error, which is
  // logged) nothing does and the changes stay pending for the next Save.
  void Save();
  bool HasUnsavedChanges() const { return clearPending_ || !pending_.empty(); }
  // Saves that committed something so far (the web back end copies the file out after each).
  uint64_t SaveCount() const { return saveCount_; }
  // Sorted by key (bytewise).
  std::vector<std::pair<std::string, int>> All() const;

  // Hears every write before it lands (nullopt: the key is deleted), so a
  // checker can compare it with what the store held. Not called by DeleteAll.
  std::function<void(const std::string& key, std::optional<int> value)> watcher;

  const std::string& Path() const { return path_; }
  // False when nothing reaches the disk: memory was asked for, or the path was unusable.
  bool Persistent() const { return persistent_; }
  // One process owns a save at a time. Another one that holds this file makes
  // Open give a store in memory that writes nothing to it, and says so here:
  // two owners would each save balances read before the other's payments.
  bool InUseElsewhere() const { return inUseElsewhere_; }

 private:
  struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

  Store(sqlite3* db, std::string path, bool persistent, int lockFd = -1);
  bool Prepare();
  std::optional<int> Lookup(const std::string& key) const;
  bool Run(sqlite3_stmt* stmt, const char* what) const;
  int ToInt(const std::string& key, std::int64_t stored) const;
  std::string Name() const;  // for log lines
  void LogError(const char* what) const;

  sqlite3* db_ = nullptr;
  std::string path_;
  bool persistent_ = false;
  bool inUseElsewhere_ = false;
  int lockFd_ = -1;  // held for the store's life; the system lets go of it if we die

  // Writes since the last Save; nullopt marks a deleted key. Held in memory rather than in an open
  // transaction so no lock is held between saves and a failed save loses nothing.
  std::map<std::string, std::optional<int>> pending_;
  bool clearPending_ = false;  // DeleteAll since the last Save: stored rows no longer count
  uint64_t saveCount_ = 0;

  Stmt get_, all_, upsert_, delete_, deleteAll_, begin_, commit_, rollback_;
};

}  // namespace zh
