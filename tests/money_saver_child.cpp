// Saves the money over and over, alternating between two amounts, with a
// short pause between saves, until it is killed. Writes one byte to stdout
// once the first save is on the disk.
// Usage: money_saver_child FIRST SECOND (in the folder of the money file).
#include <cstdlib>

#include <unistd.h>

#include "save/money_file.h"
#include "shell/state.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int amounts[2] = {std::atoi(argv[1]), std::atoi(argv[2])};
  SetStartValues();
  for (long n = 0;; ++n) {
    money = amounts[n % 2];
    // A save gives up when another copy holds the folder for long (on a
    // busy machine, a sync can take that long): pressed again, as a player
    // would, a few times.
    int tries = 0;
    while (!SaveMoney())
      if (++tries == 20) return 1;
    if (n == 0 && write(STDOUT_FILENO, "r", 1) != 1) return 1;
    // A player saves at most once a frame; this still keeps two savers'
    // saves overlapping, and lets each take its turn at the folder.
    usleep(500);
  }
}
