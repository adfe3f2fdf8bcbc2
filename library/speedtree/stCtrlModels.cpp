// stCtrl: the model cache, the placed trees it hands out, the LOD distances, the texture sets, the statistics.
#include "stCtrl.h"

#include "qkHDFile.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "stTree.h"

#include <cstdio>

boost::shared_ptr<stTree> stCtrl::GetTree(const qkString& path, float size, int32_t seed)
{
    qkPROBASE_SCOPE("stCtrl::GetTree");
    // The key: the file name without its folder, lower-cased, with the seed and size unless they are ignored.
    qkString name;
    qkGetFileName(name, path);
    name.MakeLower();
    const int32_t keySeed = m_IgnoreSeed ? 0 : seed;
    const float keySize = m_IgnoreSize ? 0.0f : size;
    for (const CacheEntry& entry : m_Cache)
        if (entry.m_Seed == keySeed && entry.m_Size == keySize && entry.m_Name == name)
        {
            boost::shared_ptr<stTree> tree = entry.m_Model->MakeInstance();
            if (tree)
                tree->SetGeneration(m_Generation);
            return tree;
        }
    // A new model: numbered in the visible lists, loaded with the given size and seed (the first request decides
    // them when they are ignored), cached also when its computation failed.
    qkString number = name;
    char suffix[48];
    std::snprintf(suffix, sizeof(suffix), "|%d|%a", keySeed, double(keySize));
    number.Append(suffix);
    boost::shared_ptr<stTree> model = qkSHARED_NEW(qkMEM_CAT_DEFAULT, stTree);
    if (!model)
        return model;
    const int32_t index = RegisterModel(number, model.get());
    const float nearFar[2] = {m_LodNear, m_LodFar};
    model->Load(path, index >= 0 ? uint32_t(index) : 0xFFFFFFFFu, size, nearFar, seed, this,
                m_ShadowTech == stEShadowTech_FAST, m_SpriteSize);
    model->SetGeneration(m_Generation);
    for (uint32_t set = 0; set < 2; ++set)
        model->LoadLowDetailTexture(set, m_CompositePath, m_LightingSetNames[set]);
    CacheEntry entry;
    entry.m_Name = name;
    entry.m_Seed = keySeed;
    entry.m_Size = keySize;
    entry.m_Model = model;
    m_Cache.push_back(entry);
    boost::shared_ptr<stTree> tree = model->MakeInstance();
    if (tree)
        tree->SetGeneration(m_Generation);
    return tree;
}

void stCtrl::ReleaseTrees()
{
    ClearVisibleLists();
    for (const CacheEntry& entry : m_Cache)
    {
        entry.m_Model->ReleaseTextures();
        entry.m_Model->ReleaseBuffers();
    }
    m_Cache.clear();
    m_Models.Clear();
    m_ListsInUse = 0;
    ++m_Generation;
}

void stCtrl::SetLodNear(float distance)
{
    if (distance == m_LodNear)
        return;
    m_LodNear = distance;
    UpdateLodLimits();
}

void stCtrl::SetLodFar(float distance)
{
    if (distance == m_LodFar)
        return;
    m_LodFar = distance;
    UpdateLodLimits();
}

void stCtrl::SetLodDistances(float nearDistance, float farDistance)
{
    SetLodNear(nearDistance);
    SetLodFar(farDistance);
}

void stCtrl::SetMinTreeSize(float size)
{
    m_MinTreeSize = size;
    UpdateLodLimits();
}

void stCtrl::UpdateLodLimits()
{
    const float nearFar[2] = {m_LodNear, m_LodFar};
    for (const CacheEntry& entry : m_Cache)
        entry.m_Model->SetLodLimits(nearFar);
}

void stCtrl::SetLowDetailTextureSet(uint32_t index, const qkString& name)
{
    if (index > 1)
        return;
    m_LightingSetNames[index] = name;
    for (const CacheEntry& entry : m_Cache)
        entry.m_Model->LoadLowDetailTexture(index, m_CompositePath, name);
}

bool stCtrl::WriteStatistics(const qkString& path)
{
    qkHDFile file;
    if (!file.Open(path.c_str(), "wt") || !file.IsOpen())
    {
        file.Close();
        return false;
    }
    file.Printf("Filename;Height;Seed;Lod 1.00;Lod 0.75;Lod 0.50;Lod 0.25;Lod 0.00;\n\n\n");
    for (const CacheEntry& entry : m_Cache)
    {
        stTree& model = *entry.m_Model;
        qkString name;
        qkGetFileName(name, model.GetPath());
        file.Printf("%s;%f;%d;", name.c_str(), double(model.GetSize()), model.GetSeed());
        // A model whose computation failed counts 0 at every level.
        for (int i = 0; i < 5; ++i)
            file.Printf("%d;", int32_t(model.GetTriangleCount(1.0f - float(i) / 4.0f)));
        file.Printf("\n");
    }
    file.Close();
    return true;
}
