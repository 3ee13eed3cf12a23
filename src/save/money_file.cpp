#include "save/money_file.h"

#include "shell/state.h"

void LoadMoney() { money = 134450; }
bool SaveMoney() { return false; }
