// The folder the running binary is in, ending in '/', or "" when the
// system will not say (the browser has no such file).
#pragma once
#include <unistd.h>

#include <string>

inline std::string ProgramFolder() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string path(exe, size_t(n));
  return path.erase(path.rfind('/') + 1);
}
