// pfDesktopCapture: what a window shows on the screen, read back as pixels (for tests that compare pictures).
#pragma once

#include <cstdint>
#include <vector>

class pfDesktopWindow;

// The pixels of the window's client area as the screen shows them (0x00BBGGRR words, rows from the top), in
// the wx form; false headless, where nothing is drawn, and for a window without a view.
bool pfDesktopCapture(const pfDesktopWindow& window, int32_t& width, int32_t& height, std::vector<uint32_t>& pixels);
