// Processor time of the calling thread, for benchmarks that time single
// frames without counting what other threads (audio, read-ahead) do.
#pragma once
#include <time.h>

inline double ThreadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
