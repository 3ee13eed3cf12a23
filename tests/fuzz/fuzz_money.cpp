// Any bytes as the money file: loading it never fails loudly and leaves
// either the file's first four bytes or the start amount.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_files.h"
#include "save/money_file.h"
#include "shell/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSession session;
  session.Write("Money.dat", data, size);
  session.EnterFolder();
  LoadMoney();
  int expected = 134450;
  if (size >= 4)
    expected = int(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                   uint32_t(data[3]) << 24);
  if (money != expected) std::abort();
  return 0;
}
