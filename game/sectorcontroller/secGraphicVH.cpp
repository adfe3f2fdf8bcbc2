// secGraphicVH: loading a prototype's model into a sector graphic node, the subtree operations, the culling
// callbacks and the level-of-detail distance table.
#include "secGraphicVH.h"

#include "cVirtualTable.h"
#include "genCameraModule.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qmSphere.h"
#include "secEnvironmentHooks.h"
#include "secFrustumTest.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "sgActor.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "shdQKLoader.h"
#include "stTreeNode.h"
#include "wdMessageCodes.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A tree object: a tree node of the prototype controller's trees with the prototype's tree size and seed (a
// fixed seed at the low detail level), under the root; false without a tree controller. A default tree's path
// becomes the forest set's tree, which does not follow the global scale. Trees cast shadows.
bool BuildTree(const qkString& file, const proPrototype& prototype, sgNode* root)
{
    // Without a controller the tree pointer stays null as well, so the one test below covers both,
    // and the later call through the controller needs no check of its own.
    proPrototypeController* prototypes = proPrototypeController::Get();
    stCtrl* trees = prototypes != nullptr ? prototypes->GetTreeController() : nullptr;
    if (trees == nullptr)
        return false;
    qkString path = file;
    float size = prototype.m_SpeedTreeHeight;
    bool replaced = false;
    prototypes->ReplaceDefaultTree(path, size, replaced);
    // A design names its tree file bare; the data's file table knows where it lies.
    if (!replaced)
        path = cVirtualTable::PathOrName(path.c_str());
    const int32_t seed = secGetGeneralHooks().m_GetDetailLevel() == 2 ? 550369 : int32_t(prototype.m_SpeedTreeSeed);
    auto* node = qkNEW(sgNode::s_MemCategory, stTreeNode, trees, path, size, seed);
    if (node == nullptr)
        return false;
    node->SetScaled(!replaced);
    // Trees cast their shadows in the sun's pass.
    node->SetShadowCast(true);
    node->SetFather(root);
    return true;
}

// Both pointers are borrowed: they are set from outside and not deleted here. While the builder is
// null, a model that is neither a tree nor an actor cannot be loaded.
sgGraphEngine* s_GraphEngine = nullptr;
secGraphicVH::HierarchyBuilder s_Builder = nullptr;

// The distance table, in game units.
struct LodTable
{
    float m_MobilierLimitRadius = 0.0f;
    float m_Fade[2][2][2] = {};       // [camera set][size][min, max]
    float m_SmallBuilding[2][2] = {}; // [camera set][min, max]
    float m_SmallTransition[2] = {};  // [camera set]
    float m_BigTransition[2][2] = {}; // [camera set][level 2, level 3]
};
// One table for the whole process. It holds zeros until LoadLodDistancesFrom has run, so the
// getters at the end must not be used for choices before that.
LodTable s_Lod;

// The default predicate. False means "do not hide", the same sense as in
// HideInReflectionAndOverview, so a new node is left to the frustum test.
bool AnswersVisible(const secGraphicVH&)
{
    return false;
}

void ShowMeshesNamed(sgNode* node, const char* part, bool show)
{
    if (node == nullptr)
        return;
    // The part may stand anywhere in the name: "Wall_L2_01" matches "_L2". Only meshes are
    // switched, but the walk goes on below every node, matched or not.
    if (node->GetType() == sgNode::Type_Mesh && std::strstr(node->GetName().c_str(), part) != nullptr)
    {
        if (show)
            node->Show();
        else
            node->Hide();
    }
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        ShowMeshesNamed(node->GetSon(i), part, show);
}

// Calls the function on every mesh of the subtree, the root included.
template <typename F> void ForEachMesh(sgNode* node, F&& f)
{
    // A null root is an empty subtree, so the methods built on this walk accept one. A mesh is
    // handled before its sons.
    if (node == nullptr)
        return;
    if (node->GetType() == sgNode::Type_Mesh)
        f(*static_cast<sgMesh*>(node));
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        ForEachMesh(node->GetSon(i), f);
}

int32_t DetailLevel()
{
    return secGetGeneralHooks().m_GetDetailLevel();
}

} // namespace

secGraphicVH::secGraphicVH() : m_Predicate(&AnswersVisible) {}

secGraphicVH::~secGraphicVH() = default;

void secGraphicVH::SetGraphEngine(sgGraphEngine* engine)
{
    s_GraphEngine = engine;
}

sgGraphEngine* secGraphicVH::GetGraphEngine()
{
    return s_GraphEngine;
}

void secGraphicVH::SetHierarchyBuilder(HierarchyBuilder builder)
{
    s_Builder = builder;
}

secGraphicVH::HierarchyBuilder secGraphicVH::GetHierarchyBuilder()
{
    return s_Builder;
}

void secGraphicVH::ShowLevelMeshesL2(sgNode* root, bool show)
{
    ShowMeshesNamed(root, "_L2", show);
}

void secGraphicVH::ShowLevelMeshesL3(sgNode* root, bool show)
{
    ShowMeshesNamed(root, "_L3", show);
}

bool secGraphicVH::IsDetailHighOrMedium()
{
    const int32_t level = DetailLevel();
    return level == 0 || level == 1;
}

// Handed to the hierarchy builder as its filter. The two tests differ in reach: the "_L2" test
// drops names at any level other than 0 and 1, the billboard test drops nodes at level 2 alone. At
// level 2 both apply, at levels 0 and 1 neither does.
bool secGraphicVH::FilterForDetail(const qkString& name, int32_t kind)
{
    const int32_t level = DetailLevel();
    if (level != 0 && level != 1 && std::strstr(name.c_str(), "_L2") != nullptr)
        return false;
    if (level == 2 && kind == Type_Billboard)
        return false;
    return true;
}

sgNode* secGraphicVH::LoadGraphicGroup(const proPrototype& prototype, int32_t loadValue, uint32_t variant)
{
    // On success the caller gets a node without a father and owns it; on failure the empty group
    // is deleted here and null is returned.
    secGraphicVH* group = qkNEW(sgNode::s_MemCategory, secGraphicVH);
    if (group == nullptr)
        return nullptr;
    if (!LoadGraphicObject(group, &prototype, loadValue, variant))
    {
        qkDELETE(group);
        return nullptr;
    }
    return group;
}

// Builds into a temporary root, checks that something came out, prepares it and only then moves it
// under the target. A failed load therefore leaves the target as it was. Sons the target already
// has are kept, so loading twice adds a second model.
bool secGraphicVH::LoadGraphicObject(secGraphicVH* target, const proPrototype* prototype, int32_t loadValue,
                                     uint32_t variant)
{
    qkPROBASE_SCOPE("LoadGraphicObject");
    if (target == nullptr || prototype == nullptr)
        return false;
    // Only a far level of detail that a building shader loads itself changes the texture size scale.
    GetShdQKLoader().GetSettings().m_TextureSizeScale = 1.0f;
    // The temporary root keeps what is built apart until it is known to be whole.
    sgNode* root = qkNEW(sgNode::s_MemCategory, sgNode);
    if (root == nullptr)
        return false;

    // Folds any variant onto the looks 0 to 2: variant 7 gives look 1.
    const int32_t look = int32_t(variant % 3);
    const qkString* model = prototype->GetMeshState(look);
    if (model != nullptr && !model->IsEmpty())
    {
        const bool tree = prototype->IsMeshStateSpeedTree(0);
        qkString file;
        // The model's own extension does not matter, as it is replaced by the one for the kind of
        // file to load.
        qkRemoveExtension(file, *model);
        file.Append(tree ? ".spt" : ".sg");
        if (prototype->m_IsSgActor && !tree)
        {
            qkPROBASE_SCOPE("BuildHierarchy Actor");
            // The actor attaches itself under the root it is given.
            qkNEW(sgNode::s_MemCategory, sgActor, file, s_GraphEngine, root, nullptr);
        }
        else
        {
            qkPROBASE_SCOPE(tree ? "BuildHierarchy SpeedTree" : "BuildHierarchy");
            const bool built =
                tree ? BuildTree(file, *prototype, root)
                     : s_Builder != nullptr && s_Builder(file, root, s_GraphEngine, loadValue, &FilterForDetail);
            if (!built)
                qkREPORT(qkERR_FAILED, "Unable to load <%s>.", file.c_str());
        }
    }

    // The one test of success for every path above: an empty model name builds nothing, and the
    // actor path gives no result to look at. Whatever the cause, a root without sons is a failed
    // load.
    if (root->GetNbSons() == 0)
    {
        qkDELETE(root);
        return false;
    }
    // Prepared for the sector: lit, visible, and the detail meshes off until the level-of-detail choice
    // shows them.
    PrepareMeshes(root, secGetEnvironmentHooks().m_GetWeatherLight());
    secGraphModule::SetVisibleRecursive(root, true);
    ShowLevelMeshesL2(root, false);
    ShowLevelMeshesL3(root, false);
    // The sons are listed first because SetFather takes each one off the root while the loop runs.
    // Walking the root by index would skip every second son: of four, the second and the fourth
    // would stay behind and be destroyed with the root.
    std::vector<sgNode*> sons;
    for (uint32_t i = 0; i < root->GetNbSons(); ++i)
        sons.push_back(root->GetSon(i));
    for (sgNode* son : sons)
        son->SetFather(target);
    // Must come after the move, since a node destroys the sons still under it.
    qkDELETE(root);
    // Runs last, so that a building's PostLoad finds its meshes hung, lit and with the detail
    // levels switched off.
    if (target->GetType() == Type_SectorBuilding)
        target->PostLoad();
    return true;
}

void secGraphicVH::PrepareMeshes(sgNode* root, sgNode* light)
{
    // Without a graph module there is no sun, and the meshes get just the light that was passed
    // in, if any.
    secGraphModule* module = secGraphModule::Get();
    sgNode* sun = module != nullptr ? module->GetSunLight() : nullptr;
    ForEachMesh(root, [&](sgMesh& mesh) {
        // Cleared first so that preparing the same meshes again replaces their lights instead of
        // adding them a second time.
        mesh.ClearLight();
        if (light != nullptr)
            mesh.AddLight(light, 1.0f);
        if (sun != nullptr)
            mesh.AddLight(sun, 1.0f);
        mesh.SetShadowCast(true);
        mesh.SetShadowReceive(true);
        // SetSubtreeAlpha passes over meshes without this attribute, so a mesh has to get it here
        // to be able to fade. An attribute that exists already keeps its value.
        if (!mesh.HasAlphaAttribute())
            mesh.CreateAlphaAttribute(1.0f);
    });
}

void secGraphicVH::EncloseMeshSpheres(sgNode* root, qmSphere& sphere)
{
    // The sphere only grows from what the caller hands in, so its starting value is part of the
    // result; a subtree without meshes leaves it unchanged.
    ForEachMesh(root, [&](sgMesh& mesh) { sphere.Enclose(mesh.GetBoundingSphere()); });
}

void secGraphicVH::SetMeshTint(sgNode* root, uint32_t colour, bool enable, bool value)
{
    ForEachMesh(root, [&](sgMesh& mesh) {
        // Enabled with value true gives tint 1 and a cleared sub-record flag; enabled with value
        // false gives tint 0 and a set flag; disabled clears both. The colour is stored in each
        // case, even when disabled.
        mesh.m_Tint = enable ? uint8_t(value) : 0;
        mesh.m_TintColor = colour;
        if (mesh.HasSubRecord())
            mesh.m_SubRecordFlag = enable && !value;
    });
}

secOwnerLink* secGraphicVH::FindOwnerLink(sgNode* node)
{
    // Starts at the node itself and climbs, so the nearest link wins over one further up. The
    // attachment type is what makes the cast valid.
    for (sgNode* walk = node; walk != nullptr; walk = walk->GetFather())
        if (walk->GetAttachmentType() == ATTACH_OWNER)
            return static_cast<secOwnerLink*>(walk->GetAttachment());
    return nullptr;
}

entBase* secGraphicVH::FindOwnerEntity(sgNode* node)
{
    // Null has two meanings here: no link on the way up, or a link that has no entity.
    const secOwnerLink* owner = FindOwnerLink(node);
    return owner != nullptr ? owner->m_Entity : nullptr;
}

void secGraphicVH::SetSubtreeAlpha(sgNode* root, float alpha)
{
    ForEachMesh(root, [&](sgMesh& mesh) {
        // The owner is looked up for each mesh, not once for the root, so an object nested in the
        // subtree with a link of its own follows its own lock. The climb may pass the root and
        // find an owner above it. A mesh without an owner keeps its alpha.
        const secOwnerLink* owner = FindOwnerLink(&mesh);
        if (owner != nullptr && !owner->m_AlphaLock && mesh.HasAlphaAttribute())
            mesh.SetAlpha(alpha);
    });
}

bool secGraphicVH::HideInReflectionAndOverview(const secGraphicVH&)
{
    // Usable as a node's predicate; true hides. The reflection test comes first and holds under
    // any camera type. Without a camera module the type counts as the game camera, which hides
    // nothing.
    const secGraphModule* module = secGraphModule::Get();
    if (module != nullptr && module->GetLodCamera().m_Mode == secLodCamera::MODE_REFLECTION)
        return true;
    const genCameraModule* camera = genCameraModule::Get();
    const int32_t type = camera != nullptr ? camera->GetCurrentCameraType() : GCM_CAMERA_GAME;
    return type == GCM_CAMERA_MAPPY || type == GCM_CAMERA_SEVEN_DOLLAR || type == GCM_CAMERA_HIGH_GAME;
}

bool secGraphicVH::OnCull(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    secGraphicVH& graphic = *static_cast<secGraphicVH*>(node);
    // Returns without touching the visible flag, so the flag of a hidden node may be out of date;
    // SortCallback tests hidden and disabled again for that reason.
    if (graphic.IsHidden() || graphic.IsDisabled())
        return false;
    // Asked before the sphere is fetched, which spares the frustum test. The flag must be cleared
    // here, or SortCallback would still accept the node from an earlier pass.
    if (graphic.IsHiddenByPredicate())
    {
        graphic.SetVisible(false);
        return false;
    }
    const qmSphere sphere = graphic.GetWorldBoundingSphere();
    graphic.SetVisible(IsSphereInFrustum(volume, sphere.m_Center, sphere.m_Radius));
    return graphic.IsVisible();
}

bool secGraphicVH::SortCallback(float& depth, sgNode* node, const P3f&, sgActionDepthSort&)
{
    // Written before the tests, so the caller gets a depth on refusal too. The visible flag read
    // below is the one the culling pass left, so culling has to run before sorting.
    depth = -1.0f;
    const sgGraphic& graphic = *static_cast<const sgGraphic*>(node);
    if (graphic.IsHidden() || graphic.IsDisabled())
        return false;
    return graphic.IsVisible();
}

void secGraphicVH::LoadLodDistances()
{
    const char* path = nullptr;
    // Declared outside the search because path points into this string's buffer and must stay
    // valid up to the call below. When the table or the entry is missing, path stays null and the
    // built-in distances are used.
    qkString found;
    if (cVirtualTable* table = cVirtualTable::Get())
        if (const qkString* entry = table->Find("CameraLodDistance.ini"))
        {
            found = *entry;
            path = found.c_str();
        }
    LoadLodDistancesFrom(path, DetailLevel());
}

void secGraphicVH::LoadLodDistancesFrom(const char* path, int32_t detailLevel)
{
    LodTable& t = s_Lod;
    // Starts from an empty table, so nothing from an earlier load, scaling included, carries over
    // into this one.
    t = LodTable();
    t.m_MobilierLimitRadius = 500.0f;
    for (int32_t set = 0; set < 2; ++set)
    {
        t.m_Fade[set][0][0] = 10000.0f;
        t.m_Fade[set][0][1] = 15000.0f;
        t.m_Fade[set][1][0] = 15000.0f;
        t.m_Fade[set][1][1] = 20000.0f;
    }
    t.m_SmallBuilding[SET_FP][0] = 25000.0f;
    t.m_SmallBuilding[SET_FP][1] = 30000.0f;
    t.m_SmallBuilding[SET_PC][0] = 50000.0f;
    t.m_SmallBuilding[SET_PC][1] = 60000.0f;
    t.m_SmallTransition[SET_FP] = 15000.0f;
    t.m_SmallTransition[SET_PC] = 30000.0f;
    t.m_BigTransition[SET_FP][0] = 15000.0f;
    t.m_BigTransition[SET_FP][1] = 25000.0f;
    // The PC pair's level-2 slot is written only from the file.
    t.m_BigTransition[SET_PC][1] = 50000.0f;

    qkINI ini;
    // Leaves before the quality scale is read: without a file the built-in distances stand
    // unscaled at every detail level.
    if (path == nullptr || !ini.Load(qkString(path), false, false))
        return;
    const char* fade = "FADEALPHA_PARAMS";
    const char* lod = "LOD_DISTANCE";
    t.m_MobilierLimitRadius = ini.GetFloat(fade, "MobilierLimitRadius", t.m_MobilierLimitRadius);
    // Laid out like m_Fade, so the same three indices pick a key and its slot; a change of order
    // in one has to be made in both.
    const char* fadeKeys[2][2][2] = {
        {{"FP_Small_Mobilier_Min", "FP_Small_Mobilier_Max"}, {"FP_Big_Mobilier_Min", "FP_Big_Mobilier_Max"}},
        {{"PC_Small_Mobilier_Min", "PC_Small_Mobilier_Max"}, {"PC_Big_Mobilier_Min", "PC_Big_Mobilier_Max"}}};
    // Each read passes the slot's current value as the fallback, so a key missing from the file
    // keeps its built-in distance.
    for (int32_t set = 0; set < 2; ++set)
        for (int32_t size = 0; size < 2; ++size)
            for (int32_t end = 0; end < 2; ++end)
                t.m_Fade[set][size][end] = ini.GetFloat(fade, fadeKeys[set][size][end], t.m_Fade[set][size][end]);
    t.m_SmallBuilding[SET_FP][0] = ini.GetFloat(lod, "FP_Small_Building_Min", t.m_SmallBuilding[SET_FP][0]);
    t.m_SmallBuilding[SET_FP][1] = ini.GetFloat(lod, "FP_Small_Building_Max", t.m_SmallBuilding[SET_FP][1]);
    t.m_SmallBuilding[SET_PC][0] = ini.GetFloat(lod, "PC_Small_Building_Min", t.m_SmallBuilding[SET_PC][0]);
    t.m_SmallBuilding[SET_PC][1] = ini.GetFloat(lod, "PC_Small_Building_Max", t.m_SmallBuilding[SET_PC][1]);
    t.m_SmallTransition[SET_FP] = ini.GetFloat(lod, "FP_Small_Building_TransL2", t.m_SmallTransition[SET_FP]);
    t.m_SmallTransition[SET_PC] = ini.GetFloat(lod, "PC_Small_Building_TransL3", t.m_SmallTransition[SET_PC]);
    t.m_BigTransition[SET_FP][0] = ini.GetFloat(lod, "FP_Big_Building_TransL2", t.m_BigTransition[SET_FP][0]);
    t.m_BigTransition[SET_FP][1] = ini.GetFloat(lod, "FP_Big_Building_TransL3", t.m_BigTransition[SET_FP][1]);
    // One key fills both slots, so under the PC set a big building reaches both transitions at the
    // same distance.
    const float pcBig = ini.GetFloat(lod, "PC_Big_Building_TransL2", 50000.0f);
    t.m_BigTransition[SET_PC][0] = pcBig;
    t.m_BigTransition[SET_PC][1] = pcBig;

    // Any level other than 0 and 1 takes the "Low" scale, as DetailLevel may give more than three
    // values.
    const char* qualityKey = detailLevel == 0 ? "High" : detailLevel == 1 ? "Medium" : "Low";
    // The check below is written as "not greater than zero" so that NaN fails it as well; infinity
    // needs the separate test.
    float scale = ini.GetFloat("QUALITY_SCALE", qualityKey, 1.0f);
    // A scale that is not a positive number would turn every distance to zero, negative or NaN and make
    // every building and fade choice meaningless: it counts as 1.
    if (!(scale > 0.0f) || !std::isfinite(scale))
    {
        qkREPORT(wdMSG_WARNING, "[secGraphicVH] QUALITY_SCALE %s is not a positive number; 1.0 is used", qualityKey);
        scale = 1.0f;
    }
    // Only the big size of the fade ranges is scaled. With 0.5 the built-in big range of 15000 to
    // 20000 becomes 7500 to 10000, while the small one stays at 10000 to 15000. The limit radius
    // is not scaled either.
    for (int32_t set = 0; set < 2; ++set)
    {
        t.m_Fade[set][1][0] *= scale;
        t.m_Fade[set][1][1] *= scale;
        t.m_SmallBuilding[set][0] *= scale;
        t.m_SmallBuilding[set][1] *= scale;
        t.m_SmallTransition[set] *= scale;
        t.m_BigTransition[set][0] *= scale;
        t.m_BigTransition[set][1] *= scale;
    }
}

// Gives two floats, min then max, inside the shared table. The pointer stays good, but a later
// load changes the numbers behind it. Any camera set other than SET_PC reads the FP row, and any
// size other than 0 the big one, so no index can leave the table.
const float* secGraphicVH::GetMobilierFadeRange(int32_t cameraSet, int32_t size)
{
    return s_Lod.m_Fade[cameraSet == SET_PC ? 1 : 0][size != 0 ? 1 : 0];
}

const float* secGraphicVH::GetSmallBuildingLodRange(int32_t cameraSet)
{
    return s_Lod.m_SmallBuilding[cameraSet == SET_PC ? 1 : 0];
}

float secGraphicVH::GetSmallBuildingTransition(int32_t cameraSet)
{
    return s_Lod.m_SmallTransition[cameraSet == SET_PC ? 1 : 0];
}

// Level 0 stands for the level 2 distance and any other value for the level 3 one: with the
// built-in FP numbers, 0 gives 15000 and 1 gives 25000.
float secGraphicVH::GetBigBuildingTransition(int32_t cameraSet, int32_t level)
{
    return s_Lod.m_BigTransition[cameraSet == SET_PC ? 1 : 0][level != 0 ? 1 : 0];
}

float secGraphicVH::GetMobilierLimitRadius()
{
    return s_Lod.m_MobilierLimitRadius;
}
