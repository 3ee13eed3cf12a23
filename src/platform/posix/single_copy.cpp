// One copy per user and screen on POSIX systems: an exclusive lock on a file
// in the user's own runtime folder (or, without one, in the user's state
// folder), named after the game and the screen. The kernel drops the lock
// when the process ends, killed or not, and the folder is the user's alone,
// so nobody else can hold the name.
#include "platform/core/single_copy.h"

#include <cerrno>
#include <cstdlib>
#include <string>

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

// $XDG_RUNTIME_DIR, as the desktop session makes it; else the usual place
// for it; else a private folder in the player's own state folder. Never one
// in the temporary folder: anyone can make a folder there first, and a
// folder someone else made is not used, which would switch the check off.
// A folder someone else made in the runtime's place is not used either.
std::string RuntimeFolder(bool& shared_home) {
  shared_home = false;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && PrivateFolder(xdg)) return xdg;
  const std::string uid = std::to_string(geteuid());
  if (PrivateFolder("/run/user/" + uid)) return "/run/user/" + uid;
  // Relative values are to be ignored, as the base directory rules say.
  std::string state;
  const char* state_home = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (state_home && state_home[0] == '/')
    state = state_home;
  else if (home && home[0] == '/')
    state = std::string(home) + "/.local/state";
  else
    return {};
  const std::string own = state + "/vermina-saga";
  if (!MakeFolders(own)) return {};
  shared_home = true;
  return PrivateFolder(own) ? own : std::string();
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
  const std::string folder = RuntimeFolder(shared_home);
  if (folder.empty()) return true;  // nowhere safe to keep the claim: cannot tell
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
  if (fd < 0) return true;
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
