// UTF-8 paths as Windows wants them: UTF-16, either slash a separator.
#pragma once
#include <windows.h>

#include <string>

inline std::wstring WidePath(const std::string& utf8) {
  if (utf8.empty()) return {};
  // A first call without a buffer gives the length in UTF-16 units; MB_ERR_INVALID_CHARS makes
  // malformed UTF-8 fail, so a bad path becomes an empty string.
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

inline std::string Utf8Path(const std::wstring& wide) {
  if (wide.empty()) return {};
  // Sized in the same two steps; no error flag is passed here, so ill-formed UTF-16 is not
  // refused.
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string utf8(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

// Opens a plain file (never a folder, pipe or device) with these rights;
// INVALID_HANDLE_VALUE otherwise.
inline HANDLE OpenPlainW(const std::wstring& path, DWORD access, DWORD share) {
  if (path.empty()) return INVALID_HANDLE_VALUE;
  HANDLE h = CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return h;
  // CreateFileW also opens pipes, consoles and character devices; GetFileType turns them away.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  BY_HANDLE_FILE_INFORMATION info;
  // A folder is refused by its attributes, and each refusal closes the handle first.
  if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}
