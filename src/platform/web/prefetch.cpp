// Where there is no second thread (the browser), every asset is decoded
// when it is loaded.
#include "platform/core/assets/prefetch.h"

void StartPrefetch() {}
bool TakePrefetchedPicture(const char*, const std::vector<uint8_t>&, Decoded&, DecodedImage&) { return false; }
bool TakePrefetchedSound(const char*, const std::vector<uint8_t>&, PreparedSound&) { return false; }
void StopPrefetch() {}
