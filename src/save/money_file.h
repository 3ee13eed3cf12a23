// The money file "Money.dat" in the working folder: the player's yen as 4
// bytes, signed, little-endian.
#pragma once

// Start-up: money from the file, or 134450 when there is none.
void LoadMoney();
// Writes money plus the refund of every bought upgrade. True only when all
// 4 bytes reached the disk; the old file stays whole otherwise.
bool SaveMoney();
