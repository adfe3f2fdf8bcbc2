// mkanimWriter: writes a motion file record at a chosen file version, for fixtures of the older forms.
#pragma once

#include "motGroupTrackData.h"
#include "qkVector.h"

#include <cstdint>

class motMotionFileData;
class qkStreamIO;

// Version 114 is the record's own Serialize. An older version writes only the lists that version had, in its
// order, with the obsolete group list (the text's "obsolete" records) after the multi-curve
// tracks, and node tracks without key ranges
// (version word 101) below 110, where the key pools did not exist yet.
bool mkanimWrite(motMotionFileData& data, qkVector<motGroupTrackData>& obsolete, uint32_t version, qkStreamIO& stream);
