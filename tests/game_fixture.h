// A whole program run against the headless backend: start-up, then frames
// stepped one at a time with scripted keys. Each test gets a fresh run in a
// working folder of its own, with the repository's gazou/ and music/
// reachable and no Money.dat unless the test writes one.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/headless/controls.h"
#include "replay.h"
#include "platform/window.h"
#include "shell/frame_loop.h"
#include "shell/keys.h"
#include "shell/state.h"

class GameTest : public ::testing::Test {
 protected:
  // Makes the working folder; call StartGame() (or let Frames do it).
  void SetUp() override;
  void TearDown() override;

  // Fresh program start (after an optional Money.dat has been written).
  void StartGame();
  // Ends this program run and begins the next one in the same process, as
  // a test that follows this one would.
  void RestartGame();
  // Runs one frame with exactly these keys down.
  void Frame(std::initializer_list<int> keys = {});
  // Runs n frames with these keys down throughout.
  void Frames(int n, std::initializer_list<int> keys = {});
  // One frame with the key down, then one with nothing down: a tap.
  void Tap(int key);
  // A run in play from the next frame, as if the opening conversation were
  // over (it is tested on its own).
  void StartPlay();

  // The presented frame's pixel.
  uint32_t Shown(int x, int y) const { return HeadlessPresented()[y * 800 + x]; }
  void WriteMoneyFile(const std::vector<unsigned char>& bytes);
  std::vector<unsigned char> ReadMoneyFile() const;
  bool MoneyFileExists() const;

  // Every frame's keys since the start, so a run can be saved as a replay
  // (VERMINA_RECORD=<file> saves it when the test ends).
  Replay record_;

  std::filesystem::path folder_;
  std::filesystem::path old_folder_;
  bool started_ = false;
};
