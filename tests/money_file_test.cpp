// The money file "Money.dat": 4 bytes, signed, little-endian, written as
// money plus the refund of every upgrade, and never lost half-way.
#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <cstring>
#include <functional>
#include <future>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game_fixture.h"
#include "platform/core/file_steps.h"
#include "save/money_file.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using MoneyFileTest = GameTest;

const Bytes kThousand = {0xE8, 0x03, 0x00, 0x00};
const Bytes kMinusFive = {0xFB, 0xFF, 0xFF, 0xFF};

// Files in the working folder other than the money file and the assets.
int TempFilesLeft() {
  int n = 0;
  for (const auto& entry : fs::directory_iterator("."))
    n += entry.path().filename().string().rfind("Money.dat.", 0) == 0;
  return n;
}

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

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
    EXPECT_EQ(TempFilesLeft(), 0) << c.name;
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
    EXPECT_EQ(TempFilesLeft(), 0) << c.name;
    EXPECT_EQ(money, 5) << c.name;
  }
  // A working folder that is gone cannot be written at all.
  fs::remove_all(folder_);
  EXPECT_FALSE(SaveMoney());
}

// A size limit (ulimit -f) signals SIGXFSZ at the write, which ends a
// program by default: the game, which does not catch it, must live on, and
// the save fails as on a full disk.
TEST_F(MoneyFileTest, SizeLimitFailsTheSaveAndNeverEndsTheGame) {
  StartGame();
  WriteMoneyFile(kThousand);
  money = 5;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit none{0, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(3);
    const bool saved = SaveMoney();
    _exit(saved ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the save did not fail";
  EXPECT_EQ(ReadMoneyFile(), kThousand);
  EXPECT_EQ(TempFilesLeft(), 0);
}

// In a folder anyone may write into and only owners may delete from (like
// /tmp or a shared game folder), another user may plant "Money.dat -> a
// file of yours". A link there is followed only when it is the player's or
// the folder owner's, as the kernel's protected-symlink rule has it; a link
// that is not followed is no money file and takes no save.
TEST_F(MoneyFileTest, LinkPlantedByAnotherUserInASharedFolderIsNeverFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own links as another user";
  constexpr uid_t kOther = 65534;
  const uid_t me = geteuid();
  const fs::perms shared = fs::perms::all | fs::perms::sticky_bit;
  const fs::perms sticky_only = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                fs::perms::others_exec | fs::perms::sticky_bit;
  struct Case {
    const char* name;
    fs::perms folder_mode;  // of the game folder, where Money.dat is
    uid_t folder_owner;
    uid_t link_owner;       // of Money.dat
    uid_t second_owner;     // of a second link in a shared folder "drop", or none
    bool followed;
  };
  constexpr uid_t kNone = uid_t(-1);
  const Case cases[] = {
      {"another user's link in a shared folder", shared, me, kOther, kNone, false},
      {"the player's own link there", shared, me, me, kNone, true},
      {"the folder owner's link there", shared, kOther, kOther, kNone, true},
      {"another user's link in a folder only we write", fs::perms::owner_all, me, kOther, kNone, true},
      {"another user's link in a sticky folder others cannot write", sticky_only, me, kOther, kNone, true},
      {"ours, then another user's in a shared folder", fs::perms::owner_all, me, me, kOther, false},
      {"ours, then ours in a shared folder", fs::perms::owner_all, me, me, me, true},
  };
  StartGame();
  const fs::path mine = folder_ / "mine";
  const fs::path drop = folder_ / "drop";
  const fs::path victim = mine / "victim.dat";
  for (const Case& c : cases) {
    fs::create_directories(mine);
    fs::create_directories(drop);
    fs::permissions(drop, shared, fs::perm_options::replace);
    WriteBytes(victim, kMinusFive);
    if (c.second_owner == kNone) {
      fs::create_symlink(victim, "Money.dat");
    } else {
      fs::create_symlink(victim, drop / "link");
      ASSERT_EQ(lchown((drop / "link").c_str(), c.second_owner, c.second_owner), 0);
      fs::create_symlink(drop / "link", "Money.dat");
    }
    ASSERT_EQ(lchown("Money.dat", c.link_owner, c.link_owner), 0);
    ASSERT_EQ(chown(".", c.folder_owner, c.folder_owner), 0);
    fs::permissions(".", c.folder_mode, fs::perm_options::replace);

    LoadMoney();
    const int loaded = money;
    money = 1000;
    const bool saved = SaveMoney();
    const bool still_link = fs::is_symlink("Money.dat");
    fs::permissions(".", fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_EQ(chown(".", me, me), 0);

    EXPECT_EQ(loaded, c.followed ? -5 : 134450) << c.name;
    EXPECT_EQ(saved, c.followed) << c.name;
    EXPECT_EQ(ReadBytes(victim), c.followed ? kThousand : kMinusFive) << c.name;
    EXPECT_TRUE(still_link) << c.name;
    EXPECT_EQ(TempFilesLeft(), 0) << c.name;
    int beside = 0;
    for (const auto& entry : fs::directory_iterator(mine)) beside += entry.path() != victim;
    EXPECT_EQ(beside, 0) << c.name << ": something left beside the victim";
    fs::remove("Money.dat");
    fs::remove_all(mine);
    fs::remove_all(drop);
  }
}

// A save cut off mid-way (SIGKILL, a power cut) leaves its fresh file
// behind. The next save removes such leftovers: plain files of the
// player's own named exactly as a save names them, and nothing else.
TEST_F(MoneyFileTest, SaveRemovesLeftoversOfCutOffSavesAndNothingElse) {
  StartGame();
  const fs::path victim = folder_ / "victim";
  WriteBytes(victim, {'k', 'e', 'e', 'p'});
  const char* const leftovers[] = {"Money.dat.0123456789ab.tmp", "Money.dat.ffffffffffff.tmp"};
  struct Kept {
    const char* name;
    std::function<void(const char*)> make;
  };
  auto plain = [](const char* name) { WriteBytes(name, {'x'}); };
  std::vector<Kept> kept = {
      {"Money.dat.0123456789AB.tmp", plain},
      {"Money.dat.0123456789a.tmp", plain},
      {"Money.dat.0123456789abc.tmp", plain},
      {"Money.dat.0123456789ab.tmp.old", plain},
      {"Money.dat.0123456789ab.tm", plain},
      {"Money.dat.01234567-9ab.tmp", plain},
      {"Money.dat..0123456789a.tmp", plain},
      {"Money.dat.tmp", plain},
      {"XMoney.dat.0123456789ab.tmp", plain},
      {"Money.dau.0123456789ab.tmp", plain},
      {"Money.dat.111111111111.tmp", [&](const char* name) { fs::create_symlink(victim, name); }},
      {"Money.dat.222222222222.tmp", [](const char* name) { fs::create_directories(fs::path(name) / "in"); }},
      {"Money.dat.333333333333.tmp", [](const char* name) { ASSERT_EQ(mkfifo(name, 0600), 0); }},
  };
  if (geteuid() == 0) {
    kept.push_back({"Money.dat.444444444444.tmp", [](const char* name) {
                      WriteBytes(name, {'x'});
                      ASSERT_EQ(chown(name, 65534, 65534), 0);
                    }});
  }
  for (const char* name : leftovers) WriteBytes(name, {0xE8, 0x03});
  for (const Kept& k : kept) k.make(k.name);
  money = 1000;
  EXPECT_TRUE(SaveMoney());
  EXPECT_EQ(ReadMoneyFile(), kThousand);
  for (const char* name : leftovers) EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << name;
  for (const Kept& k : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(k.name))) << k.name;
  EXPECT_EQ(ReadBytes(victim), (Bytes{'k', 'e', 'e', 'p'}));
  // Beside the file a link leads to, which is where its saves are made.
  for (const Kept& k : kept) fs::remove_all(k.name);
  fs::create_directories("away");
  fs::remove("Money.dat");
  fs::create_symlink("away/real.dat", "Money.dat");
  WriteBytes("away/real.dat.abcdefabcdef.tmp", {1});
  EXPECT_TRUE(SaveMoney());
  EXPECT_FALSE(fs::exists("away/real.dat.abcdefabcdef.tmp"));
  EXPECT_EQ(ReadBytes("away/real.dat"), kThousand);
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

// Names the save does not make are never removed or written: the old fixed
// temporary name, a folder by that name, a file in the way.
TEST_F(MoneyFileTest, SaveLeavesOtherFilesAloneAndNeedsNoFixedName) {
  StartGame();
  WriteBytes("Money.dat.tmp", {'o', 't', 'h', 'e', 'r'});
  fs::create_directories("Money.dat.tmp.d/inside");
  money = 1000;
  for (int save = 0; save < 3; ++save) {
    EXPECT_TRUE(SaveMoney()) << save;
    EXPECT_EQ(ReadMoneyFile(), kThousand) << save;
  }
  EXPECT_EQ(ReadBytes("Money.dat.tmp"), (Bytes{'o', 't', 'h', 'e', 'r'}));
  EXPECT_TRUE(fs::exists("Money.dat.tmp.d/inside"));
  fs::remove("Money.dat.tmp");
  fs::remove_all("Money.dat.tmp.d");
  // A folder at the old fixed name does not stop the save either.
  fs::create_directories("Money.dat.tmp/inside");
  money = -5;
  EXPECT_TRUE(SaveMoney());
  EXPECT_EQ(ReadMoneyFile(), kMinusFive);
  EXPECT_TRUE(fs::exists("Money.dat.tmp/inside"));
  fs::remove_all("Money.dat.tmp");
  EXPECT_EQ(TempFilesLeft(), 0);
}

// Runs body with a watchdog: a call that blocks (on a pipe) is freed after
// a few seconds by writing into the pipe, and counts as a failure.
template <typename Body>
bool FinishesWithoutBlocking(Body body, const char* pipe_path) {
  auto done = std::async(std::launch::async, body);
  if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return true;
  const int fd = open(pipe_path, O_WRONLY | O_NONBLOCK);
  if (fd >= 0) close(fd);
  done.wait();
  return false;
}

// Anything but a plain file named Money.dat: start-up takes it as no file
// at once, and a save fails and leaves it as it was.
TEST_F(MoneyFileTest, SpecialFileNamedMoneyIsNoFileAndIsNeverReplaced) {
  struct Case {
    const char* name;
    std::function<void()> make;
    fs::file_type type;  // what Money.dat must still be afterwards
  };
  int bound = -1;
  const Case cases[] = {
      {"pipe", [] { ASSERT_EQ(mkfifo("Money.dat", 0644), 0); }, fs::file_type::fifo},
      {"link to a device", [] { fs::create_symlink("/dev/null", "Money.dat"); }, fs::file_type::symlink},
      {"socket",
       [&] {
         bound = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strcpy(address.sun_path, "Money.dat");
         ASSERT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
       },
       fs::file_type::socket},
      {"folder", [] { fs::create_directories("Money.dat/inside"); }, fs::file_type::directory},
  };
  StartGame();
  for (const Case& c : cases) {
    c.make();
    EXPECT_TRUE(FinishesWithoutBlocking([] { LoadMoney(); }, "Money.dat")) << c.name;
    EXPECT_EQ(money, 134450) << c.name;
    money = 1000;
    bool saved = true;
    EXPECT_TRUE(FinishesWithoutBlocking([&] { saved = SaveMoney(); }, "Money.dat")) << c.name;
    EXPECT_FALSE(saved) << c.name;
    EXPECT_EQ(fs::symlink_status("Money.dat").type(), c.type) << c.name;
    EXPECT_EQ(TempFilesLeft(), 0) << c.name;
    if (bound >= 0) close(bound);
    bound = -1;
    fs::remove_all("Money.dat");
  }
  // /dev/null itself is still a device.
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

// Money.dat as a symbolic link: the save goes to the file at the end of the
// links, which is replaced there, and the links stay as they were.
TEST_F(MoneyFileTest, SaveThroughALinkReplacesItsTarget) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name -> what it points to
    std::string target;
    bool target_exists;
  };
  const std::string away = (folder_ / "away").string();
  const Case cases[] = {
      {"relative", {{"Money.dat", "away/real.dat"}}, "away/real.dat", true},
      {"absolute", {{"Money.dat", away + "/real.dat"}}, "away/real.dat", true},
      {"two links", {{"Money.dat", "away/link"}, {"away/link", "real.dat"}}, "away/real.dat", true},
      {"to a missing file", {{"Money.dat", "away/new.dat"}}, "away/new.dat", false},
  };
  StartGame();
  for (const Case& c : cases) {
    fs::create_directories("away");
    if (c.target_exists) WriteBytes(c.target, kMinusFive);
    for (const auto& [name, to] : c.links) fs::create_symlink(to, name);
    LoadMoney();
    EXPECT_EQ(money, c.target_exists ? -5 : 134450) << c.name;
    money = 1000;
    EXPECT_TRUE(SaveMoney()) << c.name;
    EXPECT_EQ(ReadBytes(c.target), kThousand) << c.name;
    for (const auto& [name, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(name)) << c.name << " " << name;
      EXPECT_EQ(fs::read_symlink(name).string(), to) << c.name;
    }
    int beside = 0;
    for (const auto& entry : fs::directory_iterator("away"))
      beside += fs::symlink_status(entry.path()).type() == fs::file_type::regular;
    EXPECT_EQ(beside, 1) << c.name << ": something left beside the target";
    EXPECT_EQ(TempFilesLeft(), 0) << c.name;
    fs::remove("Money.dat");
    fs::remove_all("away");
  }
  // Links that go round in a circle lead nowhere: nothing is made.
  fs::create_symlink("Money.dat", "Money.dat");
  EXPECT_FALSE(SaveMoney());
  EXPECT_TRUE(fs::is_symlink("Money.dat"));
  EXPECT_EQ(TempFilesLeft(), 0);
}

// Runs body as an ordinary user when the tests run as root, who may write
// into any folder; its result is the child's exit status.
int AsOrdinaryUser(const fs::path& folder, const std::function<bool()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    }
    if (chdir(folder.c_str()) != 0) _exit(4);
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// A folder that takes no new file while Money.dat itself may be written:
// the 4 bytes are written in place; only when that fails too is the save
// refused.
TEST_F(MoneyFileTest, ReadOnlyFolderStillSavesIntoAWritableFile) {
  StartGame();
  struct Case {
    const char* name;
    fs::perms file_mode;
    Bytes before;
    bool saved;
    Bytes after;
  };
  const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
  const Case cases[] = {
      {"writable file", rw, kThousand, true, kMinusFive},
      {"longer writable file", rw, {1, 2, 3, 4, 5, 6}, true, kMinusFive},
      {"read-only file", fs::perms::owner_read, kThousand, false, kThousand},
  };
  for (const Case& c : cases) {
    WriteMoneyFile(c.before);
    chown("Money.dat", 65534, 65534);
    fs::permissions("Money.dat", c.file_mode);
    chown(".", 65534, 65534);
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    money = -5;
    EXPECT_EQ(AsOrdinaryUser(folder_, [] { return SaveMoney(); }), c.saved ? 0 : 1) << c.name;
    fs::permissions(".", fs::perms::owner_all);
    EXPECT_EQ(ReadMoneyFile(), c.after) << c.name;
    EXPECT_EQ(TempFilesLeft(), 0) << c.name;
    fs::remove("Money.dat");
  }
}

// Another copy of the game saving into the same folder (from any display)
// holds the folder: this save waits for it, and gives up when it is held
// longer than any save takes. Whoever holds it (another user who can read
// the folder can) never freezes the game for long: the save fails instead,
// and says so.
TEST_F(MoneyFileTest, SaveWaitsForAnotherCopySavingInTheSameFolder) {
  StartGame();
  WriteMoneyFile(kMinusFive);
  money = 1000;
  FileHandle held = LockFolderOf("Money.dat", 0);
  ASSERT_NE(held, kNoHandle);
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadMoneyFile(), kMinusFive) << "saved while the folder was held";
    CloseFileHandle(held);
  });
  EXPECT_TRUE(SaveMoney());
  other.join();
  EXPECT_EQ(ReadMoneyFile(), kThousand);

  held = LockFolderOf("Money.dat", 0);
  ASSERT_NE(held, kNoHandle);
  money = 7;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SaveMoney());
  const auto took = std::chrono::steady_clock::now() - start;
  CloseFileHandle(held);
  EXPECT_LE(took, std::chrono::milliseconds(250)) << "the frame loop was held that long";
  EXPECT_EQ(ReadMoneyFile(), kThousand);
  EXPECT_EQ(TempFilesLeft(), 0);
}

// Children save 1000 and -5 by turns, each on its own, and are killed with
// SIGKILL at a random moment; every time, "Money.dat" must hold one of the
// two whole. With two savers at once, the copies also race each other.
void KillWhileSaving(int trials, int savers) {
  std::mt19937 random(20261215);
  for (int trial = 0; trial < trials; ++trial) {
    std::vector<pid_t> children;
    std::vector<int> ready;
    for (int n = 0; n < savers; ++n) {
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(MONEY_SAVER_CHILD, "money_saver_child", "1000", "-5", nullptr);
        _exit(127);
      }
      close(fds[1]);
      children.push_back(child);
      ready.push_back(fds[0]);
    }
    int all_saved = 0;
    for (int fd : ready) {
      char byte = 0;
      all_saved += read(fd, &byte, 1) == 1;  // this child's first save is on the disk
      close(fd);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    for (pid_t child : children) kill(child, SIGKILL);
    std::string ends;
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      if (!WIFSIGNALED(status)) ends += " exit " + std::to_string(WEXITSTATUS(status));
    }
    ASSERT_EQ(all_saved, savers) << "trial " << trial << ": a child never saved;" << ends;
    ASSERT_TRUE(ends.empty()) << "trial " << trial << ": a save failed;" << ends;
    const Bytes bytes = ReadBytes("Money.dat");
    ASSERT_TRUE(bytes == kThousand || bytes == kMinusFive)
        << "trial " << trial << ": " << bytes.size() << " bytes";
  }
  // Whatever the killed saves left behind, the next save clears away.
  money = 1000;
  EXPECT_TRUE(SaveMoney());
  EXPECT_EQ(TempFilesLeft(), 0);
}

TEST_F(MoneyFileTest, KilledWhileSavingLeavesTheOldOrTheNewAmount) { KillWhileSaving(100, 1); }

TEST_F(MoneyFileTest, TwoCopiesKilledWhileSavingLeaveTheOldOrTheNewAmount) {
  KillWhileSaving(100, 2);
}

// On demand: --gtest_also_run_disabled_tests --gtest_filter='*KillStress*'
TEST_F(MoneyFileTest, DISABLED_KillStress) {
  KillWhileSaving(1000, 1);
  KillWhileSaving(1000, 2);
}
}  // namespace
