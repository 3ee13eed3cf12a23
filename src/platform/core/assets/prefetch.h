// Assets decoded ahead. At start a second thread lists the asset folder's
// gazou/ and music/ and decodes the pictures, then makes the sounds ready
// (decoded, or scanned when streamed), while the window opens. A load then
// takes what was made from bytes equal to the ones it read, so the result
// is the one it would have made itself; when nothing was made, or not yet
// begun, it decodes on its own. Internal to the platform layer.
#pragma once
#include <cstdint>
#include <vector>

#include "decode.h"

void StartPrefetch();
// For the file the game names path, read as bytes: true, and what was
// made (moved out), when it was made ahead from the same bytes.
bool TakePrefetchedPicture(const char* path, const std::vector<uint8_t>& bytes, Decoded& result,
                           DecodedImage& image);
bool TakePrefetchedSound(const char* path, const std::vector<uint8_t>& bytes, PreparedSound& sound);
// Waits for the thread and forgets everything not taken.
void StopPrefetch();
