#include "shell/frame_loop.h"

int main() { return WinMain(); }
