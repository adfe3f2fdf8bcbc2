// mkanimText: reads the text list of a motion's tracks and keys into a motion file record.
#pragma once

#include "motGroupTrackData.h"
#include "qkVector.h"

#include <cstdint>
#include <string>

class motMotionFileData;

// Fills the record, and the obsolete group list of the older versions, from the text, and gives the file
// version the text asks for ("version N", 114 when the text names none). False with a message naming the line
// when the text does not parse.
bool mkanimReadText(const std::string& text, motMotionFileData& data, qkVector<motGroupTrackData>& obsolete,
                    uint32_t& version, std::string& error);
