// simTerritoryBorderMesh: the districts' border ribbon of the editor views, one dynamic triangle strip.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkINI;
class shdFXTerritoryBorder;
class simTerritoryCell;
class simTerritoryModule;

// A textured ribbon along the inside of every district's boundary, on the ground, coloured by the district's
// state. The strip is rebuilt when the module's display is, into one dynamic buffer that only grows, and drawn
// with one call; consecutive districts are joined by two repeated vertices.
class simTerritoryBorderMesh
{
public:
    static constexpr float V_OUTER = 0.625f;
    static constexpr float V_INNER = 0.875f;
    static constexpr uint32_t FIRST_CAPACITY = 100;

    // 24 bytes: position, texture coordinates, colour.
    struct Vertex
    {
        float m_X = 0.0f, m_Y = 0.0f, m_Z = 0.0f;
        float m_U = 0.0f, m_V = 0.0f;
        uint32_t m_Colour = 0;
    };
    // The settings of section "TERRITORY".
    struct Settings
    {
        qkString m_Texture = "territory_border.tga";
        float m_BorderWidth = 400.0f;
        float m_TesselationStep = 350.0f;
        float m_DeltaZ = 50.0f;
        float m_TextureRatio = 7500.0f;
    };

    simTerritoryBorderMesh();
    ~simTerritoryBorderMesh();
    simTerritoryBorderMesh(const simTerritoryBorderMesh&) = delete;
    simTerritoryBorderMesh& operator=(const simTerritoryBorderMesh&) = delete;

    // Reads the settings (a value that would divide by zero or run away takes its default, reported; false then)
    // and loads the effect with the texture.
    bool IgniteBorder(qkINI* ini);
    static bool ReadSettings(qkINI* ini, Settings& out);
    // Empties the strip (the buffer stays).
    void ResetBorder();
    void AppendPair(const Vertex& first, const Vertex& second, bool newPiece);
    void AddPiece(const P2f& np, const P2f& nc, const P2f& nn, const P3f& p0, const P3f& p1, bool first,
                  uint32_t colour, float vOuter, float vInner);
    void BuildBorderRibbon(const simTerritoryModule& module, const simTerritoryCell* cell, uint32_t colour);
    // The strip into its dynamic buffer (made on first use, capacity doubled while too small).
    void Upload();
    // Draws the strip in one call; false when nothing was submitted.
    bool RenderBorder();
    void ReleaseBorder();
    // The module's debug overlay: segments, side links, nodes and district labels.
    void DrawDebug(const simTerritoryModule& module, bool cellInfo, const simTerritoryCell* selected) const;

    // The ground height of a point: the terrain, raised to the water, plus the height offset.
    float GroundHeight(float x, float y) const;

    const qkVector<Vertex>& GetVertices() const { return m_Vertices; }
    uint32_t GetCount() const { return uint32_t(m_Vertices.size()); }
    uint32_t GetCapacity() const { return m_Capacity; }
    const Settings& GetSettings() const { return m_Settings; }
    void SetSettings(const Settings& settings) { m_Settings = settings; }
    const qgVBCtrl::Ref& GetBuffer() const { return m_Buffer; }
    shdFXTerritoryBorder* GetEffect() const { return m_Effect; }

private:
    qgVBDeclaration m_Declaration;
    qgVBCtrl::Ref m_Buffer;
    uint32_t m_Capacity = 0;
    qkVector<Vertex> m_Vertices;
    Vertex m_Last;
    float m_RunningU = 0.0f;
    shdFXTerritoryBorder* m_Effect = nullptr;
    Settings m_Settings;
};
