#include "game_fixture.h"

#include "shell/scenes.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// The asset folder `name` of the repository made visible in `folder`: a
// link to the folder where the system has them, else each file hard-linked
// (or, across file systems, copied) into a folder of its own.
void ShareAssets(const fs::path& root, const fs::path& folder, const char* name) {
  if (!fs::exists(root / name)) return;
  std::error_code ec;
  fs::create_directory_symlink(root / name, folder / name, ec);
  if (!ec) return;
  fs::create_directory(folder / name);
  for (const fs::directory_entry& file : fs::directory_iterator(root / name)) {
    const fs::path to = folder / name / file.path().filename();
    fs::create_hard_link(file.path(), to, ec);
    if (ec) fs::copy_file(file.path(), to);
  }
}
}  // namespace

void GameTest::SetUp() {
  old_folder_ = fs::current_path();
  // Tests run from the repository root; the assets are linked in.
  fs::path root = old_folder_;
  folder_ = fs::temp_directory_path() /
            ("vermina-test-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  for (const char* dir : {"gazou", "music"}) ShareAssets(root, folder_, dir);
  fs::current_path(folder_);
  HeadlessReset();
}

void GameTest::TearDown() {
  if (started_) ShutDown();
  if (const char* path = std::getenv("VERMINA_RECORD"); path && started_) {
    std::ofstream(old_folder_ / path) << FormatReplay(record_);
  }
  fs::current_path(old_folder_);
  std::error_code ec;
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(folder_, ec);
}

void GameTest::StartGame() {
  ASSERT_FALSE(started_);
  ASSERT_EQ(StartUp(), 0);
  started_ = true;
}

void GameTest::RestartGame() {
  if (started_) ShutDown();
  started_ = false;
  HeadlessReset();
  StartGame();
}

void GameTest::Frame(std::initializer_list<int> keys) {
  if (!started_) StartGame();
  HeadlessSetKeys(std::vector<int>(keys));
  AddFrame(record_, std::vector<int>(keys));
  RunFrame();
}

void GameTest::Frames(int n, std::initializer_list<int> keys) {
  for (int i = 0; i < n; ++i) Frame(keys);
}

void GameTest::Tap(int key) {
  Frame({key});
  Frame();
}

void GameTest::StartPlay() {
  StartGame();
  title_on = false;
  talk_pending = false;
  battle_mode = kModePlay;
  StartBattle();
  Frame();  // the battle first runs in the frame after it was raised
}

void GameTest::WriteMoneyFile(const std::vector<unsigned char>& bytes) {
  record_.money_file = bytes;
  std::ofstream out(folder_ / "Money.dat", std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<unsigned char> GameTest::ReadMoneyFile() const {
  std::ifstream in(folder_ / "Money.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool GameTest::MoneyFileExists() const { return fs::exists(folder_ / "Money.dat"); }
