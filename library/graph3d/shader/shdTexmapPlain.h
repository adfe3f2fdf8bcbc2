// shdTexmapPlain: the plain texture-map record (kind 2), which materials take for their vertex colours.
#pragma once

#include "shdTexmap.h"

// A map with no data of its own beyond the base part; a slot holding it draws with the vertex colours.
class shdTexmapPlain : public shdTexmap
{
public:
    shdTexmapPlain() : shdTexmap(Kind_Plain) {}
};
