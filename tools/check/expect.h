// The checkers' tally: one line per broken rule, a count at the end.
#pragma once

#include <cstdio>
#include <string>

namespace check {

inline int passed = 0, failed = 0;

inline void Expect(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

// Prints "N passed, N failed" and gives the exit code.
inline int Summary() {
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace check
