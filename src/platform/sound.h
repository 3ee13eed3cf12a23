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
// The player's two volumes: which one a clip follows (effects unless told),
// and each one in percent (0..100, clamped), applied after the clip's own
// volume. 100 leaves every sample as the clip's volume makes it, 0 is
// silence; between, the amplitude is (percent/100)^2, so that each step of
// ten is heard as about as big a step as the one before. Not part of any
// demo: a setting of the player's, never of the game's.
enum { kSoundEffect = 0, kSoundMusic = 1 };
int SetClipKind(int kind, int clip);
void SetMixVolume(int kind, int percent);
int MixVolume(int kind);
// Stops every instance of the clip.
int StopClip(int clip);
// 1 while any instance plays, 0 if none, -1 for an invalid handle.
int IsClipPlaying(int clip);
