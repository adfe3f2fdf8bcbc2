// srdRoadManager: the road network module: its parameters, settings and piece sampling.
#include "srdRoadManager.h"

#include "fwkGlobalSettings.h"
#include "qkINI.h"
#include "srdRoadGround.h"
#include "srdRoadSubPiece.h"

#include <cmath>

namespace {

// Holds the road module's parameters, makes them and the module reachable globally, and samples
// terrain heights along road pieces. The constructor publishes both and the destructor withdraws
// them. ReadSettings changes the same parameter object that other code reads through
// srdRoadParameters.
srdRoadManager* s_Instance = nullptr;

} // namespace

srdRoadManager::srdRoadManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    m_Grid.m_Scale = m_Parameters.m_RoadScale;
    srdRoadParameters::Publish(&m_Parameters);
    s_Instance = this;
}

srdRoadManager::~srdRoadManager()
{
    // The parameters are a member, so a pointer left published would dangle. The test spares a set
    // that another owner has published since.
    if (&srdRoadParameters::GetActive() == &m_Parameters)
        srdRoadParameters::Publish(nullptr);
    if (s_Instance == this)
        s_Instance = nullptr;
}

srdRoadManager* srdRoadManager::Get()
{
    return s_Instance;
}

void srdRoadManager::ReadSettings(qkINI* settings)
{
    // A given file takes precedence over the global settings; with neither, the current values
    // stay.
    qkINI* ini = settings != nullptr ? settings : fwkGetGlobalSettings();
    if (ini == nullptr)
        return;
    m_Parameters.ReadCosts(*ini);
    m_InfluenceColour = ini->GetColor("ROAD_DEFAULT", "InfluenceColor");
}

void srdRoadManager::SampleSubPieceProfile(srdRoadSubPiece& piece) const
{
    piece.m_Profile.clear();
    const float length = piece.GetLength();
    const float step = m_Parameters.m_SubdivisionStep;
    const float quotient = length / step;
    // Pieces are shorter than the map; the bound only keeps a damaged length from filling the memory.
    if (!(quotient >= 2.0f) || quotient > 1.0e6f)
        return;
    // Only interior points are sampled: length 1000 and step 300 give n = 3, with samples near 333
    // and 667. Under two steps the profile stays empty.
    const int32_t n = static_cast<int32_t>(quotient);
    const float dx = (piece.m_End.x - piece.m_Start.x) / length;
    const float dy = (piece.m_End.y - piece.m_Start.y) / length;
    const srdRoadGround* ground = srdRoadGround::Get();
    piece.m_Profile.reserve(static_cast<size_t>(n - 1));
    for (int32_t i = 1; i < n; ++i)
    {
        const float distance = static_cast<float>(i) * length / static_cast<float>(n);
        const float x = piece.m_Start.x + dx * distance;
        const float y = piece.m_Start.y + dy * distance;
        const float terrain = ground != nullptr ? ground->GetHeight(x, y) : 0.0f;
        piece.m_Profile.push_back(srdProfilePoint{terrain + m_Parameters.m_PointLift, distance});
    }
    // Thinning needs the end heights separately, because the samples leave out both ends.
    srdThinProfile(piece.m_Profile, piece.m_Start.z, piece.m_End.z, length);
}
