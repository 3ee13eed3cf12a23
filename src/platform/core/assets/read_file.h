// Reading a whole file that must be a plain file of bounded size. Opening
// never blocks: a FIFO, a device or a folder under the name is refused at
// once instead of holding start-up until someone writes into it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum class FileRead {
  kOk,
  kMissing,     // no such file (or folder on the way)
  kNotRegular,  // a FIFO, device, socket or folder
  kTooLarge,    // more than the limit the caller gave
  kFailed,      // could not be opened or read for another reason
};

// Reads at most max_bytes; a larger file gives kTooLarge and no bytes.
FileRead ReadRegularFile(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes);
