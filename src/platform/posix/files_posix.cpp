// The file operations of files.h on POSIX systems.
#include "platform/files.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Symbolic links followed before a chain counts as a loop (as the kernel does).
constexpr int kMostLinks = 40;
constexpr int kNameTries = 100;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Opens without ever waiting for a writer or reader at the other end of a
// pipe, and keeps the handle only for a plain file.
int OpenPlain(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// splitmix64 over the process id, a counter and the time: names differ
// between copies and between calls; O_EXCL settles the rare clash.
uint64_t NameNumber() {
  static uint64_t counter = 0;
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  uint64_t z = uint64_t(getpid()) << 32 ^ ++counter * 0x9E3779B97F4A7C15ull ^
               uint64_t(t.tv_sec) * 1000000000ull ^ uint64_t(t.tv_nsec);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

FileKind KindOfFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? FileKind::kMissing : FileKind::kOther;
  return S_ISREG(st.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

int ReadPlainFile(const std::string& path, unsigned char* bytes, int size) {
  // Looked at before it is opened: opening some devices does things.
  if (KindOfFile(path) != FileKind::kRegular) return -1;
  const int fd = OpenPlain(path, O_RDONLY);
  if (fd < 0) return -1;
  int got = 0;
  while (got < size) {
    const ssize_t n = read(fd, bytes + got, size_t(size - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += int(n);
  }
  close(fd);
  return got;
}

std::string FinalTarget(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string link(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = readlink(at.c_str(), link.data(), link.size());
    if (n < 0 || size_t(n) >= link.size()) return at;  // changed under us: let the write decide
    link.resize(size_t(n));
    at = link[0] == '/' ? link : FolderOf(at) + "/" + link;
  }
  return {};
}

FileHandle CreateFileBeside(const std::string& path, std::string& made) {
  static const char kDigits[] = "0123456789abcdef";
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string name = path + ".";
    for (uint64_t n = NameNumber(), i = 0; i < 12; ++i, n >>= 4) name += kDigits[n & 15];
    name += ".tmp";
    // O_EXCL: made here, or not at all; a link by that name is not followed.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return kNoHandle;
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
    made = name;
    return fd;
  }
  return kNoHandle;
}

bool WriteAndSync(FileHandle file, const unsigned char* bytes, int size) {
  const int fd = int(file);
  int done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd, bytes + done, size_t(size - done), off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += int(n);
  }
  return ftruncate(fd, off_t(size)) == 0 && fsync(fd) == 0;
}

bool CloseFileHandle(FileHandle handle) { return handle != kNoHandle && close(int(handle)) == 0; }

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

bool RenameOver(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

bool SyncFolderOf(const std::string& path) {
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a folder (and keep renames anyway).
  const bool ok = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  close(fd);
  return ok;
}

FileHandle OpenPlainFileForWriting(const std::string& path) {
  const int fd = OpenPlain(path, O_WRONLY);
  return fd < 0 ? kNoHandle : fd;
}

FileHandle LockFolderOf(const std::string& path, int wait_ms) {
  // The folder itself is locked, so no lock file is left in it and a
  // read-only folder can be locked too.
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return kNoHandle;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno == EINTR) continue;
    // A file system without locks: no copy can hold it, so none is shut out.
    if (errno != EWOULDBLOCK) return fd;
    if (std::chrono::steady_clock::now() >= give_up) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  close(fd);
  return kNoHandle;
}
