// entScaffolding: the scaffolds and footprint outlines of the construction sites, gathered for one frame.
#pragma once

#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

// The sites hand their footprint outline and their scaffold to this renderer while the construction manager
// draws; Flush hands the frame's batch to the render engine and empties it.
class entScaffolding
{
public:
    struct Scaffold
    {
        P3f m_Position;
        float m_Heading = 0.0f;
        float m_Width = 0.0f;
        float m_Depth = 0.0f;
        float m_Height = 0.0f;
    };
    struct Outline
    {
        P3f m_Points[5];
        uint32_t m_Count = 0;
        float m_Lift = 0.0f;
    };

    void AddScaffold(const P3f& position, float heading, float width, float depth, float height);
    // A closed line of up to five points, raised above the terrain by the lift, drawn white.
    void AddOutline(const P3f* points, uint32_t count, float lift);
    // Draws the frame's batch and empties it; returns how many scaffolds it held.
    uint32_t Flush();

    const qkVector<Scaffold>& GetScaffolds() const { return m_Scaffolds; }
    const qkVector<Outline>& GetOutlines() const { return m_Outlines; }
    uint32_t GetFlushedScaffolds() const { return m_Flushed; }

private:
    qkVector<Scaffold> m_Scaffolds;
    qkVector<Outline> m_Outlines;
    uint32_t m_Flushed = 0;
};
