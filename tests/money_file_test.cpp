// The money file "Money.dat": 4 bytes, signed, little-endian, written as
// money plus the refund of every upgrade, and never lost half-way.
#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game_fixture.h"
#include "save/money_file.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using MoneyFileTest = GameTest;

const Bytes kThousand = {0xE8, 0x03, 0x00, 0x00};
const Bytes kMinusFive = {0xFB, 0xFF, 0xFF, 0xFF};

TEST_F(MoneyFileTest, StartUpReadsTheFirstFourBytesOrTheNoFileAmount) {
  struct Case {
    const char* name;
    bool file;
    Bytes bytes;
    int money;
  };
  const Case cases[] = {
      {"no file", false, {}, 134450},
      {"1000", true, kThousand, 1000},
      {"-5", true, kMinusFive, -5},
      {"lowest", true, {0x00, 0x00, 0x00, 0x80}, INT_MIN},
      {"longer file", true, {0xE8, 0x03, 0x00, 0x00, 0x77, 0x66}, 1000},
      // Cut short: damaged, so the no-file amount, and the file stays as it is.
      {"empty", true, {}, 134450},
      {"one byte", true, {0xE8}, 134450},
      {"three bytes", true, {0xE8, 0x03, 0x01}, 134450},
  };
  for (const Case& c : cases) {
    fs::remove("Money.dat");
    if (c.file) WriteMoneyFile(c.bytes);
    LoadMoney();
    EXPECT_EQ(money, c.money) << c.name;
    EXPECT_EQ(MoneyFileExists(), c.file) << c.name;
    if (c.file) {
      EXPECT_EQ(ReadMoneyFile(), c.bytes) << c.name;
    }
  }
  // And through the whole start-up, before the first frame.
  WriteMoneyFile({0x01, 0x02});
  StartGame();
  EXPECT_EQ(money, 134450);
  Frames(3);
  EXPECT_EQ(ReadMoneyFile(), (Bytes{0x01, 0x02}));
}

TEST_F(MoneyFileTest, SaveWritesMoneyPlusEveryRefundAndChangesNothingInMemory) {
  struct Case {
    const char* name;
    int money;
    int ranks[5];  // attack power, attack speed, attack range, movement speed, life
    Bytes bytes;
    int reloaded;
  };
  const Case cases[] = {
      {"first run", 134450, {1, 1, 1, 1, 1}, {0x32, 0x0D, 0x02, 0x00}, 134450},
      {"nothing bought", 1000, {1, 1, 1, 1, 1}, kThousand, 1000},
      {"three power units", 400, {4, 1, 1, 1, 1}, kThousand, 1000},
      {"every kind", 0, {2, 3, 4, 5, 6}, {0xAC, 0x0D, 0x00, 0x00}, 3500},
      {"in debt", -5, {1, 1, 1, 1, 1}, kMinusFive, -5},
  };
  StartGame();
  ASSERT_FALSE(MoneyFileExists());
  int* const ranks[5] = {&power_rank, &rate_rank, &range_rank, &move_rank, &life_rank};
  for (const Case& c : cases) {
    money = c.money;
    for (int k = 0; k < 5; ++k) *ranks[k] = c.ranks[k];
    attack_power = 7;
    EXPECT_TRUE(SaveMoney()) << c.name;
    EXPECT_EQ(ReadMoneyFile(), c.bytes) << c.name;
    EXPECT_FALSE(fs::exists("Money.dat.tmp")) << c.name;
    EXPECT_EQ(money, c.money) << c.name;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(*ranks[k], c.ranks[k]) << c.name << k;
    EXPECT_EQ(attack_power, 7) << c.name;
    LoadMoney();
    EXPECT_EQ(money, c.reloaded) << c.name;
  }
}

// A folder that refuses the write in some way: the save reports failure and
// the old file is left as it was, with no temporary file lying about.
TEST_F(MoneyFileTest, FailedSaveSaysSoAndKeepsTheOldFile) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::function<void()> mend;
    bool old_is_file = true;
  };
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  const Case cases[] = {
      {"disk full",
       [&] {
         // Writes past the size limit fail with EFBIG, as on a full disk.
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit none = old_limit;
         none.rlim_cur = 0;
         setrlimit(RLIMIT_FSIZE, &none);
       },
       [&] {
         setrlimit(RLIMIT_FSIZE, &old_limit);
         std::signal(SIGXFSZ, SIG_DFL);
       }},
      {"money file is a folder",
       [] {
         fs::remove("Money.dat");
         fs::create_directories("Money.dat/inside");
       },
       [] {
         EXPECT_TRUE(fs::exists("Money.dat/inside"));
         fs::remove_all("Money.dat");
       },
       false},
      {"temporary name taken by a folder", [] { fs::create_directories("Money.dat.tmp/inside"); },
       [] {
         EXPECT_TRUE(fs::exists("Money.dat.tmp/inside"));
         fs::remove_all("Money.dat.tmp");
       }},
  };
  StartGame();
  money = 5;
  for (const Case& c : cases) {
    WriteMoneyFile(kThousand);
    c.spoil();
    const bool saved = SaveMoney();
    const Bytes kept = c.old_is_file ? ReadMoneyFile() : Bytes{};
    c.mend();
    EXPECT_FALSE(saved) << c.name;
    if (c.old_is_file) {
      EXPECT_EQ(kept, kThousand) << c.name;
    }
    EXPECT_FALSE(fs::exists("Money.dat.tmp")) << c.name;
    EXPECT_EQ(money, 5) << c.name;
  }
  // A working folder that is gone cannot be written at all.
  fs::remove_all(folder_);
  EXPECT_FALSE(SaveMoney());
}

TEST_F(MoneyFileTest, PlantedLinkAtTheTemporaryNameIsNotFollowed) {
  StartGame();
  const fs::path victim = folder_ / "victim";
  std::ofstream(victim) << "keep me";
  fs::create_symlink(victim, "Money.dat.tmp");
  money = 1000;
  EXPECT_TRUE(SaveMoney());
  EXPECT_EQ(ReadMoneyFile(), kThousand);
  EXPECT_FALSE(fs::is_symlink("Money.dat"));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
}

// A child saves 1000 and -5 by turns and is killed with SIGKILL at a random
// moment; every time, "Money.dat" must hold one of the two whole.
void KillWhileSaving(int trials) {
  std::mt19937 random(20261215);
  for (int trial = 0; trial < trials; ++trial) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(ready[1], STDOUT_FILENO);
      close(ready[0]);
      close(ready[1]);
      execl(MONEY_SAVER_CHILD, "money_saver_child", "1000", "-5", nullptr);
      _exit(127);
    }
    close(ready[1]);
    char byte = 0;
    const ssize_t got = read(ready[0], &byte, 1);  // the first save is on the disk
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "trial " << trial << ": the child never saved";
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": a save failed";
    std::ifstream in("Money.dat", std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_TRUE(bytes == kThousand || bytes == kMinusFive) << "trial " << trial;
  }
}

TEST_F(MoneyFileTest, KilledWhileSavingLeavesTheOldOrTheNewAmount) { KillWhileSaving(100); }

// On demand: --gtest_also_run_disabled_tests --gtest_filter='*KillStress*'
TEST_F(MoneyFileTest, DISABLED_KillStress) { KillWhileSaving(1000); }
}  // namespace
