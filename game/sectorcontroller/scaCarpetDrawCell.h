// scaCarpetDrawCell: one cell of the carpet drawer, 64 x 64 terrain cells, with the carpets that reach it.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkStreamIO;
class scaCarpet;

// A square of the map and the carpets in it: the carpets whose reference point lies in the cell (their geometry
// is built here) and the carpets of other cells whose bounds overlap it. While a situation is read the lists
// hold saved identifiers until the drawer links them.
class scaCarpetDrawCell
{
public:
    // The version of the cell record this code writes.
    static constexpr uint32_t VERSION = 1;

    // Reads or writes the record: version 0 holds the home list, version 1 the overlap list and then the home
    // list; each list is a count and one 32-bit carpet reference per entry, read entry by entry. A read cell
    // becomes dirty. False on a short read or a newer version.
    bool Serialize(qkStreamIO& stream);

    bool m_Dirty = true;
    bool m_Visible = true;
    bool m_Forced = false;
    uint32_t m_Reserved = 0;
    qkVector<scaCarpet*> m_Home;
    qkVector<scaCarpet*> m_Overlap;
};
