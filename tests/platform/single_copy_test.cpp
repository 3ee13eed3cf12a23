// One copy of the game per user and screen: the claim made at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/single_copy.h"

namespace {
namespace fs = std::filesystem;
const char kName[] = "ヴェルミナサーガ";

// Sets an environment variable for one scope (unset when value is null).
class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~Env() {
    if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

std::string KeyOf(const char* display) {
  Env x("DISPLAY", display);
  return ScreenKey();
}

TEST(SingleCopyTest, EverySpellingOfOneLocalDisplayIsOneScreen) {
  const std::string local = KeyOf(":93");
  for (const char* same : {":93.0", ":93.1", "unix:93", "unix:93.0", "unix/:93", "unix/unix:93", ":093"})
    EXPECT_EQ(KeyOf(same), local) << same;
  // Over the network, even to this machine, is a server of its own (an ssh
  // tunnel, say); so are other numbers.
  for (const char* other : {":94", ":930", "localhost:93", "tcp/localhost:93", "example.org:93"})
    EXPECT_NE(KeyOf(other), local) << other;
  EXPECT_EQ(KeyOf("tcp/LocalHost:93.0"), KeyOf("localhost:93"));
  // Wayland alone names its own screens.
  Env no_x("DISPLAY", nullptr);
  Env w("WAYLAND_DISPLAY", "wayland-1");
  EXPECT_NE(ScreenKey(), local);
}

// A child that claims, says whether it got the claim, and holds it until
// killed.
struct Holder {
  pid_t pid = -1;
  bool claimed = false;
};

Holder ClaimInChild(const std::function<void()>& before = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (before) before();
    const char result = ClaimSingleCopy(kName) ? 'y' : 'n';
    if (write(fds[1], &result, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(fds[1]);
  char result = 0;
  const bool got = read(fds[0], &result, 1) == 1;
  close(fds[0]);
  return {child, got && result == 'y'};
}

void End(Holder& holder) {
  if (holder.pid <= 0) return;
  kill(holder.pid, SIGKILL);
  waitpid(holder.pid, nullptr, 0);
  holder.pid = -1;
}

// Ends a holder on every way out of a test, failed assertions included.
struct EndOnExit {
  Holder& holder;
  ~EndOnExit() { End(holder); }
};

// A first copy gets the claim and a second on the same screen does not;
// the claim is a lock named for the screen in folder, a private folder of
// this user.
void ExpectOneCopyClaimedIn(const fs::path& folder, const char* name) {
  Holder first = ClaimInChild();
  EXPECT_TRUE(first.claimed) << name;
  Holder second = ClaimInChild();
  EXPECT_FALSE(second.claimed) << name << ": two copies on one screen";
  End(second);
  End(first);
  struct stat st;
  ASSERT_EQ(lstat(folder.c_str(), &st), 0) << name;
  EXPECT_EQ(st.st_uid, geteuid()) << name;
  EXPECT_EQ(st.st_mode & 077, 0u) << name;
  bool found = false;
  for (const auto& entry : fs::directory_iterator(folder))
    found |= entry.path().filename().string().find(ScreenKey()) != std::string::npos;
  EXPECT_TRUE(found) << name;
}

class SingleCopyClaimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = fs::temp_directory_path() / ("vermina-runtime-" + std::to_string(getpid()));
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
  }
  void TearDown() override { fs::remove_all(runtime_); }
  fs::path runtime_;
};

TEST_F(SingleCopyClaimTest, SecondCopyOnTheSameScreenIsRefusedUntilTheFirstEnds) {
  Env xdg("XDG_RUNTIME_DIR", runtime_.c_str());
  Env display("DISPLAY", ":93");
  Holder first = ClaimInChild();
  ASSERT_TRUE(first.claimed);
  for (const char* spelling : {":93", ":93.0", "unix:93"}) {
    Env again("DISPLAY", spelling);
    Holder second = ClaimInChild();
    EXPECT_FALSE(second.claimed) << spelling;
    End(second);
  }
  {
    Env elsewhere("DISPLAY", ":94");
    Holder other_screen = ClaimInChild();
    EXPECT_TRUE(other_screen.claimed);
    End(other_screen);
  }
  // Killed outright, the first copy leaves nothing in the way.
  End(first);
  Holder next = ClaimInChild();
  EXPECT_TRUE(next.claimed);
  End(next);
}

// The usual runtime folder, which the tests cannot take away.
bool HasRunUserFolder() {
  struct stat st;
  const std::string path = "/run/user/" + std::to_string(geteuid());
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

// Without a runtime folder the claim goes to a private folder in the
// player's own home (state folder), never to one in the temporary folder,
// which another user can make first: the stranger's folder there, with the
// game's lock file held, neither stops the game nor lets a second copy in.
TEST_F(SingleCopyClaimTest, WithoutARuntimeFolderTheClaimStaysInThePlayersHome) {
  if (HasRunUserFolder()) GTEST_SKIP() << "/run/user/<uid> is the runtime folder here";
  const fs::path shared = fs::temp_directory_path() / ("vermina-shared-" + std::to_string(getpid()));
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
  Env xdg("XDG_RUNTIME_DIR", nullptr);
  Env tmp("TMPDIR", shared.c_str());
  Env display("DISPLAY", ":93");
  const std::string planted = (shared / ("vermina-" + std::to_string(geteuid()))).string();
  const std::string lock_name = std::string(kName) + " " + ScreenKey() + ".lock";
  Holder stranger;
  const EndOnExit end_stranger{stranger};
  if (geteuid() == 0) {
    stranger = ClaimInChild([&] {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
      mkdir(planted.c_str(), 0777);
      chmod(planted.c_str(), 0777);
      const int fd = open((planted + "/" + lock_name).c_str(), O_RDWR | O_CREAT, 0666);
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
    });
    ASSERT_TRUE(fs::exists(planted + "/" + lock_name));
  }
  struct Case {
    const char* name;
    std::string state_home;  // XDG_STATE_HOME, or unset when empty
    fs::path folder;         // where the claim must be
  };
  const Case cases[] = {
      {"state home", (runtime_ / "state").string(), runtime_ / "state" / "vermina-saga"},
      {"home", "", runtime_ / "home" / ".local" / "state" / "vermina-saga"},
      {"relative state home", "state", runtime_ / "home" / ".local" / "state" / "vermina-saga"},
  };
  for (const Case& c : cases) {
    Env home("HOME", (runtime_ / "home").c_str());
    Env state("XDG_STATE_HOME", c.state_home.empty() ? nullptr : c.state_home.c_str());
    ExpectOneCopyClaimedIn(c.folder, c.name);
    fs::remove_all(runtime_ / "state");
    fs::remove_all(runtime_ / "home");
  }
  End(stranger);
  // Nothing of ours in the temporary folder (the stranger's own claim
  // may be there).
  for (const auto& entry : fs::directory_iterator(shared)) {
    struct stat st;
    if (lstat(entry.path().c_str(), &st) == 0 && st.st_uid == geteuid()) {
      EXPECT_EQ(entry.path().string(), planted) << "made in the temporary folder";
    }
  }
  fs::remove_all(shared);
}

// With no runtime folder and no home that takes a private folder, the next
// place that can be made private keeps the claim: a state folder left open
// is closed, a squatted one passed over, and last a private folder in the
// temporary folder. When not even that can be had, the game runs and says
// once that the check is off.
TEST_F(SingleCopyClaimTest, TheNextPrivatePlaceKeepsTheClaim) {
  if (HasRunUserFolder()) GTEST_SKIP() << "/run/user/<uid> is the runtime folder here";
  const fs::path shared = fs::temp_directory_path() / ("vermina-shared-" + std::to_string(getpid()));
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
  const fs::path file = runtime_ / "a-file";
  std::ofstream(file) << "x";
  const fs::path home = runtime_ / "home";
  const fs::path temporary = shared / ("vermina-" + std::to_string(geteuid()));
  // A folder made by another user where the claim would go.
  Holder stranger;
  const EndOnExit end_stranger{stranger};
  const auto squat = [&](const fs::path& folder) {
    if (geteuid() != 0) return false;
    stranger = ClaimInChild([folder] {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
      mkdir(folder.c_str(), 0777);
    });
    return fs::exists(folder);
  };
  struct Case {
    const char* name;
    std::string home, state_home;  // unset when empty
    fs::path folder;               // where the claim must be
    fs::path squatted;             // made first by another user
  };
  const Case cases[] = {
      {"home takes no folder", (file / "home").string(), "", temporary, {}},
      {"state home a file, home takes no folder", (file / "home").string(), file.string(), temporary, {}},
      {"relative home", "home", "", temporary, {}},
      {"state folder open to others", home.string(), "", home / ".local/state/vermina-saga", {}},
      {"state home squatted", home.string(), shared.string(), home / ".local/state/vermina-saga",
       shared / "vermina-saga"},
  };
  Env xdg("XDG_RUNTIME_DIR", nullptr);
  Env tmp("TMPDIR", shared.c_str());
  Env display("DISPLAY", ":93");
  for (const Case& c : cases) {
    if (!c.squatted.empty() && !squat(c.squatted)) continue;
    fs::create_directories(home / ".local/state/vermina-saga");
    fs::permissions(home / ".local/state/vermina-saga", fs::perms::owner_all | fs::perms::group_read |
                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    Env h("HOME", c.home.c_str());
    Env state("XDG_STATE_HOME", c.state_home.empty() ? nullptr : c.state_home.c_str());
    ExpectOneCopyClaimedIn(c.folder, c.name);
    End(stranger);
    fs::remove_all(home);
    fs::remove_all(temporary);
    if (!c.squatted.empty()) fs::remove_all(c.squatted);
  }
  // Nowhere at all: the temporary folder's place taken by another user.
  if (squat(temporary)) {
    Env h("HOME", "home");
    ::testing::internal::CaptureStderr();
    Holder first = ClaimInChild();
    Holder second = ClaimInChild();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(first.claimed);
    EXPECT_TRUE(second.claimed);
    End(first);
    End(second);
    EXPECT_NE(said.find("the check for another copy on this screen is off"), std::string::npos) << said;
    EXPECT_NE(said.find(temporary.string() + " belongs to another user"), std::string::npos) << said;
  }
  End(stranger);
  fs::remove_all(shared);
}

// A runtime folder that others may write into is not trusted with the claim;
// the private fallback still keeps one copy per screen.
TEST_F(SingleCopyClaimTest, SharedFolderIsNotUsedForTheClaim) {
  if (HasRunUserFolder()) GTEST_SKIP() << "/run/user/<uid> is the runtime folder here";
  fs::permissions(runtime_, fs::perms::all, fs::perm_options::replace);
  const fs::path state_folder = fs::temp_directory_path() / ("vermina-state-" + std::to_string(getpid()));
  Env xdg("XDG_RUNTIME_DIR", runtime_.c_str());
  Env state("XDG_STATE_HOME", state_folder.c_str());
  Env display("DISPLAY", ":93");
  Holder first = ClaimInChild();
  EXPECT_TRUE(first.claimed);
  EXPECT_TRUE(fs::is_empty(runtime_));
  Holder second = ClaimInChild();
  EXPECT_FALSE(second.claimed);
  End(second);
  End(first);
  fs::remove_all(state_folder);
}
}  // namespace
