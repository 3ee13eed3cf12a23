// The money file's file operations, the same on every host: core/files.cpp
// builds them from the steps each host implements (core/file_steps.h). While
// a demo is watched they touch no file: the demo gives what the file held
// when its run started and how each save went; a recording notes both.
// Paths are UTF-8; a relative path is taken from the working folder.
#pragma once
#include <string>

// Reads up to size bytes from the start of a plain file. Never blocks: a
// pipe, device or folder by that name is no file, and so is one that cannot
// be opened or a link that may not be followed (one a save would not
// follow either). Returns the number of bytes read, or -1 for no file.
int ReadPlainFile(const std::string& path, unsigned char* bytes, int size);

// Saves size bytes as the whole file at path. The bytes go to a fresh file
// beside the old one, renamed over it once they are on the disk, so a crash,
// a full disk or another copy saving at the same moment never leaves a half
// file; a folder that takes no new file has a plain file's bytes written
// over where they are. Through a link, the file it points to is the one
// saved and the link stays. One copy of the game saves into a folder at a
// time: another one saving is waited for up to lock_wait_ms. False when the
// bytes may not be saved (anything but a plain file by that name is not
// replaced).
bool SaveWholeFile(const std::string& path, const unsigned char* bytes, int size, int lock_wait_ms);
