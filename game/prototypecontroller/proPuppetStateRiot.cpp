// proPuppetStateRiot: the behaviour state in which puppets gather around the hot spots of a riot.
#include "proPuppetStateRiot.h"

#include "fwkGlobalSettings.h"
#include "proPuppetMaster.h"
#include "proPuppetModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "tcTerrainController.h"

#include <cmath>

namespace {

// The terrain's height under the point; the ground is at 0 while there is no terrain.
float GroundHeight(float x, float y)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetHeight(x, y) : 0.0f;
}

// Draws a time between 0 and the range, cut to a whole number: a draw of 0.25 with a range of 2000
// gives 500.
int64_t DrawMilliseconds(float range)
{
    const float draw = static_cast<float>(qkGetRandom().Next()) / static_cast<float>(qkRAND_MAX);
    return static_cast<int64_t>(draw * range);
}

} // namespace

void proPuppetStateRiot::LoadSettings()
{
    qkINI* ini = fwkGetGlobalSettings();
    const float radius = static_cast<float>(ini != nullptr ? ini->GetInt("PUPPET_RIOT", "RiotRadius", 2000) : 2000);
    // Stored squared, so the default radius of 2000 becomes 4000000; comparisons must use squared
    // distances.
    m_RadiusSquared = radius * radius;
    m_TimeLength =
        static_cast<int64_t>(ini != nullptr ? ini->GetFloat("PUPPET_RIOT", "RiotTimeLength", 2000.0f) : 2000.0f);
    m_Speed1 = ini != nullptr ? ini->GetFloat("PUPPET_VISU", "SpeedRiot_1", 1.5f) : 1.5f;
    m_Speed2 = ini != nullptr ? ini->GetFloat("PUPPET_VISU", "SpeedRiot_2", 0.5f) : 0.5f;
}

void proPuppetStateRiot::StartRiot(const P3f* centre, float cellSize)
{
    // Only the pointer is kept, so the point must stay alive as long as this state may read it.
    m_Centre = centre;
    // WorldToCell divides by this value, so it must not be zero.
    m_CellSize = cellSize;
    for (int32_t col = 0; col < GRID; ++col)
        for (int32_t row = 0; row < GRID; ++row)
        {
            m_Heat[col][row] = 0.0f;
            m_Weight[col][row] = 1.0f;
        }
    m_Active = 1;
    m_EndTime = proPuppetMaster::GetGameTime() + m_TimeLength;
}

// m_CellSize spans five cells, the distance from the middle cell to an edge cell, so at 1000 one
// cell is 200 wide. A point 450 to the right of the centre gives floor(2.25 + 0.5) + 5 = column 7.
// Points far away give indices outside the grid, which callers must check.
void proPuppetStateRiot::WorldToCell(float x, float y, int32_t& col, int32_t& row) const
{
    const P3f c = CentreOrOrigin();
    col = static_cast<int32_t>(std::floor((x - c.x) / m_CellSize * HALF + 0.5f)) + HALF;
    row = static_cast<int32_t>(std::floor((y - c.y) / m_CellSize * HALF + 0.5f)) + HALF;
}

// Gives the middle of the cell: column 7 at size 1000 lies 400 to the right of the centre.
void proPuppetStateRiot::CellToWorld(int32_t col, int32_t row, float& x, float& y) const
{
    const P3f c = CentreOrOrigin();
    x = static_cast<float>(col - HALF) * m_CellSize / HALF + c.x;
    y = static_cast<float>(row - HALF) * m_CellSize / HALF + c.y;
}

// Spreads the amount over 5 x 5 cells with a falloff of exp(-distance squared): all of it in the
// cell itself, about 0.37 beside it and 0.14 diagonally. Cells outside the grid are skipped. A
// later call with the opposite amount at the same point cancels it, which is how a walker's mark
// is lifted again.
void proPuppetStateRiot::AddHeat(const P3f& point, float amount)
{
    int32_t col = 0;
    int32_t row = 0;
    WorldToCell(point.x, point.y, col, row);
    for (int32_t i = -2; i <= 2; ++i)
        for (int32_t j = -2; j <= 2; ++j)
        {
            const int32_t c = col + i;
            const int32_t r = row + j;
            if (c >= 0 && c < GRID && r >= 0 && r < GRID)
                m_Heat[c][r] += std::exp(-static_cast<float>(i * i + j * j)) * amount;
        }
}

float proPuppetStateRiot::Score(int32_t col, int32_t row) const
{
    const float v = m_Heat[col][row];
    // Shifting by 2 lets untouched cells score 2 and a cell with one walker's mark 1, at weight 1;
    // at a heat of -2 or below the score stays 0.
    return v > -2.0f ? (v + 2.0f) * m_Weight[col][row] : 0.0f;
}

bool proPuppetStateRiot::FindHotCell(P3f& out, const P3f& from) const
{
    int32_t col = 0;
    int32_t row = 0;
    WorldToCell(from.x, from.y, col, row);
    // One cell beyond the edge is still accepted, because its neighbours include cells of the
    // grid.
    if (col < -1 || row < -1 || col > GRID || row > GRID)
        return false;
    auto inside = [](int32_t c, int32_t r) { return c >= 0 && c < GRID && r >= 0 && r < GRID; };
    bool found = false;
    int32_t bestCol = 0;
    int32_t bestRow = 0;
    float best = 0.0f;
    auto examine = [&](int32_t c, int32_t r) {
        if (!inside(c, r))
            return;
        const float score = Score(c, r);
        if (!found || score > best)
        {
            found = true;
            best = score;
            bestCol = c;
            bestRow = r;
        }
    };
    // The walker's own cell goes first and only a strictly better score replaces it, so on a tie
    // the walker stays in its cell.
    examine(col, row);
    for (int32_t c = col - 1; c <= col + 1; ++c)
        for (int32_t r = row - 1; r <= row + 1; ++r)
            examine(c, r);
    if (!found)
        return false;
    CellToWorld(bestCol, bestRow, out.x, out.y);
    out.z = GroundHeight(out.x, out.y);
    return true;
}

bool proPuppetStateRiot::Enter(proPuppetMaster& walker)
{
    walker.Step() = 0;
    if (walker.m_Mode != proWALKER_HIDDEN)
        Update(walker);
    else
        walker.PushState(proPuppetModule::GetState(proSTATE_GOOUT));
    return true;
}

bool proPuppetStateRiot::Update(proPuppetMaster& walker)
{
    // The state object is shared, so the first walker updated after the end time ends the riot for
    // all of them.
    if (proPuppetMaster::GetGameTime() > m_EndTime)
        m_Active = 0;
    switch (walker.Step())
    {
    case 0: {
        const P3f position = walker.GetPosition();
        if (walker.m_Path.size() < 2)
        {
            walker.Step() = 2;
            walker.RequestAnimation("Man_Walk_V1");
            walker.WaitVisible(DrawMilliseconds(2000.0f));
            AddHeat(position, -1.0f);
        }
        else
        {
            walker.Step() = 1;
            walker.Walk(m_Speed1, 800.0f, 1);
            walker.m_Walking = 1;
        }
        return true;
    }
    case 1:
        walker.Step() = 2;
        walker.WaitVisible(DrawMilliseconds(2000.0f));
        AddHeat(walker.GetPosition(), -1.0f);
        walker.RequestAnimation("Man_Walk_V1");
        // Remembers where the heat was taken, so that step 2 can give it back at the same point.
        walker.m_SavedPoint = walker.GetPosition();
        return true;
    case 2: {
        const P3f g = walker.GetPosition();
        // The walker's own mark is lifted before the search. Otherwise its own cell would score 1
        // against about 1.63 beside it, and a lone walker would keep moving.
        AddHeat(walker.m_SavedPoint, 1.0f);
        P3f c;
        // The distance test avoids a walk to the spot where the walker already stands.
        if (FindHotCell(c, g) && (c - g).Length() > 0.5f)
        {
            walker.m_Path.clear();
            walker.m_Path.push_back(g);
            walker.m_Path.push_back(c);
            walker.Walk(m_Speed2, 70.0f, 1);
            walker.RequestAnimation("Man_Walk_V1");
            walker.m_Walking = 1;
            // Marks the target before the walker arrives, so that others searching meanwhile find
            // it less attractive.
            AddHeat(c, -1.0f);
            walker.m_SavedPoint = c;
        }
        else
        {
            AddHeat(g, -1.0f);
            walker.m_SavedPoint = g;
            walker.WaitVisible(3000);
            walker.RequestAnimation("Man_Walk_V1");
        }
        walker.Step() = 3;
        return true;
    }
    case 3:
        // Steps 2 and 3 alternate while the riot is active; afterwards step 4 sends the walker
        // back to wandering.
        if (m_Active != 0)
        {
            if (m_Centre != nullptr)
                walker.TurnTowards(*m_Centre);
            walker.WaitVisible(DrawMilliseconds(5000.0f));
            walker.RequestAnimation("Man_Walk_V1");
            walker.Step() = 2;
        }
        else
            walker.Step() = 4;
        return true;
    case 4:
        walker.ResetStates(proPuppetModule::GetState(proSTATE_WANDER));
        return true;
    default:
        return false;
    }
}
