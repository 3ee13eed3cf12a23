// The sound mixer, run by the backend's audio callback (or on demand in
// tests). Internal to the platform layer.
#pragma once
#include <cstdint>

// Adds every playing instance into frames stereo frames of out, clipped to
// 16 bits, and moves the instances on. The caller holds the audio lock.
void MixAudio(int16_t* out, int frames);
// Moves every playing instance on by frames without making a sample (no
// music is decoded), for time that passes unheard.
void AdvanceAudio(int64_t frames);
// Loudness law: amplitude factor for a volume 0..255.
double VolumeFactor(int volume);
// The player's volume for a kind as an amplitude factor on top of the
// clip's own: 1.0 at 100 %.
double MixFactor(int percent);
// Sounds whose files were still on their way when loaded: each one now in
// place is made ready and the plays asked for meanwhile start; one that
// will never come is from then on a missing sound. Once per frame, and
// while a wait play waits.
void CompleteArrivedClips();
// Frees every clip (at StopPlatform).
void ReleaseClips();

// A second mixer kept in step with this one: the browser's audio thread
// mixes from its own copy of the clips, so the page's main thread only
// keeps the clock (AdvanceAudio) and tells the copy what changed. Every
// change to the clips and their plays goes to the mirror as it happens, in
// the order made; the copy applies them in that order with ApplyMirror.
enum MirrorOp {
  kMirrorClip = 1,  // a new clip: a = instances, b = the instance used last
  kMirrorSamples,   // its decoded sound: b = frames, data = stereo samples
  kMirrorStream,    // its music, decoded as it plays: b = frames, data = the file
  kMirrorGone,      // a clip whose file will never come
  kMirrorVolume,    // a = volume
  kMirrorPlay,      // a = mode: one play started on the clip's next instance
  kMirrorStop,      // every instance stopped
  kMirrorAt,        // instance a / 2 playing (looped if a is odd), at frame b
  kMirrorKind,      // a = the kind of volume the clip follows
  kMirrorMix,       // handle = kind, a = the player's volume for it in percent
};
using SoundMirror = void (*)(int op, int handle, int a, int b, const void* data, int size);
// Null: none. Set on the game's thread, between sound calls.
void SetSoundMirror(SoundMirror mirror);
// Everything the mirror needs to be this table as it is now: each clip
// with its sound and volume, and where each of its plays has got to.
void MirrorAllClips();
// On the copy's side: applies one change (data is only read).
void ApplyMirror(int op, int handle, int a, int b, const void* data, int size);
