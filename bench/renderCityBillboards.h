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

#include <cstdio>
#include <string>
#include <vector>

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

// "billboards.bin" of the peer's folder, after a frame (the world centres are then known): the magic "VHBB",
// version 1; the kinds (a texture and blend kind each, in the order met): a count, then for each the blend kind,
// size, camera offset, fade start, fade end and spin factor; then the billboards that loaded their settings: a
// count, then the world centre and kind of each.
inline bool WriteBillboards(const std::string& folder)
{
    secGraphModule* module = GetSecGraphModule();
    if (module == nullptr || module->GetGraphEngine() == nullptr)
        return false;
    qkVector<sgNode*> nodes;
    module->GetGraphEngine()->RunTypeCallbacks(sgNode::Type_Billboard, nodes);
    std::vector<const sgBillboard*> kinds;
    std::vector<std::pair<P3f, uint32_t>> placed;
    for (sgNode* found : nodes)
    {
        const auto* node = static_cast<const sgBillboard*>(found);
        if (node->m_Billboard.GetWorldMatrix() == nullptr)
            continue;
        uint32_t kind = 0;
        while (kind < kinds.size() &&
               (kinds[kind]->m_Texture != node->m_Texture || kinds[kind]->m_ShaderKind != node->m_ShaderKind))
            ++kind;
        if (kind == kinds.size())
            kinds.push_back(node);
        placed.emplace_back(node->m_Billboard.GetCentre(), kind);
    }
    std::FILE* file = std::fopen((folder + "/billboards.bin").c_str(), "wb");
    if (file == nullptr)
        return false;
    auto put = [file](const void* bytes, size_t n) { std::fwrite(bytes, 1, n, file); };
    auto put32 = [&put](uint32_t v) { put(&v, 4); };
    put("VHBB", 4);
    put32(1);
    put32(uint32_t(kinds.size()));
    for (const sgBillboard* node : kinds)
    {
        const qgBillboard& b = node->m_Billboard;
        const int32_t blend = b.m_BlendKind;
        put(&blend, 4);
        for (float v : {b.m_Size, b.m_CameraOffset, b.m_FadeStart, b.m_FadeEnd, b.m_SpinFactor})
            put(&v, 4);
    }
    put32(uint32_t(placed.size()));
    for (const auto& [centre, kind] : placed)
    {
        put(&centre, 12);
        put32(kind);
    }
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

} // namespace rcCity
