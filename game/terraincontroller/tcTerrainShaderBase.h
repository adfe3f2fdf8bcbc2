// tcTerrainShaderBase: one splatting layer of a terrain set: its group, index, textures and mapping.
#pragma once

#include "qkBoost.h"
#include "qkString.h"

#include <cstdint>

class qkINI;
class qgTextureDx;
class shdFXTerrain;

// A ground material of the terrain set (kind 0: textured) or one of the two special layers that cover every
// cell (kind 1 the cloud shadows, kind 2 the territory), which have no textures. A textured layer reads its
// two textures, bump map, mapping, scale, priority and minimap colour from its section of the set file and,
// before its strips are drawn, binds its textures and sets its parameters of the terrain effect.
class tcTerrainShaderBase
{
public:
    static constexpr int32_t KIND_TEXTURED = 0;
    static constexpr int32_t KIND_CLOUD_SHADOW = 1;
    static constexpr int32_t KIND_TERRITORY = 2;
    static constexpr int32_t GROUP_DEFAULT = 0;
    static constexpr int32_t GROUP_ROCK = 1;
    static constexpr int32_t MAPPING_COUNT = 7;
    // What a texture that cannot be made is replaced with.
    static constexpr const char* NO_IMAGE = "NoImage.tga";

    explicit tcTerrainShaderBase(int32_t kind = KIND_TEXTURED) : m_Kind(kind) {}
    virtual ~tcTerrainShaderBase();
    tcTerrainShaderBase(const tcTerrainShaderBase&) = delete;
    tcTerrainShaderBase& operator=(const tcTerrainShaderBase&) = delete;

    virtual void SetEntry(int32_t group, int32_t index)
    {
        m_Group = group;
        m_Index = index;
    }
    // Reads the layer's keys from its section (nothing for a special layer).
    virtual void Load(qkINI& ini, const char* section);
    // Binds the textures and sets the layer's effect parameters (nothing for a special layer).
    virtual void Activate(shdFXTerrain* effect);
    virtual uint32_t GetMinimapColor() const { return m_MinimapColor; }
    // Takes the other layer's kind, group, textures, parameters, mapping and priority.
    void CopyFrom(const tcTerrainShaderBase& other);

    // The mapping of a "Mapping" value: "X" 1, "XTilt" 2, "XTiltInv" 3, "Y" 4, "YTilt" 5, "YTiltInv" 6, else 0.
    static int32_t ParseMapping(const qkString& text);
    // Whether both layers name the same two textures (the references, and the names they were read from).
    bool HasSameTextures(const tcTerrainShaderBase& other) const;

    int32_t m_Kind;
    int32_t m_Group = GROUP_DEFAULT;
    int32_t m_Index = 0;
    boost::shared_ptr<qgTextureDx> m_Texture[2];
    boost::shared_ptr<qgTextureDx> m_Bump;
    qkString m_TextureName[2];
    int32_t m_Mapping = 0;
    float m_ScaleMapping = 1.0f;
    int32_t m_TransitionPriority = 0;
    uint32_t m_MinimapColor = 0xFF000000u;
};
