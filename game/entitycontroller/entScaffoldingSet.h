// entScaffoldingSet: the construction sites' scaffolding of a frame: walls, platforms and frames in three batches.
#pragma once

#include "P3f.h"
#include "entScaffolding.h"
#include "qkVector.h"

#include <cstdint>

// Owned by the construction manager, which sets the tiling, lets every site add its scaffolding and then
// flushes the three batches. A scaffolding stands on the footprint: closed walls round the ground storey,
// then storey after storey a ring of side frames, with a platform every fourth storey.
class entScaffoldingSet
{
public:
    static constexpr uint32_t CAPACITY = 125;
    static constexpr const char* WALL_TEXTURE = "echaff_sidewall.tga";
    static constexpr const char* PLATFORM_TEXTURE = "echaff_top.tga";
    static constexpr const char* FRAME_TEXTURE = "echaff_side.tga";
    // The most storeys one scaffolding stands (10 km of storeys of 1000): a height beyond them is cut there.
    static constexpr int32_t MAX_STOREYS = 10000;

    // A footprint outline of the frame: a closed line of up to five points raised above the terrain.
    struct Outline
    {
        P3f m_Points[5];
        uint32_t m_Count = 0;
        float m_Lift = 0.0f;
    };

    // Makes the three batches (nothing is drawn without a render engine).
    entScaffoldingSet();

    void SetTiling(float tileLength, float storeyHeight);
    // The scaffolding of a footprint with axes u and v (each as long as its side) about the base centre, up
    // to the height; a height that is not a finite number of storeys adds nothing.
    void AddScaffolding(const P3f& centre, const P3f& u, const P3f& v, float height);
    // Flushes the platforms, the frames, then the walls; the frame's outlines are handed on and emptied.
    void FlushAll();
    // A site's footprint outline, its points put on the terrain and raised by the lift; the lines go to the
    // render engine's line batch when it draws lines, until then the frame's outlines are kept and dropped.
    void AddOutline(const P3f* points, uint32_t count, float lift);

    float GetTileLength() const { return m_TileLength; }
    float GetStoreyHeight() const { return m_StoreyHeight; }
    entScaffolding& GetWalls() { return m_Walls; }
    entScaffolding& GetPlatforms() { return m_Platforms; }
    entScaffolding& GetFrames() { return m_Frames; }
    const qkVector<Outline>& GetOutlines() const { return m_Outlines; }
    // The scaffoldings added since the set was made or the count was reset.
    uint32_t GetScaffoldingCount() const { return m_ScaffoldingCount; }
    // The count starts again when a city block is read or written.
    void ResetScaffoldingCount() { m_ScaffoldingCount = 0; }

private:
    void AddRing(entScaffolding& batch, const P3f& level, const P3f& u, const P3f& v, const P3f& w);

    float m_TileLength = 500.0f;
    float m_StoreyHeight = 1000.0f;
    entScaffolding m_Walls;
    entScaffolding m_Platforms;
    entScaffolding m_Frames;
    qkVector<Outline> m_Outlines;
    uint32_t m_ScaffoldingCount = 0;
};
