// Sounds: effects decoded in full at load, music decoded while it plays;
// three playback instances each.
#pragma once

enum { kPlayWait = 0, kPlayBackground = 1, kPlayLoop = 3 };

// Handle, or -1 when the file is missing or cannot be decoded.
int LoadClip(const char* path, int instances, int option);
// Volume 0..255 (clamped) for present and later plays; about sqrt(v/255) in amplitude.
int SetClipVolume(int volume, int clip);
// Starts the next instance from the beginning (cutting it off if it still
// plays). Wait mode returns when the sound ends or the window closes.
int PlayClip(int clip, int mode, int from_start);
// Stops every instance of the clip.
int StopClip(int clip);
// 1 while any instance plays, 0 if none, -1 for an invalid handle.
int IsClipPlaying(int clip);
