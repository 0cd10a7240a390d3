/*
 * Tests a store of named ints kept in an SQLite file: what reads return before and after Save,
 * what survives a close, a kill or a blocked write, and what Open does with files and paths it
 * cannot use. Raw SQL and plain byte writes build the files that Store itself would not produce.
 * Each test works in its own directory, and the shared log is part of the result: a healthy open
 * leaves no line, a damaged file leaves one. An open store claims its file, so tests close one
 * before they expect the next opening to own it.
 */
#include "platform/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "platform/log.h"

namespace zh {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int>>;

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs literal SQL on a file without going through Store, to build files Store did not write.
void RawSql(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  // err stays null on success, and sqlite3_free accepts null.
  sqlite3_free(err);
  sqlite3_close(db);
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/zh_store_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Log::Clear();
  }
  void TearDown() override {
    // With an error_code a failed removal is ignored instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string SavePath() const { return (dir_ / "save.db").string(); }

  // Files that Open moved aside for the given save, without their sidecars.
  std::vector<fs::path> Asides(const std::string& path) const {
    std::vector<fs::path> found;
    const std::string prefix = fs::path(path).filename().string() + ".bad-";
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
      const std::string name = e.path().filename().string();
      // SQLite keeps these files beside a database. A WAL moved along with its save would
      // otherwise count as a second aside.
      const bool sidecar = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.starts_with(prefix) && !sidecar) found.push_back(e.path());
    }
    return found;
  }

  fs::path dir_;
};

// --- Reads, writes and what survives a reopen --------------------------------------------------

struct Op {
  // Only kSet uses value, and kDeleteAll ignores key as well.
  enum Kind { kSet, kDelete, kDeleteAll } kind;
  std::string key;
  int value = 0;
};

struct ScriptCase {
  const char* name;
  std::vector<Op> saved;    // applied and saved first
  std::vector<Op> pending;  // applied afterwards, not saved
  Entries expected;         // in key order
};

// googletest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// Splitting saved from pending lets a change meet a row already stored. In "delete all then set",
// a and b are saved, x is set and wiped with them, and only b = 7 and c = 3 remain. The last case
// sorts by byte value: the empty key, "B" (0x42), "a" (0x61), "a b" after its own prefix, "b",
// then the key starting with 0xD0.
const std::vector<ScriptCase> kScripts = {
    {"set", {}, {{Op::kSet, "a", 1}, {Op::kSet, "b", -5}}, {{"a", 1}, {"b", -5}}},
    {"zero is a value", {}, {{Op::kSet, "zero", 0}}, {{"zero", 0}}},
    {"overwrite saved", {{Op::kSet, "a", 1}}, {{Op::kSet, "a", 2}}, {{"a", 2}}},
    {"delete saved", {{Op::kSet, "a", 1}, {Op::kSet, "b", 2}}, {{Op::kDelete, "a"}}, {{"b", 2}}},
    {"delete unsaved", {}, {{Op::kSet, "a", 1}, {Op::kDelete, "a"}}, {}},
    {"delete missing", {{Op::kSet, "a", 1}}, {{Op::kDelete, "nope"}}, {{"a", 1}}},
    {"delete then set", {{Op::kSet, "a", 1}}, {{Op::kDelete, "a"}, {Op::kSet, "a", 3}}, {{"a", 3}}},
    {"delete all then set",
     {{Op::kSet, "a", 1}, {Op::kSet, "b", 2}},
     {{Op::kSet, "x", 9}, {Op::kDeleteAll, ""}, {Op::kSet, "b", 7}, {Op::kSet, "c", 3}},
     {{"b", 7}, {"c", 3}}},
    {"delete all", {{Op::kSet, "a", 1}}, {{Op::kSet, "b", 2}, {Op::kDeleteAll, ""}}, {}},
    {"int limits",
     {},
     {{Op::kSet, "max", INT_MAX}, {Op::kSet, "min", INT_MIN}},
     {{"max", INT_MAX}, {"min", INT_MIN}}},
    {"bytewise key order",
     {{Op::kSet, "b", 1}, {Op::kSet, "\xD0\x96", 2}},
     {{Op::kSet, "B", 3}, {Op::kSet, "a b", 4}, {Op::kSet, "", 5}, {Op::kSet, "a", 6}},
     {{"", 5}, {"B", 3}, {"a", 6}, {"a b", 4}, {"b", 1}, {"\xD0\x96", 2}}},
};

void Apply(Store& store, const std::vector<Op>& ops) {
  for (const auto& op : ops) {
    switch (op.kind) {
      case Op::kSet:
        store.SetInt(op.key, op.value);
        break;
      case Op::kDelete:
        store.DeleteKey(op.key);
        break;
      case Op::kDeleteAll:
        store.DeleteAll();
        break;
    }
  }
}

// Every key the case touches must read as expected: present with its value, or absent.
void ExpectState(const Store& store, const ScriptCase& c, const char* phase) {
  SCOPED_TRACE(phase);
  EXPECT_EQ(store.All(), c.expected);
  // Seeded with a key that no script uses, so each call checks at least one absent key.
  std::set<std::string> touched = {"never set"};
  for (const auto* ops : {&c.saved, &c.pending})
    for (const auto& op : *ops) touched.insert(op.key);
  for (const auto& key : touched) {
    auto it =
        std::find_if(c.expected.begin(), c.expected.end(), [&](const auto& e) { return e.first == key; });
    const bool present = it != c.expected.end();
    EXPECT_EQ(store.HasKey(key), present) << key;
    // No script stores 12345, so reading it back proves that the fallback was returned. This also
    // tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt(key, 12345), present ? it->second : 12345) << key;
  }
}

class StoreScriptTest : public StoreTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(StoreScriptTest, InMemory) {
  for (const char* path : {"", ":memory:"}) {
    SCOPED_TRACE(path);
    auto store = Store::Open(path);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Persistent());
    Apply(*store, GetParam().saved);
    store->Save();
    Apply(*store, GetParam().pending);
    ExpectState(*store, GetParam(), "unsaved");
    store->Save();
    ExpectState(*store, GetParam(), "saved");
  }
  // Asking for memory is a valid choice and logs nothing of the kind, unlike the unusable paths
  // tested further down.
  EXPECT_FALSE(Log::Contains("cannot use"));
}

TEST_P(StoreScriptTest, OnDisk) {
  for (const bool explicitSave : {true, false}) {
    SCOPED_TRACE(explicitSave ? "Save then reopen" : "destroy without Save then reopen");
    // Without a fresh directory the second pass would start from the rows left by the first.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    {
      // The store is destroyed at the end of this scope. In the pass without a second Save the
      // pending changes must still be there on reopening, so destruction has to write them.
      auto store = Store::Open(SavePath());
      ASSERT_TRUE(store && store->Persistent());
      Apply(*store, GetParam().saved);
      store->Save();
      Apply(*store, GetParam().pending);
      ExpectState(*store, GetParam(), "unsaved");
      if (explicitSave) {
        store->Save();
        EXPECT_FALSE(store->HasUnsavedChanges());
        ExpectState(*store, GetParam(), "saved");
      }
    }
    auto reopened = Store::Open(SavePath());
    ASSERT_TRUE(reopened && reopened->Persistent());
    ExpectState(*reopened, GetParam(), "reopened");
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

INSTANTIATE_TEST_SUITE_P(Scripts, StoreScriptTest, ::testing::ValuesIn(kScripts), [](const auto& info) {
  std::string name = info.param.name;
  // googletest allows only letters, digits and underscores in these names, so "delete all" becomes
  // "delete_all". Two case names must not turn into the same text.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// --- Crashes ------------------------------------------------------------------------------------

TEST_F(StoreTest, KilledProcessKeepsSavedAndLosesUnsaved) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = Store::Open(SavePath());
    if (!store || !store->Persistent()) _exit(3);
    store->SetInt("a", 1);
    store->SetInt("gone", 1);
    store->Save();
    store->SetInt("a", 2);
    store->SetInt("b", 3);
    store->DeleteKey("gone");
    // SIGKILL cannot be caught, so no destructor gets to save the second round of changes. The
    // _exit below is reached only if raise fails, and it keeps the child out of the test runner.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  // The saved change lives only in the WAL the dead process left; replaying it is recovery.
  ASSERT_GT(fs::file_size(SavePath() + "-wal"), 0u);

  auto store = Store::Open(SavePath());
  ASSERT_TRUE(store && store->Persistent());
  // The state at the moment of Save: a is 1 and not 2, "gone" is still there and b never arrived.
  EXPECT_EQ(store->All(), (Entries{{"a", 1}, {"gone", 1}}));
  EXPECT_TRUE(Asides(SavePath()).empty());
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

TEST_F(StoreTest, OneProcessOwnsASaveAndNoPaymentIsEverLost) {
  // Processes that start together and each pay into the purse by read, add,
  // write and save, as the game does, with the save held open between them.
  constexpr int kProcesses = 6, kPayments = 10, kCoins = 100;
  // The pipe is a starting gate that nobody writes to. Each child blocks in read until the last
  // write end is closed, and read then returns 0. A child closes its own copy first, or it would
  // wait for itself forever.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(go[1]);
      char c;
      if (read(go[0], &c, 1) != 0) _exit(5);
      auto store = Store::Open(SavePath());
      if (!store) _exit(4);
      // Exit codes tell the parent what happened: 0 is an owner that made all its payments and 3 a
      // copy refused as expected. 4, 5 and 6 stand for no store, a failed gate and a refused copy
      // that still calls itself persistent.
      if (store->InUseElsewhere()) {
        store->SetInt("GameMoney", -1);  // a refused copy must not reach the file
        store->Save();
        _exit(store->Persistent() ? 6 : 3);
      }
      for (int n = 0; n < kPayments; ++n) {
        const int balance = store->GetInt("GameMoney");
        // Widens the gap between read and write. If two owners could both read 300 here, both
        // would write 400 and one payment would vanish.
        usleep(2000);
        store->SetInt("GameMoney", balance + kCoins);
        store->Save();
      }
      // Skips the store's destructor; each payment is already saved, and the claim has to end with
      // the process.
      _exit(0);
    }
    children.push_back(child);
  }
  close(go[0]);
  close(go[1]);  // everyone starts now
  int owners = 0, refused = 0;
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    const int code = WEXITSTATUS(status);
    ASSERT_TRUE(code == 0 || code == 3) << "child exit " << code;
    (code == 0 ? owners : refused)++;
  }
  // There can be several owners, since a child that opens after an earlier owner has exited may
  // claim the save in its turn.
  EXPECT_GE(owners, 1);
  auto store = Store::Open(SavePath());
  ASSERT_TRUE(store && store->Persistent() && !store->InUseElsewhere());
  // Each owner adds 10 * 100 = 1000, so three in turn leave 3000. A lost payment or a -1 from a
  // refused copy would break the sum.
  EXPECT_EQ(store->GetInt("GameMoney"), owners * kPayments * kCoins) << refused << " refused";

  // Inside one process too: a second opening is refused while the first lives.
  auto second = Store::Open(SavePath());
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->InUseElsewhere());
  EXPECT_FALSE(second->Persistent());
  EXPECT_TRUE(Log::Contains("another copy of the game is using it"));
  store.reset();
  second.reset();
  EXPECT_FALSE(Store::Open(SavePath())->InUseElsewhere()) << "the claim ends with its store";
}

TEST_F(StoreTest, SaveBlockedByAnotherWriterKeepsChangesForLater) {
  {
    auto store = Store::Open(SavePath());
    store->SetInt("a", 1);
  }
  sqlite3* other = nullptr;
  // A plain SQLite connection takes no part in Store's claim, so it can hold the write lock while
  // Store owns the save. In WAL mode an exclusive transaction still lets others read, which is why
  // the opening below succeeds and only Save is blocked.
  ASSERT_EQ(sqlite3_open(SavePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  auto store = Store::Open(SavePath());
  ASSERT_TRUE(store && store->Persistent());
  store->SetInt("a", 2);
  store->Save();  // waits out the busy timeout, then gives up
  EXPECT_TRUE(Log::Contains("save failed"));
  // The change has to stay pending after the failure, because the second Save below writes it with
  // no new SetInt.
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_EQ(store->GetInt("a"), 2);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  store->Save();
  EXPECT_FALSE(store->HasUnsavedChanges());
  // Closed first, so that the next opening reads the file and is not refused as a second copy.
  store.reset();
  EXPECT_EQ(Store::Open(SavePath())->GetInt("a"), 2);
}

// --- Files that are not a save -----------------------------------------------------------------

// Writes a healthy save with enough rows to span many pages.
void WriteBigSave(const std::string& path) {
  // Nothing calls Save here; the rows are written when the store is destroyed on return. With 40
  // extra characters per key, 2000 rows take up far more than the 36864 bytes that the broken
  // pages case reaches into.
  auto store = Store::Open(path);
  for (int i = 0; i < 2000; ++i) store->SetInt("key-" + std::to_string(i) + std::string(40, 'x'), i);
}

// Works on its own copy and stops at the end of the input, so the length never changes.
std::string Overwrite(std::string bytes, size_t from, size_t count, char fill) {
  for (size_t i = from; i < from + count && i < bytes.size(); ++i) bytes[i] = fill;
  return bytes;
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* reason;  // expected in the log line
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const std::vector<DamageCase> kDamage = {
    {"random bytes",
     [](const std::string& p) {
       // A fixed seed gives the same bytes on each run. The junk WAL is there to check that a
       // sidecar moves together with its file.
       std::mt19937 rng(7);
       std::string bytes(8192, '\0');
       for (char& ch : bytes) ch = static_cast<char>(rng());
       WriteBytes(p, bytes);
       WriteBytes(p + "-wal", "junk wal");
     },
     "not a database"},
    {"text file", [](const std::string& p) { WriteBytes(p, "this is a note, not a save\n"); },
     "not a database"},
    {"broken header",
     [](const std::string& p) {
       WriteBigSave(p);
       // Covers the 16-byte signature that starts every SQLite file, so the rest is no longer
       // recognised as a database.
       WriteBytes(p, Overwrite(ReadBytes(p), 0, 16, 'Z'));
     },
     "not a database"},
    {"broken pages",
     [](const std::string& p) {
       WriteBigSave(p);
       // Keeps the first 4096 bytes and spoils 4096 up to 36863. The header still looks right, so
       // the damage appears only when later pages are read.
       WriteBytes(p, Overwrite(ReadBytes(p), 4096, 8 * 4096, '\x55'));
     },
     "malformed"},
    {"wrong columns", [](const std::string& p) { RawSql(p, "CREATE TABLE kv (key TEXT, value TEXT)"); },
     "wrong shape"},
    {"table not strict",
     [](const std::string& p) {
       // The columns fit, but without STRICT SQLite would let the INTEGER column hold text, so
       // this table is refused too.
       RawSql(p, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
     },
     "wrong shape"},
    {"kv is a view",
     [](const std::string& p) { RawSql(p, "CREATE VIEW kv AS SELECT 'a' AS key, 1 AS value"); },
     "wrong shape"},
    {"another program's database",
     [](const std::string& p) { RawSql(p, "CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB)"); },
     "no kv table"},
};

class StoreDamageTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(StoreDamageTest, MovedAsideIntactAndFreshSaveWorks) {
  const std::string path = SavePath();
  GetParam().make(path);
  // Read before Open, which moves the file away and starts a new one under the same path.
  const std::string original = ReadBytes(path);
  const bool hadWal = fs::exists(path + "-wal");
  const std::string originalWal = hadWal ? ReadBytes(path + "-wal") : "";
  // Some cases build their file through Store, so the log is emptied to count only the lines of
  // the opening under test.
  Log::Clear();

  auto store = Store::Open(path);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->Persistent());
  EXPECT_TRUE(store->All().empty());

  const auto asides = Asides(path);
  ASSERT_EQ(asides.size(), 1u);
  // Compared whole rather than printed: the bytes are binary.
  EXPECT_TRUE(ReadBytes(asides[0]) == original) << "aside copy differs from the original file";
  if (hadWal) {
    EXPECT_TRUE(ReadBytes(asides[0].string() + "-wal") == originalWal) << "its WAL was not moved with it";
  }
  // Must stop the test on a mismatch, because the next line takes the first entry.
  ASSERT_EQ(Log::Lines().size(), 1u);
  const std::string& line = Log::Lines()[0];
  EXPECT_NE(line.find(path + " is not a readable save"), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
  EXPECT_NE(line.find("moved aside to " + asides[0].string()), std::string::npos) << line;

  store->SetInt("a", 1);
  // Destroying the store writes the new key and gives up the claim. The reopening then has to
  // accept the fresh save and set nothing else aside.
  store.reset();
  auto reopened = Store::Open(path);
  EXPECT_EQ(reopened->All(), (Entries{{"a", 1}}));
  EXPECT_EQ(Asides(path).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, StoreDamageTest, ::testing::ValuesIn(kDamage), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST_F(StoreTest, RepeatedDamageKeepsEveryCopy) {
  for (const char* text : {"first note", "second note", "third note"}) {
    WriteBytes(SavePath(), text);
    // The temporary store closes at the end of the statement, which frees the path for the next
    // round. Each round needs an aside name of its own; a reused one would overwrite an earlier
    // copy and leave the set below short.
    ASSERT_TRUE(Store::Open(SavePath())->Persistent());
  }
  std::set<std::string> kept;
  for (const auto& p : Asides(SavePath())) kept.insert(ReadBytes(p));
  EXPECT_EQ(kept, (std::set<std::string>{"first note", "second note", "third note"}));
}

TEST_F(StoreTest, EmptyFileIsAFreshSave) {
  // What a process killed while creating its save leaves behind.
  WriteBytes(SavePath(), "");
  auto store = Store::Open(SavePath());
  EXPECT_TRUE(store->Persistent());
  // SQLite treats a file of zero bytes as a valid empty database, so there is nothing to move
  // aside or report.
  EXPECT_TRUE(Asides(SavePath()).empty());
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(StoreTest, OutOfRangeValuesAreClampedAndLogged) {
  // 1099511627776 is 2^40, which fits SQLite's 64-bit integers but not an int. 2147483647 is
  // INT_MAX itself: it reads the same as the clamped "big" but must not be logged.
  RawSql(SavePath(),
         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT;"
         "INSERT INTO kv VALUES ('big', 1099511627776), ('small', -1099511627776), ('edge', 2147483647);");
  auto store = Store::Open(SavePath());
  ASSERT_TRUE(store->Persistent());
  EXPECT_EQ(store->GetInt("big"), INT_MAX);
  EXPECT_EQ(store->GetInt("small"), INT_MIN);
  EXPECT_EQ(store->All(), (Entries{{"big", INT_MAX}, {"edge", INT_MAX}, {"small", INT_MIN}}));
  EXPECT_TRUE(Log::Contains("\"big\" (1099511627776) is out of range"));
  EXPECT_TRUE(Log::Contains("\"small\" (-1099511627776) is out of range"));
  EXPECT_FALSE(Log::Contains("\"edge\""));
  EXPECT_TRUE(Asides(SavePath()).empty());
}

// --- Paths that cannot hold a save -------------------------------------------------------------

TEST_F(StoreTest, MissingDirectoriesAreCreated) {
  const std::string path = (dir_ / "a" / "b" / "save.db").string();
  // The temporary store is destroyed at the end of this statement, and that writes the value and
  // lets the next line own the file.
  Store::Open(path)->SetInt("a", 1);
  auto store = Store::Open(path);
  EXPECT_TRUE(store->Persistent());
  EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(StoreTest, UnusablePathFallsBackToMemory) {
  struct Case {
    const char* name;
    std::function<std::string(const fs::path& dir)> make;  // returns the path to open
  };
  const Case cases[] = {
      {"directory in the way",
       [](const fs::path& d) {
         fs::create_directories(d / "save.db" / "inside");
         return (d / "save.db").string();
       }},
      {"parent is a file",
       [](const fs::path& d) {
         WriteBytes(d / "file", "x");
         return (d / "file" / "save.db").string();
       }},
      {"ancestor is a file",
       [](const fs::path& d) {
         WriteBytes(d / "file", "x");
         return (d / "file" / "sub" / "save.db").string();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases leave a folder or file in the way of the next one, so each starts from an empty
    // directory.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    const std::string path = c.make(dir_);
    Log::Clear();
    auto store = Store::Open(path);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Persistent());
    // The requested path is still reported, although the store runs in memory.
    EXPECT_EQ(store->Path(), path);
    EXPECT_TRUE(Log::Contains("cannot use " + path)) << (Log::Lines().empty() ? "" : Log::Lines().front());
    // The fallback has to work for the rest of the session: Save must not fail or drop the value.
    store->SetInt("a", 4);
    store->Save();
    EXPECT_EQ(store->GetInt("a"), 4);
    EXPECT_FALSE(Log::Contains("not a readable save"));
    // Whatever blocks the path stays as it was; no save file may have taken its place.
    EXPECT_FALSE(fs::is_regular_file(path));
  }
}

}  // namespace
}  // namespace zh
