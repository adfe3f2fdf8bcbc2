// smoMobilierLightmap: the street light map: one texture over the whole terrain into which every street light
// paints its spot, with its light list, buffers, target and device listener.
#pragma once

#include "qkBoost.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class qgIBDx;
class qgRenderTextureDx;
class qgTextureDx;
class qgVBDx;
class shdFXMobilierLM;
class smoMobilierLightmapListener;

// A light spot: the first two rows of the matrix are its half-axes, the fourth its centre; and its packed colour.
struct smoMobilierLight
{
    qmMatrix m_Matrix;
    uint32_t m_Colour = 0xFFFFFFFFu;
};

// The light list that the furniture (and the ground carpets) fill at each rebuild of the light map.
struct smoMobilierLightList
{
    qkVector<smoMobilierLight> m_Lights;
};

// The light map of the street lights, owned by the furniture manager. Its target covers the terrain (512 texels a
// side up to 256 cells, else 1024; halved at Low texture quality) and is redrawn in one pass per effect pass from
// a quad per light: the spot texture modulated by the light's colour, at world x and y times the inverse terrain
// extent. The buffers only grow. Sixteen-bit indices reach 65,536 vertices, so a draw holds at most 16,384
// lights and more lights take several draws. Across a device loss the target goes and comes back at the reset,
// which asks the manager for an immediate rebuild.
class smoMobilierLightmap
{
public:
    static constexpr uint32_t LIGHTS_PER_DRAW = 16384;
    static constexpr uint32_t COLOUR_TYPE = 10;

    // The vertex of a light's quad (24 bytes).
    struct Vertex
    {
        float x, y, z;
        float u, v;
        uint32_t colour;
    };

    smoMobilierLightmap();
    ~smoMobilierLightmap();
    smoMobilierLightmap(const smoMobilierLightmap&) = delete;
    smoMobilierLightmap& operator=(const smoMobilierLightmap&) = delete;

    // The device listener registered, Reset, and the effect loaded from "MobilierLM.fx" through the virtual file
    // table.
    void Init();
    // The buffers released, capacity and counts 0, and the target made anew.
    void Reset();
    // The target of the terrain's size and the texture quality, replacing the one held.
    void CreateTarget();
    // The buffers, the target, the effect and the listener go (the furniture manager's Shutdown).
    void Release();
    // The target (empty when there is none).
    boost::shared_ptr<qgTextureDx> GetTexture() const;
    // Fills the buffers from the lights and draws them into the cleared target.
    void Render(const qkVector<smoMobilierLight>& lights);

    // The target's size for a terrain of the cells and the texture quality (2 = low).
    static void GetTargetSize(int32_t cellsX, int32_t cellsY, int32_t quality, uint32_t& width, uint32_t& height);
    // The inverse terrain extent (1 / (cells × cell size) per axis) of the published ground; 0 without one.
    static void GetInverseExtent(float& x, float& y);
    // The four vertices of a light, in the order the indices join them.
    static void WriteQuad(const smoMobilierLight& light, Vertex out[4]);

    void OnLostDevice();
    void OnResetDevice();

    uint32_t GetCapacity() const { return m_nCapacity; }
    uint32_t GetVertexCount() const { return m_nVertexCount; }
    uint32_t GetIndexCount() const { return m_nIndexCount; }
    // The indexed draws of the last Render (one per effect pass and group of 16,384 lights).
    uint32_t GetLastDrawCount() const { return m_nLastDraws; }
    // How many times the buffers were made.
    uint32_t GetBufferCreations() const { return m_nCreations; }
    shdFXMobilierLM* GetEffect() const { return m_pEffect; }
    qgRenderTextureDx* GetTarget() const { return m_Target.get(); }

private:
    void ReleaseBuffers();
    bool EnsureCapacity(uint32_t lights);

    smoMobilierLightmapListener* m_pListener = nullptr;
    boost::shared_ptr<qgRenderTextureDx> m_Target;
    boost::shared_ptr<qgVBDx> m_VertexBuffer;
    boost::shared_ptr<qgIBDx> m_IndexBuffer;
    shdFXMobilierLM* m_pEffect = nullptr;
    uint32_t m_nCapacity = 0;
    uint32_t m_nVertexCount = 0;
    uint32_t m_nIndexCount = 0;
    uint32_t m_nLastDraws = 0;
    uint32_t m_nCreations = 0;
};
