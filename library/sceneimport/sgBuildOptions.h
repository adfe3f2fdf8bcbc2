// sgBuildOptions: what the graph builder builds from a scene file and how.
#pragma once

#include "mshLoadParams.h"

#include <cstdint>

class qkString;

// Copied as a whole into the builder. Option byte 0 goes to light loading; the others are carried along. Level
// skip switch i set: the meshes named in level i of the model's level-of-detail nodes are not built. The mesh
// load parameters go to every mesh load, with the mesh node's name. The filter, when set, refuses an imported
// node (and its subtree) by name and kind.
struct sgBuildOptions
{
    static constexpr uint32_t LEVELS = 8;
    using Filter = bool (*)(const qkString& name, int32_t kind);

    uint8_t m_OptionBytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    bool m_SkipLevel[LEVELS] = {false, false, false, false, false, false, false, false};
    mshLoadParams m_MeshParams;
    Filter m_Filter = nullptr;
};
