// tcWaterSurface: the reflecting water surface drawn with high water quality.
#pragma once

#include "qkSharedRef.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "qpPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class qgRenderContext;
class qgVBDx;
class qmPlane;
class qpIterator;
class qpVariable;
class shdQKWaterReflection;
template <class T> class qpPropertySet;

// A flat grid of quads at the water level, drawn with the game's water reflection shader over the mirrored
// scene that the world renders beforehand. The water module sizes and places it; the world asks it for the
// plane of its reflection. Its properties "WidthDepth", "Subdivision", "Translation" and "ClipBias" are
// published under the water module's group "Surface".
class tcWaterSurface
{
public:
    // Position and one texture set: 20 bytes.
    struct Vertex
    {
        float m_X, m_Y, m_Z, m_U, m_V;
    };
    // The wave bump texture: its file name looked up in the virtual file table (the sample data keeps it in
    // its Textures folder), else the game's own path.
    static constexpr const char* WAVE_TEXTURE = "data/texture/wavesbump.dds";
    static constexpr const char* WAVE_TEXTURE_NAME = "wavesbump.dds";
    static qkString WaveTexturePath();
    static constexpr const char* SHADER_FILE = "QKWaterReflection.fx";
    // The surface as the water module makes it, before its first geometry rebuild: 32 by 32 quads over
    // 250000 by 250000 units at height 5500.
    static constexpr float DEFAULT_EXTENT = 250000.0f;
    static constexpr uint32_t DEFAULT_SUBDIVISION = 32;
    static constexpr float DEFAULT_HEIGHT = 5500.0f;

    tcWaterSurface();
    ~tcWaterSurface();
    tcWaterSurface(const tcWaterSurface&) = delete;
    tcWaterSurface& operator=(const tcWaterSurface&) = delete;

    // A grid of subdivision.x by subdivision.y quads over width by depth units, two triangles each.
    void Build(const qpP2f& widthDepth, const qpP2u32& subdivision);
    // Every pass of the reflection shader draws the grid at the surface's transform. The reflection attribute it
    // draws with turns the shader's texture projection, which mirrors the picture's columns, back to the world's
    // reflection pass, whose reflected camera draws the columns the right way round.
    void Draw();
    // The texture matrix of that attribute: u becomes 1 - u, before the perspective divide.
    static qmMatrix MakeReflectionTextureMatrix();
    // The surface's plane z = 0 in its placement.
    void GetReflectionPlane(qmPlane& out) const;
    // The campaign board's back button: the surface gives back what it took from its module (the map's size and
    // the water level) and its clip bias, and stands as the module makes it; the campaign's texture set and
    // colour stay. The next geometry rebuild of the module (every world reset and load) places it again.
    void Reset();

    qpP2f GetWidthDepth() const { return m_WidthDepth; }
    void SetWidthDepth(const qpP2f& widthDepth) { Build(widthDepth, m_Subdivision); }
    qpP2u32 GetSubdivision() const { return m_Subdivision; }
    void SetSubdivision(const qpP2u32& subdivision) { Build(m_WidthDepth, subdivision); }
    // The transform's translation; the z set is multiplied by the z factor.
    qpP3f GetTranslation() const;
    void SetTranslation(const qpP3f& translation);
    float GetClipBias() const { return m_ClipBias; }
    void SetClipBias(float bias) { m_ClipBias = bias; }
    const qmMatrix& GetTransform() const { return m_Transform; }
    // The texture set name and the colour (ARGB) that the campaign description gives the water; the campaign
    // board writes them at its start. The reflection pass does not draw with them.
    const qkString& GetTextureSetName() const { return m_TextureSet; }
    void SetTextureSetName(const qkString& name) { m_TextureSet = name; }
    uint32_t GetColour() const { return m_Colour; }
    void SetColour(uint32_t argb) { m_Colour = argb; }

    const std::vector<Vertex>& GetVertices() const { return m_Vertices; }
    uint32_t GetVertexCount() const { return uint32_t(m_Vertices.size()); }
    const qgVBDx* GetVertexBuffer() const;
    shdQKWaterReflection* GetShader() const { return m_Shader; }

    // The class's properties; null without the property manager.
    static qpPropertySet<tcWaterSurface>* GetPropertyTable();
    qpVariable* FindVariable(const char* path);

private:
    void FillBuffer();

    qmMatrix m_Transform;
    qpP2f m_WidthDepth;
    qpP2u32 m_Subdivision;
    float m_ClipBias = 0.0f;
    float m_ZFactor = 1.0f;
    qkString m_TextureSet{"Set_Sky04"};
    uint32_t m_Colour = 0xC89B9B9Bu;
    std::vector<Vertex> m_Vertices;
    qkSharedSlot<qgVBDx> m_VertexBuffer;
    shdQKWaterReflection* m_Shader = nullptr;
    // Holds the reflection attribute (kind 5).
    std::unique_ptr<qgRenderContext> m_Context;
};

extern template class qkSharedSlot<qgVBDx>;
