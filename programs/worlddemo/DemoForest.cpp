// DemoForest: the sample trees planted in the sector graph around the map's centre.
#include "DemoForest.h"

#include "proPrototype.h"
#include "proPrototypeController.h"
#include "proSectorHooks.h"
#include "qkMem.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "sgNode.h"
#include "stCtrl.h"
#include "tcTerrainController.h"

#include <cmath>
#include <vector>

namespace {

// The sample tree designs of the prototype table.
const char* const s_Designs[] = {"birch", "mangrove"};

// The match is on the exact name, and entries with a negative m_InternalID are passed over. The
// result is null without a controller or a match, which Plant takes as one design fewer.
const proPrototype* FindTree(const char* design)
{
    const proPrototypeController* controller = proPrototypeController::Get();
    if (controller == nullptr)
        return nullptr;
    const qkString name(design);
    for (const proPrototype* prototype : controller->GetPrototypes())
        if (prototype != nullptr && prototype->m_Name == name && prototype->m_InternalID >= 0)
            return prototype;
    return nullptr;
}

} // namespace

DemoForest::Planted DemoForest::Plant(uint32_t count)
{
    Planted planted;
    proPrototypeController* prototypes = proPrototypeController::Get();
    const tcTerrainController* terrain = tcTerrainController::Get();
    std::vector<const proPrototype*> designs;
    for (const char* design : s_Designs)
        if (const proPrototype* prototype = FindTree(design))
            designs.push_back(prototype);
    // This test comes after the search because FindTree copes with a missing controller by itself.
    // One design found is enough to go on; with none, the whole count is reported as refused.
    if (prototypes == nullptr || terrain == nullptr || terrain->GetHeightField() == nullptr || designs.empty())
    {
        planted.m_Refused = count;
        return planted;
    }
    prototypes->SetForestSet(0);
    const float cx = terrain->GetWorldSizeX() / 2, cy = terrain->GetWorldSizeY() / 2;
    // The square root keeps the trees per area even: of 100 trees, the first stands about 4243
    // units from the centre and the last about 59850, inside RADIUS. A count of 0 skips the loop,
    // so the division by count is never reached.
    for (uint32_t i = 0; i < count; ++i)
    {
        // A sunflower spiral: evenly spread, the same places at every run.
        const float radius = RADIUS * std::sqrt((float(i) + 0.5f) / float(count));
        // Each tree turns about 137.5 degrees on from the one before.
        const float angle = float(i) * 2.3999632f;
        P3f point(cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0.0f);
        terrain->SnapToGround(point);
        const proPrototype& design = *designs[i % designs.size()];
        sgNode* graphic = proGetSectorHooks().m_LoadGraphicObject(design, 0, 0);
        if (graphic == nullptr)
        {
            ++planted.m_Refused;
            continue;
        }
        qmMatrix place(true);
        place.SetTranslation(point);
        graphic->SetLocalMatrix(place);
        graphic->UpdateWorldMatrix();
        // A graphic the quad tree does not take hangs directly under the graph's root and still
        // counts as planted. Without a root it has no father to hold it, so it is deleted here.
        if (!proGetSectorHooks().m_InsertInQuadTree(graphic))
        {
            sgNode* root = proGetSectorHooks().m_GetGraphRoot();
            if (root == nullptr)
            {
                ++planted.m_Refused;
                qkDELETE(graphic);
                continue;
            }
            graphic->SetFather(root);
        }
        ++planted.m_Trees;
    }
    if (const stCtrl* trees = prototypes->GetTreeController())
        planted.m_Models = trees->GetCachedModelCount();
    return planted;
}
