// Where the game's files live: the pictures and sounds, and the folder the
// money file is kept in. Plain file-system rules, the same for every backend.
#pragma once
#include <string>

// The folder that holds gazou/ and music/, ending in '/', or "" for the
// working folder. The working folder wins whenever it has both of them
// (a game run from the repository or a copied game folder); otherwise the
// data folder installed beside the binary, when it has them.
std::string AssetFolder();
// The data folder installed with the binary ("" when unknown), ending in '/'.
std::string InstalledDataFolder();

// The folder a player's money file is kept in when the game is started
// from somewhere that is not a game folder: $XDG_DATA_HOME (else
// ~/.local/share) plus "vermina-saga". "" when neither variable is usable.
std::string PlayerDataFolder();
// The folder the player's settings file is kept in: $XDG_CONFIG_HOME
// (else ~/.config) plus "vermina-saga"; on Windows the roaming
// application-data folder's "vermina-saga". With make, a missing folder is
// made, private to the player. "" when there is none (or it cannot be made).
std::string PlayerSettingsFolder(bool make);
// Called once by the shipped game before start-up: a working folder that
// holds a Money.dat, or gazou/ and music/, is a game folder and is kept;
// any other (a desktop launcher's, an empty one) is left for the player's
// data folder, created when missing. Returns false, with the reason in
// why, when that folder cannot be made or entered; the game then stays
// where it is.
bool SettleWorkingFolder(std::string& why);
