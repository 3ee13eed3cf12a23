// The money file "Money.dat" in the working folder: the player's yen as 4
// bytes, signed, little-endian.
#pragma once

// Where the money file is, from the working folder.
inline constexpr char kMoneyPath[] = "Money.dat";

// Start-up: money from the file, or 134450 when there is none.
void LoadMoney();
// Writes money plus the refund of every bought upgrade, through a link to
// the file it points to. True only when all 4 bytes reached the disk. The
// old file stays whole otherwise, and anything by that name that is not a
// plain file (a folder, a pipe) is left alone and the save fails.
bool SaveMoney();
