// proSceneInstance: the scene of one placed entity: its people and the dummies they stand at.
#include "proSceneInstance.h"

#include "proPlacedEntity.h"
#include "proPrototype.h"
#include "proPuppetIA.h"
#include "proPuppetManager.h"
#include "proScenePrototype.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "sgNode.h"
#include "tcTerrainController.h"

#include <cmath>
#include <cstdio>

namespace {

// The terrain's height under the point; the ground is at 0 while there is no terrain.
float SceneGroundHeight(float x, float y)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetHeight(x, y) : 0.0f;
}

} // namespace

proSceneInstance::proSceneInstance()
{
    qkRandom& random = qkGetRandom();
    // The remainders run from 0 to 9, giving delays of 6 to 15 and 10 to 19; a draw of 13 makes
    // the first one 9.
    m_Delay1 = static_cast<float>(6 + random.Next() % 10);
    m_Delay2 = static_cast<float>(10 + random.Next() % 10);
}

proSceneInstance::~proSceneInstance()
{
    proPuppetManager* manager = proPuppetManager::Get();
    for (proPuppetIA* puppet : m_Puppets)
    {
        // The manager must let go of the puppet before it is deleted, or it would keep a dangling
        // pointer. The manager itself may already be gone.
        if (manager != nullptr)
            manager->Detach(puppet);
        qkDELETE(puppet);
    }
    m_Puppets.clear();
}

// Draws evenly from the list, so an id listed twice comes up twice as often. The empty check also
// prevents a remainder by zero.
void proSceneInstance::RequestAction(proPuppetIA* puppet, const qkVector<int32_t>& actions)
{
    if (actions.empty())
        return;
    const int32_t draw = qkGetRandom().Next() % static_cast<int32_t>(actions.size());
    puppet->PlayAction(actions[draw], actions[draw]);
}

void proSceneInstance::Create(proPlacedEntity* entity)
{
    m_Entity = entity;
    const proPrototype* prototype = entity != nullptr ? entity->GetPlacedPrototype() : nullptr;
    const proScenePrototype* scene = prototype != nullptr ? prototype->m_ScenePrototype : nullptr;
    proPuppetManager* manager = proPuppetManager::Get();
    // Without a scene or a manager the instance stays valid but has no puppets.
    if (scene == nullptr || manager == nullptr)
        return;
    m_Movable = scene->m_Movable;
    m_AlwaysAnimation = scene->m_AlwaysAnimation;
    proPuppetModel* model = scene->m_Puppet.IsEmpty() ? nullptr : manager->FindModel(scene->m_Puppet, true);
    if (scene->m_UseVirtualDummy != 0)
    {
        for (const P3f& point : entity->GetPlacedDummies())
        {
            proPuppetIA* puppet = manager->CreatePuppet(nullptr, true);
            if (model != nullptr)
                puppet->SetModel(model);
            // A virtual dummy is a bare point with no direction to copy, so the heading is random.
            puppet->m_Heading = static_cast<float>(qkGetRandom().Next() % 20000);
            m_Puppets.push_back(puppet);
            // Only x and y of the point count; the height comes from the terrain.
            puppet->SetPosition(point.x, point.y, SceneGroundHeight(point.x, point.y));
            RequestAction(puppet, scene->m_Actions);
        }
        return;
    }
    sgNode* graphic = entity->GetPlacedGraphic();
    if (graphic == nullptr)
        return;
    // Numbering starts at 1 and the first gap ends the search: with dummies 1, 2 and 4 only two
    // puppets are made.
    for (uint32_t n = 1;; ++n)
    {
        char name[32];
        std::snprintf(name, sizeof name, "DUMMY_PEOPLE%u", n);
        sgNode* dummy = graphic->FindNode(name);
        if (dummy == nullptr)
            break;
        // For a movable scene each dummy has the same index as its puppet; otherwise the list
        // stays empty. The nodes belong to the entity's model and are not freed here.
        if (m_Movable != 0)
            m_Dummies.push_back(dummy);
        proPuppetIA* puppet = manager->CreatePuppet(nullptr, true);
        if (model != nullptr)
            puppet->SetModel(model);
        m_Puppets.push_back(puppet);
        const qmMatrix world = dummy->GetWorldMatrix();
        const P3f position = world.GetTranslation();
        puppet->SetPosition(position.x, position.y, position.z);
        const P3f v = world.GetAxisYNegated();
        // The quarter turn makes heading 0 point along positive y: a direction of (0, 1) gives 0,
        // and (1, 0) gives about -1.57.
        puppet->m_Heading = std::atan2(v.y, v.x) - 1.5707963f;
        RequestAction(puppet, scene->m_Actions);
    }
}
