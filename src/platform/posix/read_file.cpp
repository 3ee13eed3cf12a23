/*
 * Reads a whole regular file into a byte buffer and reports the outcome as a FileRead value. The
 * buffer starts at the size fstat gives plus one byte and doubles when full, capped at max_bytes +
 * 1, so a file that grew past the limit is caught. On any result but kOk the buffer comes back
 * empty.
 */
#include "platform/core/assets/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

FileRead ReadRegularFile(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // A missing file, or a path through something that is not a folder, is kMissing; any other open
  // error is kFailed.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kFailed;
  FileRead result = FileRead::kOk;
  struct stat info;
  if (fstat(fd, &info) != 0) {
    result = FileRead::kFailed;
  } else if (!S_ISREG(info.st_mode)) {
    result = FileRead::kNotRegular;
  } else if (uint64_t(info.st_size) > max_bytes) {
    result = FileRead::kTooLarge;
  } else {
    // The file may still grow while it is read: one byte past the limit
    // tells.
    bytes.resize(size_t(info.st_size) + 1);
    size_t used = 0;
    for (;;) {
      if (used == bytes.size()) {
        if (used > max_bytes) break;
        // With max_bytes 100 and a stat size of 10, the buffer starts at 11; filled, it grows to
        // min(101, 22) = 22.
        bytes.resize(std::min(max_bytes + 1, used * 2));
      }
      const ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = FileRead::kFailed;
        break;
      }
      if (n == 0) break;
      used += size_t(n);
    }
    if (result == FileRead::kOk && used > max_bytes) result = FileRead::kTooLarge;
    bytes.resize(result == FileRead::kOk ? used : 0);
    bytes.shrink_to_fit();
  }
  close(fd);
  return result;
}
