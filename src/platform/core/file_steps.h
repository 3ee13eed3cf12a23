// The steps the money file's file operations (platform/files.h) are built
// from, in core/files.cpp. Each host implements them in its folder
// (posix/files.cpp, windows/files.cpp). Paths are UTF-8; a relative path is
// taken from the working folder.
#pragma once
#include <cstdint>
#include <string>

// An open file, folder or lock; kNoHandle when there is none.
using FileHandle = intptr_t;
constexpr FileHandle kNoHandle = -1;

enum class FileKind {
  kMissing,  // nothing there (or a link to nothing)
  kRegular,  // a plain file
  kOther,    // a folder, pipe, device, socket, or anything that cannot be looked at
};
// What a read or write through the path would reach, links followed as
// FinalTarget does; kOther for a link that may not be followed.
FileKind KindOfFile(const std::string& path);

// Reads up to size bytes from the start of a plain file. Never blocks: a
// pipe, device or folder by that name is no file, and so is one that cannot
// be opened or a link that may not be followed (see FinalTarget). Returns the number of bytes read, or -1 for no file.
int HostReadPlainFile(const std::string& path, unsigned char* bytes, int size);

// Where a write through the path lands: the path itself, or, when it names a
// symbolic link, the file at the end of its chain of links (which need not
// exist yet). Empty when the links go round in a loop, or when one of them
// lies in a folder anyone may write into (sticky, world-writable) and
// belongs neither to this user nor to the folder's owner: such a link is
// not followed (as the kernel's protected-symlink rule has it).
std::string FinalTarget(const std::string& path);

// A fresh file beside path (same folder), under a name no other file has had
// and no other copy of the game will pick; it never opens, follows or
// truncates anything already there. It takes the access rights of the file
// at path, when there is one. Puts the new file's path in made; kNoHandle
// when the folder does not allow a new file.
FileHandle CreateFileBeside(const std::string& path, std::string& made);
// Removes what earlier saves of path left behind when they were cut off
// mid-way (killed, a power cut): files CreateFileBeside made beside path,
// named exactly as it names them, that are plain files of this user.
// Nothing else is touched. Only while holding the folder (LockFolderOf),
// when no other copy can be making one.
void RemoveLeftoversBeside(const std::string& path);
// Writes all bytes at the start of an open file, cuts the file there, and
// waits until they are on the disk. False on any shortfall.
bool WriteAndSync(FileHandle file, const unsigned char* bytes, int size);
// Closes a file, folder or lock; false when the system reports an error
// (for a file written, that means its bytes may not all be saved).
bool CloseFileHandle(FileHandle handle);
// Removes a file this program made (a temporary file it gives up).
void RemoveFile(const std::string& path);
// Puts the file from in the place of to, in one step: a reader sees either
// the old file whole or the new one, never neither. Both are in one folder.
bool RenameOver(const std::string& from, const std::string& to);
// Makes the folder holding path keep its latest renames across a power cut.
bool SyncFolderOf(const std::string& path);

// Opens an existing plain file for writing in place (no new file is made,
// nothing is cut yet). kNoHandle when it is missing, not plain, or cannot be
// written. Never blocks.
FileHandle OpenPlainFileForWriting(const std::string& path);

// A demo being recorded. Opens the file at path to read and write without
// cutting it, or makes it when nothing is there (made says which): an
// existing file through its chain of links (FinalTarget), a new one only
// at the end of that chain, and never through a link put in its place
// meanwhile. kNoHandle when it is not a plain file, cannot be had, or
// another program records into it. Never blocks.
FileHandle OpenFileToRecord(const std::string& path, bool& made);
// Up to size bytes from the start of an open file; the count read.
int ReadFileStart(FileHandle file, unsigned char* bytes, int size);
// Whether path, links followed, leads to the very file that is open (the
// same file on the same disk, whatever its names).
bool IsSameFile(FileHandle file, const std::string& path);
// Cuts an open file to nothing; writes then go from its start.
bool EmptyFile(FileHandle file);
// Writes all bytes after the last ones written; false on any shortfall.
bool AppendToFile(FileHandle file, const char* bytes, size_t size);

// Holds the folder that holds path for this program alone, against every
// other copy of the game (on any display) that asks the same, waiting up to
// wait_ms for one that holds it. Released by CloseFileHandle or when the
// program ends, however it ends. kNoHandle when it could not be had.
FileHandle LockFolderOf(const std::string& path, int wait_ms);

// Built from the steps above (files.cpp): saves the bytes as the whole file
// as SaveWholeFile does, with no demo standing in; for the player's own
// files that no demo holds.
bool SaveThroughSteps(const std::string& path, const unsigned char* bytes, int size, int lock_wait_ms);
