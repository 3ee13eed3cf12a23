// ReadRegularFile on Windows: a folder, pipe or device by that name is
// refused without waiting on it.
#include "platform/core/assets/read_file.h"

#include <algorithm>

#include "paths.h"

// Checks the name's attributes before opening, so a folder is refused without a handle. The bytes
// come back empty unless the result is kOk.
FileRead ReadRegularFile(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const std::wstring wide = WidePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::kMissing
                                                                          : FileRead::kFailed;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileRead::kNotRegular;
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FileRead::kFailed;
  FileRead result = FileRead::kOk;
  LARGE_INTEGER size;
  // A name that opens as anything other than a disk file is refused here.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    result = FileRead::kNotRegular;
  } else if (!GetFileSizeEx(h, &size)) {
    result = FileRead::kFailed;
  } else if (uint64_t(size.QuadPart) > max_bytes) {
    result = FileRead::kTooLarge;
  } else {
    // The file may still grow while it is read: one byte past the limit tells.
    bytes.resize(size_t(size.QuadPart) + 1);
    size_t used = 0;
    for (;;) {
      if (used == bytes.size()) {
        if (used > max_bytes) break;
        // The buffer doubles, but never past one byte over the limit. With size 10 and max_bytes
        // 100, the buffer starts at 11 bytes; once full it grows to min(101, 22) = 22.
        bytes.resize(std::min(max_bytes + 1, used * 2));
      }
      DWORD n = 0;
      // ReadFile takes a DWORD count, so each read asks for at most 1 GiB.
      const DWORD want = DWORD(std::min<size_t>(bytes.size() - used, 1u << 30));
      if (!ReadFile(h, bytes.data() + used, want, &n, nullptr)) {
        result = FileRead::kFailed;
        break;
      }
      // A successful read of zero bytes is the end of the file.
      if (n == 0) break;
      used += n;
    }
    // More than max_bytes read means the file grew past the limit during the read.
    if (result == FileRead::kOk && used > max_bytes) result = FileRead::kTooLarge;
    bytes.resize(result == FileRead::kOk ? used : 0);
    bytes.shrink_to_fit();
  }
  CloseHandle(h);
  return result;
}
