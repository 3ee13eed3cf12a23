// The player's settings: how the game looks and sounds to this player,
// kept in a small text file of the player's own (docs/settings.md). They
// are never part of a demo or of the money file: nothing the game plays
// depends on them.
#pragma once
#include <string>

struct PlayerSettings {
  std::string language;  // a language code ("ja", "en"), "" for the system's
  int music = 100;       // the music volume, 0..100 %
  int effects = 100;     // the effects volume, 0..100 %
  bool full_screen = false;
  int scale = 1;  // the window, 1..16 times 800 x 600
};

// The settings file ("" when the player has no settings folder). With
// make_folder, a missing folder is made first.
std::string SettingsFilePath(bool make_folder);
// The settings the file holds. A missing file gives the defaults; so does
// one that is no plain file, is too large or is not a settings file, with
// one line on stderr saying which file and why. Never blocks (a pipe is no
// file).
PlayerSettings ReadSettingsFile(const std::string& path);
// Saves them as the money file is saved: whole or not at all. False when
// they could not be saved.
bool WriteSettingsFile(const std::string& path, const PlayerSettings& settings);

// The file's text for these settings, and back: false, with the reason in
// why, for a text that is not a settings file (out is then untouched).
std::string SettingsText(const PlayerSettings& settings);
bool ReadSettingsText(const std::string& text, PlayerSettings& out, std::string& why);
