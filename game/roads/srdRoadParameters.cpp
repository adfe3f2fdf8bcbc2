// srdRoadParameters: the road parameters block, its construction and its costs.
#include "srdRoadParameters.h"

#include "qkINI.h"
#include "qkString.h"

#include <cmath>
#include <cstdio>

namespace {

// Holds the built-in road dimensions and costs, and the tables derived from them. Construction
// fills a complete block, ReadCosts then replaces the three cost tables from the settings, and the
// cost getters scale a type's rate by length. Publish makes a block the active one, while
// GetDefaults gives a shared block that the settings never touch.
constexpr float s_PosingDefaults[srdROAD_TYPE_COUNT] = {50.0f, 75.0f, 100.0f, 100.0f};
constexpr float s_UpkeepDefaults[srdROAD_TYPE_COUNT] = {1.0f, 1.5f, 2.0f, 2.0f};
constexpr float s_DestructionDefaults[srdROAD_TYPE_COUNT] = {1.0f, 2.0f, 3.0f, 3.0f};

} // namespace

srdRoadParameters::srdRoadParameters()
{
    // The order of the original construction: texture table, fixed values, half widths, turns, lengths.
    BuildTexCoords();
    // Set before the derived lengths at the end, which are computed from it.
    m_RoadScale = 2000.0f;
    m_OuterHalfWidth = 1000.0f;
    m_Width[0] = 600.0f;
    m_Width[1] = 1200.0f;
    m_Width[2] = 1800.0f;
    m_Width[3] = 1200.0f;
    m_SpareWidth = 600.0f;
    m_MedianHalfWidth = 300.0f;
    m_CarriagewayDepth = 30.0f;
    m_SkirtDepth = 8000.0f;
    m_EdgeDrop = 60.0f;
    m_PointLift = 60.0f;
    m_PointTolerance = 10.0f;
    m_KerbOffset[0] = 60.0f;
    m_KerbOffset[1] = 50.0f;
    m_KerbOffset[2] = 30.0f;
    m_KerbOffset[3] = 50.0f;
    m_MinimumTrim = 100.0f;
    m_SubdivisionStep = 2000.0f;
    for (int32_t t = 0; t < srdROAD_TYPE_COUNT; ++t)
    {
        m_PosingCost[t] = s_PosingDefaults[t];
        m_UpkeepCost[t] = s_UpkeepDefaults[t];
        // Only the settings give destruction costs; until they are read a road costs nothing to remove.
        m_DestructionCost[t] = 0.0f;
    }
    // Computed once from the widths above, giving 300, 600, 900 and 600; a later change to a width
    // does not reach them.
    for (int32_t t = 0; t < srdROAD_TYPE_COUNT; ++t)
        m_HalfWidth[t] = m_Width[t] * 0.5f;
    const float eighth = 3.14159265358979f / 8.0f;
    for (int32_t k = 0; k < srdROAD_TURN_COUNT; ++k)
    {
        // Steps of 22.5 degrees starting at one step, not at zero: entry 0 is about (0.924,
        // 0.383).
        const float angle = static_cast<float>(k + 1) * eighth;
        m_TurnTable[k] = P2f(std::cos(angle), std::sin(angle));
    }
    // 2000 × 42 / 256 = 328.125, and half of it is 164.0625.
    m_DerivedLength = m_RoadScale * 42.0f / 256.0f;
    m_DerivedHalfLength = m_DerivedLength * 0.5f;
}

void srdRoadParameters::BuildTexCoords()
{
    const float a = 45.0f / 512.0f;
    const float b = 21.0f / 256.0f;
    P2f* e = m_TexCoords;
    e[0] = P2f(0.0f, 0.4f);
    e[1] = P2f(0.4f, 0.6f);
    e[2] = P2f(0.6f, 0.8f);
    e[3] = P2f(0.8f, 1.0f);
    for (int32_t k = 0; k < 8; ++k)
    {
        const float kf = static_cast<float>(k);
        // Eight equal ranges as start and end; the last ends at 0.703125, where entry 20 begins.
        e[4 + k] = P2f(kf * a, (kf + 1.0f) * a);
        // The last 0.0078125 of the same range.
        e[12 + k] = P2f((kf + 1.0f) * a - 0.0078125f, (kf + 1.0f) * a);
    }
    e[20] = P2f(0.703125f, 0.77832031f);
    e[21] = P2f(0.77050781f, 0.77832031f);
    e[22] = P2f(0.77832031f, 0.85351562f);
    e[23] = P2f(0.0f, 1.4222223f);
    const P2f decalU[6] = {{0.0f, 0.5f}, {0.5f, 0.75f}, {0.75f, 1.0f}, {0.5f, 0.75f}, {0.75f, 1.0f}, {0.25f, 0.5f}};
    const P2f decalV[6] = {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}};
    for (int32_t g = 0; g < 6; ++g)
    {
        // Each u range has its v range 30 entries further on, here and in the loop below.
        e[24 + g] = decalU[g];
        e[54 + g] = decalV[g];
        const float gf = static_cast<float>(g);
        for (int32_t k = 0; k < 4; ++k)
        {
            const float kf = static_cast<float>(k);
            // Here u depends only on k and v only on g. For g = 2, k = 3, entry 41 is (0.24609375,
            // 0.328125) and entry 71 is (0.6640625, 0.74609375).
            e[30 + 4 * g + k] = P2f(kf * b, (kf + 1.0f) * b);
            e[60 + 4 * g + k] = P2f(0.5f + gf * b, 0.5f + (gf + 1.0f) * b);
        }
    }
}

void srdRoadParameters::ReadCosts(qkINI& ini)
{
    static const char* const s_Section = "ROAD_PARAMETERS";
    char key[40];
    for (int32_t t = 0; t < srdROAD_TYPE_COUNT; ++t)
    {
        // The keys count from 1, so type 0 reads LinearPosingCost_1.
        std::snprintf(key, sizeof(key), "LinearPosingCost_%d", t + 1);
        m_PosingCost[t] = ini.GetFloat(s_Section, key, s_PosingDefaults[t]);
        std::snprintf(key, sizeof(key), "LinearUpkeepCost_%d", t + 1);
        m_UpkeepCost[t] = ini.GetFloat(s_Section, key, s_UpkeepDefaults[t]);
        std::snprintf(key, sizeof(key), "LinearDestructionCost_%d", t + 1);
        m_DestructionCost[t] = ini.GetFloat(s_Section, key, s_DestructionDefaults[t]);
    }
}

int32_t srdRoadParameters::ClampType(int32_t type)
{
    // Types out of range use the nearest valid one, which keeps the cost tables from being read
    // outside their bounds.
    return type < 0 ? 0 : (type >= srdROAD_TYPE_COUNT ? srdROAD_TYPE_COUNT - 1 : type);
}

float srdRoadParameters::GetPosingCost(int32_t type, float length) const
{
    // The rate is for one road scale of length: type 1 at 75 over 5000 units costs 75 × 5000 /
    // 2000 = 187.5.
    return m_PosingCost[ClampType(type)] * length / m_RoadScale;
}

float srdRoadParameters::GetUpkeepCost(int32_t type, float length) const
{
    return m_UpkeepCost[ClampType(type)] * length / m_RoadScale;
}

float srdRoadParameters::GetDestructionCost(int32_t type, float length) const
{
    return m_DestructionCost[ClampType(type)] * length / m_RoadScale;
}

const srdRoadParameters& srdRoadParameters::GetDefaults()
{
    // Built on the first call and constant afterwards, so its destruction costs stay 0.
    static const srdRoadParameters s_Defaults;
    return s_Defaults;
}

void srdRoadParameters::Publish(const srdRoadParameters* parameters)
{
    // Keeps the pointer and makes no copy, so the block has to outlive its use as the active one.
    s_Active = parameters;
}
