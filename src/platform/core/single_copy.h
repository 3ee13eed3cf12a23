// One copy of the game per user and screen. Called by the backend as it
// starts, before any window is opened.
#pragma once
#include <string>

// Claims the game's name (its caption) for this user on the screen it would
// open on. False when another copy holds it; true when the claim is made,
// and also when the system gives no way to tell (the game then runs). The
// claim is released when the program ends, however it ends, and no other
// user can take it first.
bool ClaimSingleCopy(const char* name);
void ReleaseSingleCopy();

// The screen a copy started now would show on, as the claim names it: every
// spelling of one local display gives one key (for X, ":0", ":0.0",
// "unix:0" and "unix/:0" are the same server).
std::string ScreenKey();
