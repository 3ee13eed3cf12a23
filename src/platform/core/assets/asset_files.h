// The picture and sound files as the game names them ("gazou\kusa1.png"),
// looked up where folders.h says. Every file that cannot be used is named
// on stderr, once, here and nowhere else; a refused file then counts as a
// missing one. Internal to the platform layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the whole asset file if it is a plain file of at most max_bytes.
bool ReadAssetFile(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes);
// Whether the file is not there yet but on its way (the browser downloads
// the music needed later behind the title): a load then waits for it
// rather than counting it missing.
bool AssetComing(const char* path);
// A file that was read but holds nothing usable: why says what it lacks.
void ReportUnusableAsset(const char* path, const char* why);
// After the start-up loads: when not one asset file was there, names the
// folders that were looked in. Says it once per platform session.
void ReportIfNoAssetFound();
// A new platform session starts counting afresh.
void ResetAssetReport();
