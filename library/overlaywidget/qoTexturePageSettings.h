// qoTexturePageSettings: where the overlay's texture pages are described, their size and the largest picture.
#pragma once

#include "qkString.h"

#include <cstdint>

// What the world hands the widget manager when it builds the overlay's texture pages: the definition file
// (empty: no pages are built), the format selector of the page loading (10: the 32-bit pages, 7: colour
// depth 0, any other: the device decides), the page size and the largest picture area taken onto a page
// (one frame's width times height; -1 takes none).
struct qoTexturePageSettings
{
    qkString m_DefinitionFile;
    int32_t m_Format = 10;
    int32_t m_PageWidth = 1024;
    int32_t m_PageHeight = 1024;
    int32_t m_LargestArea = -1;
};
