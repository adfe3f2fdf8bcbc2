// tcTerrainPatch: one square patch of the ground: its vertices, culling volume and layer draws.
#pragma once

#include "qkBoost.h"
#include "qmBox3f.h"

#include <cstdint>
#include <vector>

class qgVBDx;
class qkStreamIO;
class tcHeightField;
class tcTerrainDraw;
class tcTerrainShaderModule;
class tcTerrainTerritoryDraw;
struct tcTerrainWeights;

// The bounding sphere and box of a patch and whether the last visibility step saw it.
struct tcTerrainCullingVolume
{
    bool m_Visible = false;
    float m_Center[3] = {0.0f, 0.0f, 0.0f};
    float m_Radius = 1.8446743e19f;
    qmBox3f m_Box;
};

// A patch of up to 65 x 65 height samples drawn at full resolution: one vertex a sample (16 bytes: sample
// column, terrain row and raw height - 32768 as 16-bit values, then the packed normal and x tangent) in a
// buffer shared by every layer, and one draw a layer of the shader module, made when first needed. Its rows
// run downwards from its origin, counted from the top edge of the map.
class tcTerrainPatch
{
public:
    static constexpr uint32_t VERTEX_BYTES = 16;
    // A rectangle that holds every patch: an update over the whole patch.
    static constexpr int32_t WHOLE = 100000;

    explicit tcTerrainPatch(tcTerrainShaderModule* module);
    ~tcTerrainPatch();
    tcTerrainPatch(const tcTerrainPatch&) = delete;
    tcTerrainPatch& operator=(const tcTerrainPatch&) = delete;

    void Init(const tcHeightField& field, uint32_t originColumn, uint32_t originRow, uint32_t width, uint32_t height);
    void RebuildGeometry();
    // Fills again the vertices that read a sample of the rectangle (storage rows, inclusive).
    void RebuildGeometryIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Every layer slot updates its draw, or makes it: with the weights read from a save when given (coverage
    // and variant of each slot in turn). A draw made before searches its weights again only within reach of
    // the rectangle (storage rows, inclusive).
    void UpdateDraws(const std::vector<tcTerrainWeights>* loaded, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     bool quick);
    void OnHeightsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void OnPaintChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void FlushPending();
    void Load(const std::vector<tcTerrainWeights>* loaded) { UpdateDraws(loaded, 0, 0, WHOLE, WHOLE, false); }
    void DrawLayer(uint32_t slot) const;
    // Drops every draw (the layer list changed); the slots are made again by the next update.
    void ForgetDraws();
    // Writes the filled slots' weights.
    bool Serialize(qkStreamIO& stream);
    void Shutdown();

    // Whether the sample rectangle (storage rows of the height field, inclusive) touches the patch.
    bool Overlaps(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    // The box test against the frustum of the current view; sets the visible flag.
    bool TestVisibility(const class qmFrustum& frustum);
    float GetDistance(const float* eye) const;
    void DrawDebugBox() const;

    // The terrain row (storage row of the height field) of a patch row.
    int32_t TerrainRow(uint32_t patchRow) const;
    // The first terrain row the patch covers (its bottom row).
    int32_t BottomRow() const { return TerrainRow(m_Height - 1); }

    tcTerrainShaderModule* GetModule() const { return m_Module; }
    uint32_t GetOriginColumn() const { return m_OriginColumn; }
    uint32_t GetOriginRow() const { return m_OriginRow; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    bool HasWater() const { return m_HasWater; }
    bool IsGeometryPending() const { return m_GeometryPending; }
    bool IsVisible() const { return m_Culling.m_Visible; }
    void SetVisible(bool on) { m_Culling.m_Visible = on; }
    const tcTerrainCullingVolume& GetCulling() const { return m_Culling; }
    const std::vector<uint8_t>& GetVertices() const { return m_Vertices; }
    const boost::shared_ptr<qgVBDx>& GetVertexBuffer() const { return m_VertexBuffer; }
    uint32_t GetDrawCount() const { return uint32_t(m_Draws.size()); }
    tcTerrainDraw* GetDraw(uint32_t slot) const { return slot < m_Draws.size() ? m_Draws[slot] : nullptr; }
    // The territory shading, made at Init and deleted at Shutdown.
    tcTerrainTerritoryDraw* GetTerritoryDraw() const { return m_TerritoryDraw; }
    // How many times the vertices were filled (tests count rebuilds with it).
    uint32_t GetGeometryBuilds() const { return m_GeometryBuilds; }

private:
    void FillVertices();
    void FillVertices(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void Upload();

    tcTerrainShaderModule* m_Module;
    const tcHeightField* m_Field = nullptr;
    tcTerrainCullingVolume m_Culling;
    std::vector<tcTerrainDraw*> m_Draws;
    tcTerrainTerritoryDraw* m_TerritoryDraw = nullptr;
    boost::shared_ptr<qgVBDx> m_VertexBuffer;
    std::vector<uint8_t> m_Vertices;
    uint32_t m_OriginColumn = 0;
    uint32_t m_OriginRow = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_HasWater = false;
    bool m_GeometryPending = false;
    uint32_t m_GeometryBuilds = 0;
};
