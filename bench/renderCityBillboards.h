// renderCityBillboards: render_city's billboards given their look by the sample ".bb" settings files, as a
// scene's loader does: each billboard node of the city loads Glow.bb or Beacon.bb (alpha-blended and additive, in
// turn) from the data's billboard folder and from then on places and fades its quad from the camera.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "secGraphModule.h"
#include "secSectorController.h"
#include "sgBillboard.h"
#include "sgGraphEngine.h"

#include <string>

namespace rcCity {

// The node's world centre kept: its local position becomes the centre less its graphic's. Answers how many
// billboards loaded their settings.
inline uint32_t LoadBillboardSettings(const std::string& folder)
{
    secGraphModule* module = GetSecGraphModule();
    if (module == nullptr || module->GetGraphEngine() == nullptr || folder.empty())
        return 0;
    qkVector<sgNode*> nodes;
    module->GetGraphEngine()->RunTypeCallbacks(sgNode::Type_Billboard, nodes);
    const std::string names[2] = {folder + "/Glow.ase", folder + "/Beacon.ase"};
    uint32_t loaded = 0;
    for (sgNode* found : nodes)
    {
        auto* node = static_cast<sgBillboard*>(found);
        const P3f centre = node->m_Centre;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        if (const sgNode* father = node->GetFather())
            father->GetLocalPosition(x, y, z);
        if (!node->LoadSettings(qkString(names[loaded % 2].c_str())))
            continue;
        node->SetLocalPosition(centre.x - x, centre.y - y, centre.z - z);
        ++loaded;
    }
    return loaded;
}

} // namespace rcCity
