// entForestSelection: the trees of one forest that the forest queries marked.
#pragma once

#include "qkVector.h"

#include <cstdint>

class entForest;

// Owned by its forest, made and freed with it: the indices of its marked trees, filled by the mark queries
// and emptied by the removal of the marked trees.
struct entForestSelection
{
    entForest* m_Owner = nullptr;
    qkVector<int32_t> m_Indices;
};
