// tcTerrainShaderModule: the terrain set read into the layer list, the added rock mappings and the lookups.
#include "cVirtualTable.h"
#include "fwkGlobalSettings.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderModule.h"

#include <algorithm>
#include <cmath>

// Turns a numbered terrain set into the module's layer list and answers lookups in it. The set's
// name is looked up, its file found and read, and one textured layer made for each numbered
// section; rock layers are then copied for the mappings they lack. The cloud shadow and territory
// layers come last, an order the rendering relies on when it counts back from the end. The module
// owns the layers and deletes them before a new set is read. When the set's file is not found, the
// load fails before that point and the old layers stay.
bool tcTerrainShaderModule::LoadTerrainSet(bool readContents)
{
    qkString key;
    key.Sprintf("Set%d", m_SetNumber);
    qkString name;
    cVirtualTable* files = cVirtualTable::Get();
    // The sets are listed by Terrain.ini (the list the editor shows) when the file is found, else by the settings.
    const qkString* list = files != nullptr ? files->Find("Terrain.ini") : nullptr;
    qkINI sets;
    // The settings are asked whenever this chain breaks: no list file, a list that does not load,
    // or a list without the key.
    if (list != nullptr && sets.Load(*list, false, false) && sets.GetValue("TERRAIN_SETS", key.c_str(), ""))
        name = sets.GetCurrentValue();
    else if (qkINI* settings = fwkGetGlobalSettings())
    {
        settings->GetValue("TERRAIN_SETS", key.c_str(), "");
        name = settings->GetCurrentValue();
    }
    const qkString* path = files != nullptr && !name.IsEmpty() ? files->Find(name) : nullptr;
    if (path == nullptr)
    {
        qkREPORT(qkERR_FAILED, "Can't find <%s>", name.c_str());
        return false;
    }
    qkINI ini;
    // A file that cannot be read is an empty set: only the special layers remain.
    ini.Load(*path, false, false);
    LoadTerrainSetFrom(ini, readContents);
    return true;
}

// The order of the steps matters: the rock copies must exist before the draw order is made, and
// the special layers come after it so that they are left out of the splatting.
void tcTerrainShaderModule::LoadTerrainSetFrom(qkINI& ini, bool readContents)
{
    DeleteLayers();
    // Degrees become radians, and each angle is kept as a cosine and sine pair. The default tilt
    // of 45 gives about 0.7071 for both, the default vertical angle of 90 gives about 0 and 1.
    const float vertical = ini.GetFloat("MAPPINGANGLE", "VerticalMappingAngle", 90.0f) * 0.017453292f;
    const float tilt = ini.GetFloat("MAPPINGANGLE", "TiltMappingAngle", 45.0f) * 0.017453292f;
    m_MappingAngles[0][0] = std::cos(vertical), m_MappingAngles[0][1] = std::sin(vertical);
    m_MappingAngles[1][0] = std::cos(tilt), m_MappingAngles[1][1] = std::sin(tilt);

    static const char* const s_Prefixes[2] = {"DEFAULT", "ROCK"};
    for (int32_t group = 0; group < 2; ++group)
        for (int32_t j = 0;; ++j)
        {
            qkString section;
            section.Sprintf("%s%d", s_Prefixes[group], j);
            // The sections must be numbered from 0 without a gap: with DEFAULT0, DEFAULT1 and
            // DEFAULT3 the loop stops at 2, and DEFAULT3 is never read.
            if (!ini.HasSectionWithIncludes(section.c_str()))
                break;
            tcTerrainShaderBase* layer = qkNEW(0, tcTerrainShaderBase, tcTerrainShaderBase::KIND_TEXTURED);
            layer->SetEntry(group, j);
            if (readContents)
                layer->Load(ini, section.c_str());
            m_Layers.push_back(layer);
        }
    AddRockMappings();

    // Layers of equal priority keep their list order, so that every run draws them alike.
    m_DrawOrder.resize(m_Layers.size());
    for (uint32_t i = 0; i < m_DrawOrder.size(); ++i)
        m_DrawOrder[i] = i;
    std::stable_sort(m_DrawOrder.begin(), m_DrawOrder.end(), [this](uint32_t a, uint32_t b) {
        return m_Layers[a]->m_TransitionPriority < m_Layers[b]->m_TransitionPriority;
    });

    // The shadow layer must be second to last and the territory layer last, because the render
    // passes find them as size - 2 and size - 1.
    tcTerrainShaderBase* shadow = qkNEW(0, tcTerrainShaderBase, tcTerrainShaderBase::KIND_CLOUD_SHADOW);
    shadow->SetEntry(GROUP_CLOUD_SHADOW, 0);
    m_Layers.push_back(shadow);
    tcTerrainShaderBase* territory = qkNEW(0, tcTerrainShaderBase, tcTerrainShaderBase::KIND_TERRITORY);
    territory->SetEntry(GROUP_TERRITORY, 0);
    m_Layers.push_back(territory);

    m_ResourceColour = ini.GetColor("MINIMAP_RESOURCE", "Color") | 0xFF000000u;
    // The patches' draws named the old layers.
    for (tcTerrainPatch* patch : m_Patches)
        patch->ForgetDraws();
}

// Gives each rock layer a twin for every mapping it lacks, with the same content and an index of
// its own. A mapping that some layer with the same textures already has is not added again.
void tcTerrainShaderModule::AddRockMappings()
{
    if (m_Layers.empty())
        return;
    // New indices carry on from the last layer read: after rocks 0 to 2 the first copy gets 3. The
    // group's numbering stays without gaps, which the wrapping in FindLayer depends on.
    int32_t next = m_Layers.back()->m_Index + 1;
    // The layers appended on the way are not visited.
    for (size_t i = m_Layers.size(); i-- > 0;)
    {
        // The pointer stays valid while copies are appended, since the list holds pointers and
        // only its own storage may move.
        const tcTerrainShaderBase* rock = m_Layers[i];
        if (rock->m_Group != tcTerrainShaderBase::GROUP_ROCK)
            continue;
        for (int32_t mapping = 0; mapping < tcTerrainShaderBase::MAPPING_COUNT; ++mapping)
        {
            if (FindLayerWithMapping(tcTerrainShaderBase::GROUP_ROCK, rock->m_Index, mapping) != nullptr)
                continue;
            tcTerrainShaderBase* copy = qkNEW(0, tcTerrainShaderBase, tcTerrainShaderBase::KIND_TEXTURED);
            copy->CopyFrom(*rock);
            copy->m_Index = next++;
            copy->m_Mapping = mapping;
            m_Layers.push_back(copy);
        }
    }
}

// Counts layers of every kind, so the special groups are found here too, unlike in the textured
// count below.
uint32_t tcTerrainShaderModule::CountLayersInGroup(int32_t group) const
{
    return uint32_t(std::count_if(m_Layers.begin(), m_Layers.end(),
                                  [group](const tcTerrainShaderBase* l) { return l->m_Group == group; }));
}

uint32_t tcTerrainShaderModule::CountTexturedLayersInGroup(int32_t group) const
{
    return uint32_t(std::count_if(m_Layers.begin(), m_Layers.end(), [group](const tcTerrainShaderBase* l) {
        return l->m_Group == group && l->m_Kind == tcTerrainShaderBase::KIND_TEXTURED;
    }));
}

// Wraps by the number of textured layers in the group, so with 4 layers index 5 finds layer 1 and
// index -1 finds layer 3. Null means that the group is empty or that no layer bears the wrapped
// index.
tcTerrainShaderBase* tcTerrainShaderModule::FindLayer(int32_t group, int32_t index) const
{
    const uint32_t count = CountTexturedLayersInGroup(group);
    if (count == 0)
        return nullptr;
    // The index wraps into the group (a negative one too).
    const int32_t wrapped = int32_t(((int64_t(index) % count) + count) % count);
    for (tcTerrainShaderBase* layer : m_Layers)
        if (layer->m_Kind == tcTerrainShaderBase::KIND_TEXTURED && layer->m_Group == group && layer->m_Index == wrapped)
            return layer;
    return nullptr;
}

// Takes the layer of the index when its mapping fits, else looks in the same group for a layer
// with equal textures and the wanted mapping. Null is returned when there is none, which
// AddRockMappings takes as the sign to make one.
tcTerrainShaderBase* tcTerrainShaderModule::FindLayerWithMapping(int32_t group, int32_t index, int32_t mapping) const
{
    tcTerrainShaderBase* found = FindLayer(group, index);
    if (found == nullptr || found->m_Mapping == mapping)
        return found;
    for (tcTerrainShaderBase* layer : m_Layers)
        if (layer->m_Kind == tcTerrainShaderBase::KIND_TEXTURED && layer->m_Group == found->m_Group &&
            layer->m_Mapping == mapping && layer->HasSameTextures(*found))
            return layer;
    return nullptr;
}

// A texture number holds the layer index times two plus 0 or 1. Texture 7 means layer 3 with
// remainder 1; if the layer with the wanted mapping has index 9, the variant is 19. On false the
// variant is left untouched.
bool tcTerrainShaderModule::FindTextureVariant(int32_t group, int32_t texture, int32_t mapping, int32_t& variant) const
{
    if (texture < 0)
        return false;
    const tcTerrainShaderBase* layer = FindLayerWithMapping(group, texture / 2, mapping);
    if (layer == nullptr || layer->m_Mapping != mapping)
        return false;
    variant = layer->m_Index * 2 + texture % 2;
    return true;
}

// Appends to the caller's list without clearing it.
void tcTerrainShaderModule::CollectLayersOfGroup(int32_t group, std::vector<tcTerrainShaderBase*>& out) const
{
    for (tcTerrainShaderBase* layer : m_Layers)
        if (layer->m_Group == group)
            out.push_back(layer);
}

// The module takes ownership, as DeleteLayers later deletes the layer. It goes in behind the last
// textured layer, so the indices already in the draw order stay right, and it is drawn after the
// others whatever its priority. The special layers move up by one, which is why the patches must
// forget their draws.
void tcTerrainShaderModule::AddLayer(tcTerrainShaderBase* layer)
{
    // Before the two special layers when they are there.
    size_t at = m_Layers.size();
    while (at > 0 && m_Layers[at - 1]->m_Kind != tcTerrainShaderBase::KIND_TEXTURED)
        --at;
    m_Layers.insert(m_Layers.begin() + ptrdiff_t(at), layer);
    m_DrawOrder.push_back(uint32_t(at));
    for (tcTerrainPatch* patch : m_Patches)
        patch->ForgetDraws();
}

// Both lists are emptied together, since the draw order would otherwise point into a list that is
// gone. The patches still hold their draws here; LoadTerrainSetFrom drops them once the new layers
// stand.
void tcTerrainShaderModule::DeleteLayers()
{
    for (tcTerrainShaderBase* layer : m_Layers)
        qkDELETE(layer);
    m_Layers.clear();
    m_DrawOrder.clear();
}
