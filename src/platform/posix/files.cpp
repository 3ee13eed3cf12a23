// The file steps of core/file_steps.h on POSIX systems.
#include "platform/core/file_steps.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <deque>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Symbolic links followed before a chain counts as a loop (as the kernel does).
constexpr int kMostLinks = 40;
constexpr int kNameTries = 100;
// A fresh file's name: the path, a dot, 12 hexadecimal digits, ".tmp".
const char kDigits[] = "0123456789abcdef";
constexpr size_t kNameDigits = 12;
const char kNameEnd[] = ".tmp";

// Exactly what CreateFileBeside names its files after base ("Money.dat.").
bool IsLeftoverName(const std::string& name, const std::string& base) {
  const size_t end = sizeof kNameEnd - 1;
  if (name.size() != base.size() + kNameDigits + end || name.compare(0, base.size(), base) != 0 ||
      name.compare(name.size() - end, end, kNameEnd) != 0)
    return false;
  for (size_t i = base.size(); i < base.size() + kNameDigits; ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
  return true;
}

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

// Where path leads, every symbolic link on the way followed by hand, each
// only as far as the kernel's protected-symlink rule allows: in a folder
// that anyone may write into and only owners may delete from (sticky and
// world-writable, like /tmp or a shared game folder), a link is followed
// only when it is ours or the folder owner's. Otherwise another user could
// plant "Money.dat -> a file of yours" there, and the save would cut that
// file to 4 bytes and the load take its first bytes for money.
enum class Route { kReached, kRefused, kLoop };

// The names between the slashes of a path, in order.
std::deque<std::string> PartsOf(const std::string& path) {
  std::deque<std::string> parts;
  for (size_t from = 0; from <= path.size();) {
    size_t slash = path.find('/', from);
    if (slash == std::string::npos) slash = path.size();
    if (slash > from) parts.push_back(path.substr(from, slash - from));
    from = slash + 1;
  }
  return parts;
}

Route FollowLinks(const std::string& path, std::string& reached) {
  reached = path;
  if (path.empty()) return Route::kReached;
  std::deque<std::string> ahead = PartsOf(path);
  // Only real folders go into at: a ".." after it means what it says.
  std::string at = path[0] == '/' ? "/" : ".";
  bool followed = false;
  int links = 0;
  while (!ahead.empty()) {
    const std::string part = ahead.front();
    ahead.pop_front();
    if (part == ".") continue;
    const std::string next = at == "/" ? "/" + part : at + "/" + part;
    struct stat st;
    if (lstat(next.c_str(), &st) != 0) {
      // Nothing there (yet): what follows holds no link; the write decides.
      at = next;
      for (const std::string& rest : ahead) at += "/" + rest;
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      at = next;
      continue;
    }
    if (++links > kMostLinks) return Route::kLoop;
    struct stat folder;
    if (stat(at.c_str(), &folder) != 0) return Route::kRefused;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    if (shared && st.st_uid != geteuid() && st.st_uid != folder.st_uid) return Route::kRefused;
    std::string link(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = readlink(next.c_str(), link.data(), link.size());
    if (n <= 0 || size_t(n) >= link.size()) return Route::kRefused;  // changed under us
    link.resize(size_t(n));
    const std::deque<std::string> inside = PartsOf(link);
    ahead.insert(ahead.begin(), inside.begin(), inside.end());
    if (link[0] == '/') at.assign(1, '/');  // from the top
    followed = true;
  }
  // No link on the way: the path as given.
  if (followed) reached = at;
  return Route::kReached;
}
}  // namespace

FileKind KindOfFile(const std::string& path) {
  std::string reached;
  const Route route = FollowLinks(path, reached);
  if (route != Route::kReached) return FileKind::kOther;
  struct stat st;
  if (lstat(reached.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? FileKind::kMissing : FileKind::kOther;
  return S_ISREG(st.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

int HostReadPlainFile(const std::string& path, unsigned char* bytes, int size) {
  // A link that may not be followed leads to no file.
  std::string reached;
  if (FollowLinks(path, reached) != Route::kReached) return -1;
  // Looked at before it is opened: opening some devices does things.
  if (KindOfFile(reached) != FileKind::kRegular) return -1;
  // A link put in its place since is not followed.
  const int fd = OpenPlain(reached, O_RDONLY | O_NOFOLLOW);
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
  std::string reached;
  return FollowLinks(path, reached) == Route::kReached ? reached : std::string();
}

FileHandle CreateFileBeside(const std::string& path, std::string& made) {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string name = path + ".";
    for (uint64_t n = NameNumber(), i = 0; i < kNameDigits; ++i, n >>= 4) name += kDigits[n & 15];
    name += kNameEnd;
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

void RemoveLeftoversBeside(const std::string& path) {
  const std::string folder = FolderOf(path);
  const size_t slash = path.find_last_of('/');
  const std::string base = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (!IsLeftoverName(name, base)) continue;
    // Only a plain file of ours: never a link, a folder, or another user's.
    const std::string at = folder + "/" + name;
    struct stat st;
    if (lstat(at.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
      unlink(at.c_str());
  }
  closedir(listing);
}

#ifndef __EMSCRIPTEN__
// A file-size limit (ulimit -f) answers a write past it with SIGXFSZ, which
// ends the program unless caught. Held back for the write, which then fails
// with EFBIG as on a full disk, and taken off again before letting go.
class HoldFileSizeSignal {
 public:
  HoldFileSizeSignal() {
    sigemptyset(&signal_);
    sigaddset(&signal_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signal_, &before_);
  }
  ~HoldFileSizeSignal() {
    const timespec now{};
    while (sigtimedwait(&signal_, nullptr, &now) == SIGXFSZ) {
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }

 private:
  sigset_t signal_, before_;
};
#else
// The browser's file system has no size limit.
struct HoldFileSizeSignal {
  HoldFileSizeSignal() {}
};
#endif

bool WriteAndSync(FileHandle file, const unsigned char* bytes, int size) {
  const int fd = int(file);
  const HoldFileSizeSignal hold;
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

FileHandle OpenFileToRecord(const std::string& path, bool& made) {
  made = false;
  const std::string target = FinalTarget(path);
  if (target.empty()) return kNoHandle;
  // O_NOFOLLOW: a link put at the end of the chain since is not followed.
  int fd = OpenPlain(target, O_RDWR | O_NOFOLLOW);
  if (fd < 0 && errno == ENOENT) {
    // O_EXCL: made here, or not at all.
    fd = open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    made = fd >= 0;
  }
  if (fd < 0) return kNoHandle;
  // One recording into a file at a time: two copies (on two screens) would
  // mix their chunks. A file system without locks cannot tell.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(fd);
    made = false;
    return kNoHandle;
  }
  return fd;
}

int ReadFileStart(FileHandle file, unsigned char* bytes, int size) {
  int got = 0;
  while (got < size) {
    const ssize_t n = pread(int(file), bytes + got, size_t(size - got), off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += int(n);
  }
  return got;
}

bool IsSameFile(FileHandle file, const std::string& path) {
  struct stat open_one, named;
  return fstat(int(file), &open_one) == 0 && stat(path.c_str(), &named) == 0 &&
         open_one.st_dev == named.st_dev && open_one.st_ino == named.st_ino;
}

bool EmptyFile(FileHandle file) { return ftruncate(int(file), 0) == 0 && lseek(int(file), 0, SEEK_SET) == 0; }

bool AppendToFile(FileHandle file, const char* bytes, size_t size) {
  const HoldFileSizeSignal hold;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(int(file), bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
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
