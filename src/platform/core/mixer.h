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
// Sounds whose files were still on their way when loaded: each one now in
// place is made ready and the plays asked for meanwhile start; one that
// will never come is from then on a missing sound. Once per frame, and
// while a wait play waits.
void CompleteArrivedClips();
// Frees every clip (at StopPlatform).
void ReleaseClips();
