/*
 * Runs the whole application in-process through RunApp, as if from the command line, and judges it
 * by its exit code, its error output and what is left on disk. The fixture gives each test a
 * scratch directory with a passing script, a failing one and a file that is no database. The store
 * tests then look at who may write a save and what becomes of a broken one.
 */
#include "app/app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store.h"

namespace zh {
namespace {

namespace fs = std::filesystem;

// Puts a program name in front, as argv[0] is not an option. The pointers lead into the strings of
// args, which is a copy of its own and lives until RunApp returns.
int RunWith(std::vector<std::string> args) {
  args.insert(args.begin(), "zhovrak");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return RunApp(static_cast<int>(argv.size()), argv.data());
}

class AppTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes that run side by side out of each other's
  // files.
  AppTest() : dir_(fs::temp_directory_path() / ("zh_app_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "ok.txt") << "load Demo\nrun 0.1\nexpect active Star true\n";
    std::ofstream(dir_ / "fail.txt") << "load Demo\nexpect active Star false\n";
    std::ofstream(dir_ / "junk.db") << "not a database at all, just words";
  }
  ~AppTest() override {
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the process.
    std::error_code ec;
    fs::remove_all(dir_, ec);
    // Echo is a global setting, so it is switched off here lest a run leave it on for the next
    // test.
    Log::SetEcho(false);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(AppTest, ExitCodesTellGoodRunsFailedChecksAndBadInputApart) {
  // 0 is a good run, 1 a failed expect, 2 a script, scene or store that cannot be used, and 105 an
  // option whose value is refused, such as costume 5.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {"a good scenario", {"--headless", "--script", Path("ok.txt")}, 0},
      {"a failed expect", {"--headless", "--script", Path("fail.txt")}, 1},
      {"headless needs a script", {"--headless"}, 2},
      {"a script that cannot be read", {"--headless", "--script", Path("none.txt")}, 2},
      {"an unknown first scene", {"--headless", "--script", Path("ok.txt"), "--scene", "Nowhere"}, 2},
      {"a store that cannot be opened",
       {"--headless", "--script", Path("ok.txt"), "--store", "/proc/zh/x.db"},
       2},
      {"a costume out of range", {"--headless", "--script", Path("ok.txt"), "--costume", "5"}, 105},
      {"a bad screen size", {"--headless", "--script", Path("ok.txt"), "--screen", "wide"}, 105},
  };
  for (const Case& c : cases) EXPECT_EQ(RunWith(c.args), c.code) << c.what;
}

TEST_F(AppTest, ASaveThatAnotherCopyOwnsIsRefusedAndNotWritten) {
  // Stays open during the run below, which makes that run the second copy.
  auto owner = Store::Open(Path("held.db"));
  ASSERT_TRUE(owner && owner->Persistent());
  owner->SetInt("GameMoney", 50);
  owner->Save();
  std::ofstream(dir_ / "pay.txt") << "load Demo\nstore set GameMoney 999\nrun 0.1\n";
  ::testing::internal::CaptureStderr();
  // The script would set the money to 999, so the 50 read afterwards shows that it had no effect.
  EXPECT_EQ(RunWith({"--headless", "--script", Path("pay.txt"), "--store", Path("held.db")}), 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("in use by another copy of the game"), std::string::npos) << err;
  EXPECT_EQ(owner->GetInt("GameMoney"), 50);
  // Lets go of the file so that it can be opened again; the next check then reads the saved value
  // and not the owner's memory.
  owner.reset();
  EXPECT_EQ(Store::Open(Path("held.db"))->GetInt("GameMoney"), 50);
}

TEST_F(AppTest, ADamagedStoreIsMovedAsideAndTheRunGoesOn) {
  EXPECT_EQ(RunWith({"--headless", "--script", Path("ok.txt"), "--store", Path("junk.db")}), 0);
  bool kept = false;
  // rfind from position 0 can match at the start only, so this is a prefix test, and whatever
  // follows "bad-" is left open.
  for (auto& e : fs::directory_iterator(dir_))
    kept |= e.path().filename().string().rfind("junk.db.bad-", 0) == 0;
  EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace zh
