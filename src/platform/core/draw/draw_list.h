// A frame's drawing is kept as a list of calls and rasterised when the frame
// is shown. A frame that begins with a clear and makes exactly the calls of
// the frame shown last has the same pixels, so it is neither rasterised nor
// sent to the window again: a still screen costs only its scene routines.
// Internal to the platform layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster.h"

struct Image;

// The raster routines behind the calls, drawing at once into the back
// buffer under the blend state in force.
void RasterSprite(int x, int y, const Image& image, int transparent);
void RasterMapped(double x, double y, double px, double py, double sx, double sy, double angle,
                  const Image& image, int transparent, int mirrored);
void RasterRect(int x1, int y1, int x2, int y2, uint32_t colour, int filled);
void RasterLabel(int x, int y, const char* text, size_t length, uint32_t colour, int size);
// The screen pixels a label's ink covers (the same size and font): false
// when none.
bool LabelBox(int x, int y, const char* text, size_t length, int size, ScreenBox& box);
// The same for a mapped draw: every pixel RasterMapped may touch.
bool MappedScreenBox(double x, double y, double px, double py, double sx, double sy, double angle,
                     const Image& image, int mirrored, ScreenBox& box);

// The calls, kept with the blend state in force when they were made.
void RecordClear();
void RecordSprite(int x, int y, int image, int transparent);
void RecordMapped(double x, double y, double px, double py, double sx, double sy, double angle,
                  int image, int transparent, int mirrored);
void RecordRect(int x1, int y1, int x2, int y2, uint32_t colour, int filled);
void RecordLabel(int x, int y, const char* text, uint32_t colour, int size);

// Rasterises the calls not drawn yet, so the back buffer holds the frame so far.
void FlushDrawing();
// At the end of a frame: false when its pixels are those of the frame shown
// last (nothing drawn), true when they were drawn and must be shown.
bool FinishFrame();
// Where the frame finished last may differ from the one finished before
// it: boxes holding every pixel that changed, or nullptr when that is not
// known (then anything may have). The boxes lie on a grid of
// kChangeGrid pixels.
constexpr int kChangeGrid = 32;
const std::vector<ScreenBox>* ChangedBoxes();
// Frames finished are counted, so a presenter can note which frame it
// holds (0: it may hold another picture) and send only what changed.
uint64_t FramesFinished();
// The boxes a presenter holding frame held must send for the frame
// finished last: ChangedBoxes() when it holds the one before, otherwise
// nullptr (send it whole).
const std::vector<ScreenBox>* ChangesSince(uint64_t held);
// The frame a presenter holds once it kept its picture for the frame
// finished last (nothing drawn): that frame, when it held the one before.
uint64_t HeldAfterKeep(uint64_t held);
// Draws the calls of the frame shown last afresh into the back buffer
// (for tests: what that frame's calls make, however it was shown).
void RedrawShownFrame();
// Forgets the frame shown last (images or fonts were released).
void ForgetShownFrame();
