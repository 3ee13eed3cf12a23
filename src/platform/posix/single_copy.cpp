// One copy per user and screen on POSIX systems: an exclusive lock on a file
// in the user's own runtime folder (or, without one, in the user's state
// folder, or last in a private folder in the temporary folder), named after
// the game and the screen. The kernel drops the lock
// when the process ends, killed or not, and the folder is the user's alone,
// so nobody else can hold the name.
#include "platform/core/single_copy.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int claim_fd = -1;

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// An X display is [protocol/][host]:number[.screen]. The screen is the same
// server; an empty host, "unix" and the "unix" protocol all mean the local
// socket. A host name or address means a connection over the network (an
// ssh tunnel, say), which is a server of its own even when it is local.
std::string XDisplayKey(const std::string& display) {
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos) return "x-" + display;
  std::string number = display.substr(colon + 1);
  if (const size_t dot = number.find('.'); dot != std::string::npos) number.resize(dot);
  std::string host = display.substr(0, colon), protocol;
  if (const size_t slash = host.find('/'); slash != std::string::npos) {
    protocol = host.substr(0, slash);
    host = host.substr(slash + 1);
  }
  if (!IsDigits(number) || number.size() > 9 || host.find(':') != std::string::npos)
    return "x-" + display;  // a form we do not know: taken as written
  number = std::to_string(std::stol(number));
  const bool local_protocol = protocol.empty() || protocol == "unix" || protocol == "local";
  if (local_protocol && (host.empty() || host == "unix")) return "x-local-" + number;
  if (protocol == "tcp" || protocol == "inet" || protocol == "inet6") protocol.clear();
  for (char& c : host)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return "x-" + (protocol.empty() ? "" : protocol + "/") + host + "-" + number;
}

// A folder that is ours alone: a real folder (not a link), owned by us,
// that nobody else may write into or list.
bool PrivateFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && path[0] == '/' && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// mkdir -p, each new folder private to the player.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// A folder of the game's that this user owns, made if missing, and kept
// private: one left open to others by a umask or a copy is closed again.
// Empty with the reason when it cannot be had (someone else's folder, a
// file in the way, a home that takes no folder).
std::string OwnFolder(const std::string& path, std::string& why) {
  if (!MakeFolders(path)) return why = path + ": " + std::strerror(errno), std::string();
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return why = path + ": " + std::strerror(errno), std::string();
  struct stat st;
  const bool ours = fstat(fd, &st) == 0 && st.st_uid == geteuid();
  if (ours && (st.st_mode & 077) != 0) fchmod(fd, 0700);
  close(fd);
  if (!ours) return why = path + " belongs to another user", std::string();
  if (!PrivateFolder(path)) return why = path + " cannot be made private", std::string();
  return path;
}

// Where the claim is kept: $XDG_RUNTIME_DIR, as the desktop session makes
// it; else the usual place for it; else a private folder in the player's
// own state folder ($XDG_STATE_HOME, then ~/.local/state); and only when
// none of these can be had, a private folder in the temporary folder,
// which another user could have made first (then it is not used). A folder
// someone else made is never used, nor is a runtime folder others may
// write into. shared_home: the folder may be seen by other machines.
std::string ClaimFolder(bool& shared_home, std::string& why) {
  shared_home = false;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && PrivateFolder(xdg)) return xdg;
  why = xdg ? std::string("XDG_RUNTIME_DIR is not a private folder") : "no XDG_RUNTIME_DIR";
  const std::string uid = std::to_string(geteuid());
  if (PrivateFolder("/run/user/" + uid)) return "/run/user/" + uid;
  // Relative values are to be ignored, as the base directory rules say.
  std::vector<std::string> states;
  const char* state_home = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (state_home && state_home[0] == '/') states.push_back(std::string(state_home) + "/vermina-saga");
  if (home && home[0] == '/') states.push_back(std::string(home) + "/.local/state/vermina-saga");
  if (states.empty()) why += "; no absolute HOME or XDG_STATE_HOME";
  for (const std::string& state : states) {
    std::string failed;
    if (std::string own = OwnFolder(state, failed); !own.empty()) return shared_home = true, own;
    why += "; " + failed;
  }
  const char* tmp = std::getenv("TMPDIR");
  const std::string temporary = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/vermina-" + uid;
  std::string failed;
  if (std::string own = OwnFolder(temporary, failed); !own.empty()) return own;
  why += "; " + failed;
  return {};
}

// Said once a run: two copies may then share a screen (saves stay whole:
// each save holds the money file's folder).
void SayCheckIsOff(const std::string& why) {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "ヴェルミナサーガ: the check for another copy on this screen is off (%s).\n", why.c_str());
}
}  // namespace

std::string ScreenKey() {
  const char* x = std::getenv("DISPLAY");
  if (x && *x) return XDisplayKey(x);
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland && *wayland) return std::string("wayland-") + wayland;
  return "none";
}

bool ClaimSingleCopy(const char* name) {
  if (claim_fd >= 0) return true;
  bool shared_home = false;
  std::string why;
  const std::string folder = ClaimFolder(shared_home, why);
  // Nowhere safe to keep the claim: the game runs, and says it cannot tell.
  if (folder.empty()) return SayCheckIsOff("no private folder for its lock: " + why), true;
  std::string file = std::string(name) + " " + ScreenKey();
  // A home folder may be shared by several machines, whose screens are
  // their own: the claim there names the machine too.
  char host[256] = {};
  if (shared_home && gethostname(host, sizeof host - 1) == 0 && host[0]) file += std::string(" ") + host;
  file += ".lock";
  for (char& c : file)
    if (c == '/') c = '_';
  const int fd = open((folder + "/" + file).c_str(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) return SayCheckIsOff(folder + "/" + file + ": " + std::strerror(errno)), true;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    claim_fd = fd;
    return true;
  }
  const bool held = errno == EWOULDBLOCK;
  close(fd);
  return !held;
}

void ReleaseSingleCopy() {
  if (claim_fd >= 0) close(claim_fd);
  claim_fd = -1;
}
