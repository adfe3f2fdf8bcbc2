// entMinimapEntities: an entity described for the minimap, the area query of the entity layer, and its dirty marks.
#include "entMinimapEntities.h"

#include "entBase.h"
#include "entManager.h"
#include "entStanding.h"
#include "proPrototype.h"
#include "qmGeometry2D.h"
#include "simTransmitter.h"
#include "simTransmitterCulture.h"
#include "tcMinimapEntity.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t KindOf(const entBase& entity)
{
    // The most derived kinds first: decorations, housing and hotels are buildings too.
    for (uint32_t kind :
         {entCLASS_DECOR, entCLASS_STANDING, entCLASS_RESOURCE, entCLASS_GROUP, entCLASS_FOREST, entCLASS_BUILDING})
        if (entity.IsKindOf(kind))
            return int32_t(kind);
    return 0;
}

void Collect(const qmRect2f& box, std::vector<tcMinimapEntity>& out)
{
    const entManager* manager = entManager::Get();
    if (manager == nullptr)
        return;
    for (entList list : {entLIST_BUILDINGS, entLIST_RESOURCES})
        for (const entBase* entity : manager->GetList(list))
        {
            if (entity == nullptr || entity->GetGraphic() == nullptr)
                continue;
            tcMinimapEntity described;
            entMinimapEntities::Describe(*entity, described);
            const tcMinimapFootprint& g = described.m_Ground;
            float x0 = g.m_Corner.x, x1 = x0, y0 = g.m_Corner.y, y1 = y0;
            for (int k = 1; k < 4; ++k)
            {
                const float a = (k & 1) != 0 ? g.m_A : 0.0f, b = (k & 2) != 0 ? g.m_B : 0.0f;
                const float x = g.m_Corner.x + g.m_U.x * a + g.m_V.x * b;
                const float y = g.m_Corner.y + g.m_U.y * a + g.m_V.y * b;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            if (x1 >= box.xmin && x0 <= box.xmax && y1 >= box.ymin && y0 <= box.ymax)
                out.push_back(described);
        }
}

} // namespace

void entMinimapEntities::Describe(const entBase& entity, tcMinimapEntity& out)
{
    out = tcMinimapEntity();
    out.m_Kind = KindOf(entity);
    out.m_HasNode = entity.GetGraphic() != nullptr;
    if (out.m_HasNode)
    {
        // The corners: (min x, min y), (min x, max y), (max x, max y), (max x, min y).
        P3f corners[4];
        entity.GetFootprint(corners, 0.0f, 0.0f);
        const P2f c(corners[0].x, corners[0].y);
        const P2f along(corners[3].x - c.x, corners[3].y - c.y), across(corners[1].x - c.x, corners[1].y - c.y);
        const float a = std::sqrt(along.x * along.x + along.y * along.y);
        const float b = std::sqrt(across.x * across.x + across.y * across.y);
        out.m_Ground.m_Corner = c;
        if (a > 0.0f)
            out.m_Ground.m_U = P2f(along.x / a, along.y / a);
        if (b > 0.0f)
            out.m_Ground.m_V = P2f(across.x / b, across.y / b);
        out.m_Ground.m_A = a;
        out.m_Ground.m_B = b;
    }
    out.m_Ignored = entity.IsMinimapIgnored();
    // The design's service record: the 17 service kinds it emits, whose first gives the colour.
    if (const proPrototype* design = entity.GetPrototype();
        design != nullptr && design->m_HasTransmitter && design->m_Transmitter != nullptr)
    {
        out.m_HasService = true;
        for (uint32_t kind = 0; kind < tcMinimapEntity::SERVICE_FLAGS; ++kind)
            out.m_ServiceFlags[kind] = design->m_Transmitter->GetEmits(kind) ? 1 : 0;
    }
    // A housing design's own culture: the first culture its culture record admits (the colour of a house nobody
    // lives in yet, when its design has a service record without a service).
    if (const proPrototype* design = entity.GetPrototype(); out.m_Kind == int32_t(entCLASS_STANDING) &&
                                                            design != nullptr && design->m_HasTransmitterCulture &&
                                                            design->m_TransmitterCulture != nullptr)
        for (int32_t culture = 0; culture < int32_t(simTransmitterCulture::CultureCount) && !out.m_HasHousing;
             ++culture)
            if (design->m_TransmitterCulture->Contains(culture))
            {
                out.m_HasHousing = true;
                out.m_HousingCulture = culture;
            }
    if (out.m_Kind == int32_t(entCLASS_STANDING))
        if (const auto* standing = dynamic_cast<const entStanding*>(&entity); standing && standing->GetCulture() >= 0)
        {
            out.m_HasInhabitants = true;
            out.m_InhabitantCulture = standing->GetCulture();
        }
}

void entMinimapEntities::MarkDirty(const entBase& entity)
{
    tcTerrainController* terrain = tcTerrainController::Get();
    tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr;
    if (shader == nullptr)
        return;
    tcMinimapEntity described;
    Describe(entity, described);
    shader->AddDirtyFootprint(described);
}

void entMinimapEntities::Connect()
{
    tcGetTerrainShaderHooks().m_CollectMinimapEntities = Collect;
}

void entMinimapEntities::Disconnect()
{
    tcGetTerrainShaderHooks().m_CollectMinimapEntities = nullptr;
}
