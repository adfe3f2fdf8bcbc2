// secBuildingVH: the building graphic's level groups, its choice by camera and distance, its culling and its
// variant dummies.
#include "secBuildingVH.h"

#include "proDummyGraph.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qmFrustum.h"
#include "qmSphere.h"
#include "secFrustumTest.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "sgActionContext.h"
#include "sgMesh.h"

#include <cstring>
#include <vector>

namespace {

// Matches the part anywhere in the name and minds the case, so "Tower_L1_b" counts as an "_L1"
// mesh just as "Tower_L1" does.
bool NameHolds(const sgNode& node, const char* part)
{
    return std::strstr(node.GetName().c_str(), part) != nullptr;
}

// The nodes of the subtree under the root (the root left out) in pre-order.
template <typename F> void ForEachUnder(sgNode* root, F&& f)
{
    std::vector<sgNode*> work;
    // Sons are pushed last to first, so the first son is popped first and its whole subtree comes
    // before the second son.
    for (uint32_t i = root->GetNbSons(); i > 0; --i)
        work.push_back(root->GetSon(i - 1));
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        f(node);
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            work.push_back(node->GetSon(i - 1));
    }
}

// Compares the exact kind, so a node of a kind derived from the mesh is left out.
std::vector<sgMesh*> MeshesUnder(sgNode* root)
{
    std::vector<sgMesh*> meshes;
    ForEachUnder(root, [&](sgNode* node) {
        if (node->GetType() == sgNode::Type_Mesh)
            meshes.push_back(static_cast<sgMesh*>(node));
    });
    return meshes;
}

constexpr const char* s_LevelSuffixes[4] = {"_L0", "_L1", "_L2", "_L3"};

} // namespace

secBuildingVH::~secBuildingVH()
{
    // The nodes are gathered first and detached after the walk, because the walk reads sons by
    // index and detaching during it would shift them.
    std::vector<sgNode*> kept;
    ForEachUnder(this, [&](sgNode* node) {
        if (node->GetType() == KIND_PARTICLE_CLOUD &&
            (std::strcmp(node->GetName().c_str(), "FIRE") == 0 || std::strcmp(node->GetName().c_str(), "SMOKE") == 0))
            kept.push_back(node);
    });
    for (sgNode* node : kept)
        node->SetFather(nullptr);
}

void secBuildingVH::RefreshLevels()
{
    // Each "_L1" and "_L2" mesh is linked to the "_L3" mesh of the same name.
    for (sgMesh* mesh : MeshesUnder(this))
        for (const char* suffix : {"_L1", "_L2"})
        {
            std::string name = mesh->GetName().c_str();
            const size_t at = name.find(suffix);
            if (at == std::string::npos)
                continue;
            // Both suffixes are three characters long, so "Tower_L1" becomes "Tower_L3". Without a
            // mesh of that name under the building, no link is set.
            name.replace(at, 3, "_L3");
            sgNode* far = FindNode(name.c_str());
            if (far != nullptr && far != this && far->GetType() == Type_Mesh)
                mesh->SetLevelLink(static_cast<sgMesh*>(far));
        }

    const std::vector<sgMesh*> meshes = MeshesUnder(this);
    // The list is laid out as base parts, then four level groups, and the end indices mark the
    // borders. With two plain meshes and one each of "_L1", "_L2" and "_L3" at fine detail, the
    // base and "_L0" ends are both 2, the "_L1" end is 3, the "_L2" end is 4 and the size is 5.
    m_Parts.clear();
    float tallest = 0.0f;
    for (sgMesh* mesh : meshes)
    {
        bool level = false;
        for (const char* suffix : s_LevelSuffixes)
            level = level || NameHolds(*mesh, suffix);
        if (!level)
        {
            m_Parts.push_back(mesh);
            continue;
        }
        mesh->SetLocalMatrix(qmMatrix(true));
        // Below Medium detail an "_L2" mesh enters no group, so HideAll never reaches it and this
        // call is what hides it.
        mesh->Hide();
        if (NameHolds(*mesh, "_L1"))
        {
            const float height = mesh->GetBoxMax().z - mesh->GetBoxMin().z;
            if (height > tallest)
                tallest = height;
        }
    }
    m_BaseEnd = uint32_t(m_Parts.size());
    // Below Medium detail the second level group holds the farthest meshes.
    const bool fine = IsDetailHighOrMedium();
    // When not fine, the "_L3" meshes enter the list twice, in the third and the fourth group, so
    // one part may be reached through either range.
    const char* groups[4] = {"_L0", "_L1", fine ? "_L2" : "_L3", "_L3"};
    uint32_t* ends[3] = {&m_L0End, &m_L1End, &m_L2End};
    for (uint32_t group = 0; group < 4; ++group)
    {
        for (sgMesh* mesh : meshes)
            if (NameHolds(*mesh, groups[group]))
                m_Parts.push_back(mesh);
        if (group < 3)
            *ends[group] = uint32_t(m_Parts.size());
    }

    HideAll();
    float alpha = 1.0f;
    // The alpha and the answer are dropped here; the call is made for the parts it shows and
    // hides.
    UpdateLevels(alpha);
    const int32_t detail = secGetGeneralHooks().m_GetDetailLevel();
    // The flag is decided only at detail 0 or 1 and with a level mesh beyond the "_L0" group;
    // otherwise it keeps its value. A height of exactly 10000 is not tall.
    if (m_Parts.size() > m_L0End && (detail == 0 || detail == 1))
        m_IsTall = tallest > 10000.0f;
}

void secBuildingVH::ShowRange(uint32_t first, uint32_t end)
{
    for (uint32_t i = first; i < end && i < m_Parts.size(); ++i)
        m_Parts[i]->Show();
}

void secBuildingVH::HideAll()
{
    for (sgMesh* part : m_Parts)
        part->Hide();
}

// Returns true when the building is beyond its range and should not be drawn. Alpha is written
// only while a small building fades, so the caller must set it to 1 first.
bool secBuildingVH::UpdateLevels(float& alpha)
{
    // A building with any "_L0" mesh shows everything at every distance and never fades.
    if (m_L0End != m_BaseEnd)
    {
        ShowAll();
        return false;
    }
    const int32_t type = secGetGeneralHooks().m_GetParamType(2);
    const secGraphModule* module = secGraphModule::Get();
    // Without the graph module, the distance is measured from the world's origin.
    const P3f eye = module != nullptr ? module->GetLodCamera().m_EyePosition : P3f(0.0f, 0.0f, 0.0f);
    const float d = (GetWorldPosition() - eye).Length();
    const int32_t detail = secGetGeneralHooks().m_GetDetailLevel();
    HideAll();
    // A small building between the two ends of its range fades from 1 at the near end to 0 at the far one.
    auto fade = [&](const float* range) {
        // With a range of 200 to 300, a distance of 250 gives (300 - 250) / 100 = 0.5. The callers
        // have already ruled out distances beyond the far end, so equal ends never reach the
        // division.
        if (d > range[0])
            alpha = (range[1] - d) / (range[1] - range[0]);
    };
    switch (type)
    {
    case 1:
        if (m_IsTall)
            ShowL1();
        else
            ShowL2();
        ShowBase();
        return false;
    case 2:
        if (m_IsTall && detail == 0)
            ShowL2();
        else
            ShowL3();
        return false;
    case 3:
    case 5:
    case 7:
    case 9:
        ShowL3();
        return false;
    case 4:
    case 8:
        if (m_IsBig)
        {
            // The tests run from near to far and the first match wins, so the first transition
            // must lie below the second for the middle level to appear.
            if (d < GetBigBuildingTransition(SET_FP, 0))
                ShowL1(), ShowBase();
            else if (d < GetBigBuildingTransition(SET_FP, 1))
                ShowL2(), ShowBase();
            else
                ShowL3();
            return false;
        }
        else
        {
            const float* range = GetSmallBuildingLodRange(SET_FP);
            if (d < GetSmallBuildingTransition(SET_FP))
                ShowL1(), ShowBase();
            else if (d < range[0])
                ShowL2(), ShowBase();
            else if (d > range[1])
                return true;
            else
            {
                ShowL2(), ShowBase();
                fade(range);
            }
            return false;
        }
    case 6:
        if (m_IsBig)
        {
            if (d < GetBigBuildingTransition(SET_PC, 1))
                ShowL2(), ShowBase();
            else
                ShowL3();
            return false;
        }
        else
        {
            const float* range = GetSmallBuildingLodRange(SET_PC);
            if (d < GetSmallBuildingTransition(SET_PC))
                ShowL2(), ShowBase();
            else if (d < range[0])
                ShowL3();
            else if (d > range[1])
                return true;
            else
            {
                ShowL3();
                fade(range);
            }
            return false;
        }
    default:
        ShowL1();
        ShowBase();
        return false;
    }
}

bool secBuildingVH::HiddenByLod(float& alpha)
{
    const secGraphModule* module = secGraphModule::Get();
    if (module != nullptr && module->GetLodCamera().m_Mode == secLodCamera::MODE_REFLECTION)
    {
        const secOwnerLink* owner = FindOwnerLink(this);
        // In a reflection the building passes only while its limit is above the view's pitch: a
        // limit of 0.3 hides it at a pitch of 0.3 but not at 0.2. This return leaves the parts as
        // the last update set them.
        if (owner != nullptr && !(owner->m_ReflectionPitchLimit > module->GetLodCamera().m_ViewPitch))
            return true;
    }
    return UpdateLevels(alpha);
}

void secBuildingVH::CollectFadeSons()
{
    m_FadeSons.clear();
    ForEachUnder(this, [&](sgNode* node) {
        if (node->GetType() == Type_SectorFadeAlpha)
            m_FadeSons.push_back(node);
    });
}

proDummyGraph* secBuildingVH::GetVariantGraph() const
{
    if (!m_VariantsEnabled)
        return nullptr;
    const secOwnerLink* owner = FindOwnerLink(const_cast<secBuildingVH*>(this));
    if (owner == nullptr || owner->m_Entity == nullptr || owner->m_Prototype == nullptr)
        return nullptr;
    proPrototype* prototype = owner->m_Prototype;
    if (owner->m_Variant != 0)
    {
        qkString name;
        name.Sprintf("%s_var%u", prototype->m_Name.c_str(), owner->m_Variant);
        // Variant 2 of "House" looks for "House_var2"; when there is no such prototype, the plain
        // one's graph serves.
        if (proPrototype* variant = proFindPrototype(name.c_str()))
            prototype = variant;
    }
    return prototype->GetDummyGraph();
}

bool secBuildingVH::ForwardFirstAction(sgNode* node, sgActionContext& action)
{
    auto* building = static_cast<secBuildingVH*>(node);
    if (proDummyGraph* graph = building->GetVariantGraph())
    {
        // The graph comes from the prototype, not from this building, so it must be placed at this
        // building before the action runs through it.
        graph->SetMatrixFrom(*building);
        if (!graph->RunAction(action))
            return false;
    }
    return true;
}

bool secBuildingVH::ForwardSecondAction(sgNode* node, sgActionContext& action)
{
    auto* building = static_cast<secBuildingVH*>(node);
    // Unlike the first action, this one neither places the graph nor heeds its answer.
    if (action.GetEvent() == EVENT_FORWARDED)
        if (proDummyGraph* graph = building->GetVariantGraph())
            graph->RunAction(action);
    return true;
}

void secBuildingVH::AttachVariantDummies()
{
    proDummyGraph* graph = GetVariantGraph();
    if (graph == nullptr)
        return;
    // The graph must be fetched before this, since GetVariantGraph returns null while the flag is
    // off. A graph was found, so the flag was on, and setting it again below restores it.
    m_VariantsEnabled = false;
    ForEachUnder(this, [&](sgNode* node) {
        if (node->GetType() == KIND_DUMMY && !NameHolds(*node, "SAY") && !NameHolds(*node, "PUB"))
            node->SetAttachment(ATTACH_DUMMY_GRAPH, graph);
    });
    m_VariantsEnabled = true;
}

void secBuildingVH::SetPartsAlpha(float alpha)
{
    for (sgMesh* part : m_Parts)
        if (part->HasAlphaAttribute())
            part->SetAlpha(alpha);
}

bool secBuildingVH::BuildingCullCallback(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    secBuildingVH& building = *static_cast<secBuildingVH*>(node);
    if (building.IsHidden() || building.IsDisabled())
        return false;
    float alpha = 1.0f;
    // The level choice comes before the frustum test, so the parts are updated even for a building
    // outside the view.
    if (building.HiddenByLod(alpha))
        building.SetVisible(false);
    else
    {
        const qmSphere sphere = building.GetWorldBoundingSphere();
        building.SetVisible(IsSphereInFrustum(volume, sphere.m_Center, sphere.m_Radius));
        // A visible building gets its alpha on each pass, 1 included, which makes it opaque again
        // once it leaves the fading range.
        if (building.IsVisible())
            building.SetPartsAlpha(alpha);
    }
    return building.IsVisible();
}
