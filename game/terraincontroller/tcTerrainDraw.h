// tcTerrainDraw: one splatting layer within one terrain patch: its weights, index strip and weight stream.
#pragma once

#include "qkBoost.h"

#include <cstdint>
#include <vector>

class qgIBDx;
class qgVBDx;
class qkStreamIO;
class tcTerrainPatch;
class tcTerrainShaderBase;

// A map of one byte a patch sample, or none at all: without a map it reads 255 everywhere when full is set,
// else 0. Rows are kept in terrain order (upwards).
struct tcTerrainWeights
{
    // Keeps the flags; the map is copied only when neither flag is set.
    void Set(const uint8_t* map, uint32_t width, uint32_t height, bool none, bool full);
    uint8_t At(uint32_t column, uint32_t mapRow) const
    {
        if (!m_Map.empty())
            return m_Map[size_t(mapRow) * m_Width + column];
        return m_Full ? 255 : 0;
    }
    // Writes the holder, or reads it: a map must be of the size given (the patch's), within the bytes left.
    // False, with nothing changed, for a holder that does not fit.
    bool Serialize(qkStreamIO& stream, uint32_t width, uint32_t height);

    std::vector<uint8_t> m_Map;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_None = true;
    bool m_Full = false;
};

// The coverage and variant weights of a layer in a patch, the triangle strip over the cells where the layer
// shows, and the weight stream (coverage in red, variant mix in alpha) that the splatting pass reads beside
// the patch's vertices. A special layer's strip covers every cell and it has no weights.
class tcTerrainDraw
{
public:
    tcTerrainDraw(tcTerrainPatch* patch, uint32_t slot, tcTerrainShaderBase* layer);
    ~tcTerrainDraw();
    tcTerrainDraw(const tcTerrainDraw&) = delete;
    tcTerrainDraw& operator=(const tcTerrainDraw&) = delete;

    // The first build: the weights (unless read from a save, or the module does not compute them now), the
    // indices and the weight stream.
    void Build(bool weightsRead);
    // A later update; a special layer has nothing to redo for a quick one. The weights are searched again only
    // around the samples of the rectangle given (patch columns and map rows, inclusive) when the last search
    // left its maps, else over the whole patch.
    void Rebuild(bool quick);
    void Rebuild(bool quick, int32_t c0, int32_t k0, int32_t c1, int32_t k1);
    void Draw() const;
    void ReleaseBuffers();
    // The two holders, coverage first.
    bool SerializeWeights(qkStreamIO& stream);

    // The weights and the strip, without touching the device; the weights of the samples in a rectangle (patch
    // columns and map rows, inclusive) only, the others kept from the last search.
    void ComputeWeights();
    // False when no weight changed.
    bool ComputeWeightsIn(int32_t c0, int32_t k0, int32_t c1, int32_t k1);
    void BuildIndices();

    uint32_t GetSlot() const { return m_Slot; }
    tcTerrainShaderBase* GetLayer() const { return m_Layer; }
    const tcTerrainWeights& GetCoverage() const { return m_Coverage; }
    const tcTerrainWeights& GetVariant() const { return m_Variant; }
    tcTerrainWeights& GetCoverage() { return m_Coverage; }
    tcTerrainWeights& GetVariant() { return m_Variant; }
    const std::vector<uint16_t>& GetIndices() const { return m_Indices; }
    uint32_t GetIndexCount() const { return uint32_t(m_Indices.size()); }
    uint32_t GetIndexCapacity() const { return m_IndexCapacity; }
    const boost::shared_ptr<qgIBDx>& GetIndexBuffer() const { return m_IndexBuffer; }
    const boost::shared_ptr<qgVBDx>& GetWeightStream() const { return m_WeightStream; }
    bool IsSpecial() const;

private:
    bool Search(int32_t c0, int32_t k0, int32_t c1, int32_t k1, bool whole);
    bool IsOnDevice() const;
    void Upload();
    void UploadWeights();

    uint32_t m_Slot;
    tcTerrainPatch* m_Patch;
    tcTerrainShaderBase* m_Layer;
    tcTerrainWeights m_Variant;
    tcTerrainWeights m_Coverage;
    boost::shared_ptr<qgVBDx> m_WeightStream;
    boost::shared_ptr<qgIBDx> m_IndexBuffer;
    uint32_t m_BufferIndices = 0;
    // The strip, kept between rebuilds; it starts at the capacity of the first build and grows when a strip
    // needs more.
    std::vector<uint16_t> m_Indices;
    uint32_t m_IndexCapacity = 0;
    // The maps of the last search, before the holders drop a map that is empty or full; a search over a
    // rectangle starts from them. Not valid after weights read from a save.
    std::vector<uint8_t> m_SearchedCoverage;
    std::vector<uint8_t> m_SearchedVariant;
    bool m_Searched = false;
};
