// sgGraphBuilder: the nodes made per imported kind, their linking, and the resolution of their references.
#include "sgGraphBuilder.h"

#include "mshMesh.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qkVString.h"
#include "sgActor.h"
#include "sgBillboard.h"
#include "sgCamera.h"
#include "sgDummy.h"
#include "sgGraphEngine.h"
#include "sgGravity.h"
#include "sgLight.h"
#include "sgLod.h"
#include "sgMesh.h"
#include "sgPCloud.h"
#include "sgSuperSpray.h"
#include "sgTarget.h"
#include "sgWind.h"
#include "siGraph.h"
#include "siGraphBank.h"
#include "siNode.h"
#include "sysSystemMdl.h"

namespace {

// The scene files whose node names were found unfit as file names, each warned once for the program's lifetime.
qkStringHashTable<bool>& WarnedFiles()
{
    // The table is built on the first call, so it does not depend on the order in which the
    // statics of other source files are set up.
    static qkStringHashTable<bool> s_Warned(100);
    return s_Warned;
}

void WarnUnfitName(const qkString& file, const qkString& name)
{
    // Lower-casing the key makes two spellings of one path count as the same file; the message
    // below still shows the path as it was given.
    qkString key = file;
    key.MakeLower();
    if (WarnedFiles().Find(key) != nullptr)
        return;
    // The file is marked before the report, so a second unfit name in it stays silent. When no
    // entry can be made the warning still goes out, and may then come again.
    if (auto* entry = WarnedFiles().FindOrInsert(key))
        entry->m_Value = true;
    qkREPORT(qkERR_WARNING, "sgGraphBuilder: <%s> names a node <%s> that is no plain file name: built without data",
             file.c_str(), name.c_str());
}

// The nodes of exactly the kind below the node (itself included), pre-order, every choice of a switch too.
void CollectWalk(sgNode* node, int32_t kind, qkVector<sgNode*>& out)
{
    if (node == nullptr)
        return;
    if (node->GetType() == kind)
        out.push_back(node);
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        CollectWalk(node->GetSon(i), kind, out);
}

// For the kinds built without constructor arguments. The callers treat a null result as a failed
// allocation and pass it on.
template <class T> T* Make()
{
    return qkNEW(sgNode::s_MemCategory, T);
}

} // namespace

sgGraphBuilder::sgGraphBuilder() : m_NodeMap(100) {}

sgGraphBuilder::~sgGraphBuilder() = default;

// Refuses control characters, path separators, the colon and two dots in a row, so that a name
// appended to the model's folder stays one file in it. "wheel.01" passes, "a..b" and "sub/wheel"
// do not; an empty name passes, since the loop never runs.
bool sgGraphBuilder::IsPlainName(const qkString& name)
{
    const char* text = name.c_str();
    for (uint32_t i = 0; i < name.GetLength(); ++i)
    {
        // Where plain char is signed, bytes from 0x80 up would be negative and fall below 0x20,
        // and names with accented letters would be refused.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
        // For a dot in last place this reads the terminating zero, so the look ahead stays inside
        // the text.
        if (c == '.' && text[i + 1] == '.')
            return false;
    }
    return true;
}

bool sgGraphBuilder::IsInLevelSet(uint32_t level, const qkString& name) const
{
    // The level is tested first, which keeps the index within the sets. BuildGraph fills them
    // before it builds the tree, so that MakeNode can ask here.
    return level < sgBuildOptions::LEVELS && m_LevelSets[level].Find(name) != nullptr;
}

// Null means that the node is left out, and AddNode then leaves out its whole subtree. The filter
// is asked before the map, so it can also refuse a node that already exists.
sgNode* sgGraphBuilder::CreateNode(const qkString& file, const siNode& node)
{
    qkPROBASE_SCOPE("sgGraphBuilder::CreateNode");
    const int32_t kind = static_cast<int32_t>(node.GetKind());
    if (m_Options.m_Filter != nullptr && !m_Options.m_Filter(node.GetName(), kind))
        return nullptr;
    // BuildGraph enters just the nodes of the level-of-detail list in the map. Other nodes that
    // share a name are therefore made anew each time, while a listed one comes back with its
    // matrix and name already set.
    if (const auto* found = m_NodeMap.Find(node.GetName()))
        return found->m_Value;
    sgNode* made = MakeNode(file, node);
    if (made == nullptr)
        return nullptr;
    made->SetLocalMatrix(node.GetLocalMatrix());
    made->SetName(node.GetName());
    return made;
}

namespace {

// The extension of the data file of each kind that loads one.
const char* DataExtension(int32_t kind)
{
    switch (kind)
    {
    case sgNode::Type_Mesh:
        return "mesh";
    case sgNode::Type_Light:
        return "lgt";
    case sgNode::Type_Camera:
        return "cam";
    case sgNode::Type_SuperSpray:
        return "sspray";
    case sgNode::Type_PCloud:
        return "pcloud";
    case sgNode::Type_Wind:
        return "wind";
    case sgNode::Type_Gravity:
        return "gravity";
    case sgNode::Type_Billboard:
        return "bb";
    case sgNode::Type_Lod:
        return "lod";
    default:
        return nullptr;
    }
}

} // namespace

// False has two meanings, a kind without a data file or an unfit name; MakeNode tells them apart
// by asking DataExtension again. The path is empty in both cases.
bool sgGraphBuilder::DataFilePath(const qkString& file, const siNode& node, qkString& path)
{
    path = "";
    const char* extension = DataExtension(static_cast<int32_t>(node.GetKind()));
    if (extension == nullptr || !IsPlainName(node.GetName()))
        return false;
    qkGetDirectory(path, file);
    // Without this a file given with no folder would yield "/door.mesh", a path from the root,
    // instead of "./door.mesh".
    if (path.IsEmpty())
        path = ".";
    path.Append("/");
    path.Append(node.GetName());
    qkReplaceExtension(path, extension);
    return true;
}

sgNode* sgGraphBuilder::MakeNode(const qkString& file, const siNode& node)
{
    const int32_t kind = static_cast<int32_t>(node.GetKind());
    qkString path;
    if (!DataFilePath(file, node, path) && DataExtension(kind) != nullptr)
    {
        // The name would lead the data file out of the model's folder: the node keeps its place only.
        WarnUnfitName(file, node.GetName());
        // A plain node is not null, so CreateNode still gives it its matrix and name and AddNode
        // still builds its sons below it.
        return Make<sgNode>();
    }
    switch (kind)
    {
    case sgNode::Type_Mesh: {
        qkPROBASE_SCOPE("MESH");
        // Tested before anything is allocated or loaded. The null result also drops whatever hangs
        // below the skipped mesh in the file.
        for (uint32_t i = 0; i < sgBuildOptions::LEVELS; ++i)
            if (m_Options.m_SkipLevel[i] && IsInLevelSet(i, node.GetName()))
                return nullptr;
        sgMesh* mesh = Make<sgMesh>();
        if (mesh == nullptr)
            return nullptr;
        // Written into the builder's own copy of the options and overwritten for each mesh; the
        // caller's options stay as they were.
        m_Options.m_MeshParams.m_Name = node.GetName();
        mesh->Load(path, m_Options.m_MeshParams);
        mesh->SetShadowCast(node.GetFlag() != 0);
        return mesh;
    }
    case sgNode::Type_Light: {
        qkPROBASE_SCOPE("LIGHT");
        sgLight* light = Make<sgLight>();
        if (light != nullptr)
            light->Load(path, m_Options.m_OptionBytes[0] != 0);
        return light;
    }
    case sgNode::Type_Target: {
        qkPROBASE_SCOPE("TARGET");
        return Make<sgTarget>();
    }
    case sgNode::Type_Camera: {
        qkPROBASE_SCOPE("CAMERA");
        sgCamera* camera = Make<sgCamera>();
        if (camera != nullptr)
            camera->Load(path);
        return camera;
    }
    case sgNode::Type_SuperSpray: {
        qkPROBASE_SCOPE("SUPER_SPRAY");
        return qkNEW(sgNode::s_MemCategory, sgSuperSpray, path);
    }
    case sgNode::Type_PCloud: {
        qkPROBASE_SCOPE("PCLOUD");
        return qkNEW(sgNode::s_MemCategory, sgPCloud, path);
    }
    case sgNode::Type_Wind: {
        qkPROBASE_SCOPE("WIND");
        return qkNEW(sgNode::s_MemCategory, sgWind, path);
    }
    case sgNode::Type_Gravity: {
        qkPROBASE_SCOPE("GRAVITY");
        return qkNEW(sgNode::s_MemCategory, sgGravity, path);
    }
    case sgNode::Type_Billboard: {
        qkPROBASE_SCOPE("BILLBOARD");
        sgBillboard* billboard = qkNEW(sgNode::s_MemCategory, sgBillboard, node.GetName().c_str());
        if (billboard != nullptr)
            billboard->Load(path);
        return billboard;
    }
    case sgNode::Type_Lod: {
        qkPROBASE_SCOPE("LOD");
        return qkNEW(sgNode::s_MemCategory, sgLod, path);
    }
    case sgNode::Type_Dummy: {
        qkPROBASE_SCOPE("DUMMY");
        return Make<sgDummy>();
    }
    default: {
        qkPROBASE_SCOPE("UNKNOWN_NODE");
        // An unknown kind still gets a node, so that its sons keep their place and the transform
        // above them.
        return Make<sgNode>();
    }
    }
}

// Builds the sons of the imported node, not the node itself: the file's root gets no counterpart,
// and its sons hang directly under the father. A son that cannot be made or attached costs its own
// branch only, and the result is true regardless.
bool sgGraphBuilder::AddNode(const qkString& file, const siNode& node, sgNode* father)
{
    qkPROBASE_SCOPE("sgGraphBuilder::AddNode");
    for (uint32_t i = 0; i < node.GetNbSons(); ++i)
    {
        const siNode* son = node.GetSon(i);
        if (son == nullptr)
            continue;
        sgNode* made = CreateNode(file, *son);
        if (made == nullptr)
            continue;
        // A node of the map met again under itself would close a cycle: it stays where it was.
        if (!made->SetFather(father))
        {
            // A refused node is deleted only if nothing else refers to it. One found in the map is
            // also in BuildGraph's list, which decides its fate after the walk; deleting it here
            // would leave that list with a dangling pointer.
            if (made->GetFather() == nullptr && made->GetNbSons() == 0 && m_NodeMap.Find(son->GetName()) == nullptr)
                qkDELETE(made);
            continue;
        }
        AddNode(file, *son, made);
    }
    return true;
}

bool sgGraphBuilder::BuildHierarchy(const qkString& file, sgNode* father, sgGraphEngine* engine,
                                    const sgBuildOptions* options)
{
    qkPROBASE_SCOPE("sgGraphBuilder::BuildHierarchy");
    siGraphBank* bank = siGraphBank::GetInstance();
    // The local shared pointer keeps the imported graph alive while BuildGraph works on a plain
    // reference to it.
    boost::shared_ptr<siGraph> graph = bank != nullptr ? bank->GetGraph(file) : boost::shared_ptr<siGraph>();
    if (!graph)
        return false;
    return BuildGraph(file, *graph, father, engine, options);
}

// Works in three steps: the level-of-detail nodes, whose level names decide which meshes are
// skipped; then the tree; then the links by name, which need all the nodes in place.
bool sgGraphBuilder::BuildGraph(const qkString& file, const siGraph& graph, sgNode* father, sgGraphEngine* engine,
                                const sgBuildOptions* options)
{
    // With null options the builder goes on with those it already holds: the defaults, or those of
    // its previous build.
    if (options != nullptr)
        m_Options = *options;
    m_Father = father;
    m_Engine = engine;
    // Each model starts afresh: the level-of-detail nodes of an earlier model are not this one's.
    m_NodeMap.Clear();
    for (qkStringHashTable<bool>& set : m_LevelSets)
        set.Clear();
    if (father == nullptr || graph.GetRoot() == nullptr)
        return false;

    qkVector<sgNode*> lods;
    for (siNode* imported : graph.GetLodList())
    {
        qkPROBASE_SCOPE("LodNode");
        sgNode* lod = CreateNode(file, *imported);
        if (lod == nullptr)
            continue;
        lods.push_back(lod);
        // The node has no father yet. The map lets AddNode find it when the walk reaches its name,
        // and hang it there instead of making a second one.
        if (auto* entry = m_NodeMap.FindOrInsert(imported->GetName()))
            entry->m_Value = lod;
        // A listed node with an unfit name was made as a plain node, for which the cast below
        // would be wrong.
        if (lod->GetType() != sgNode::Type_Lod)
            continue;
        // A node of three levels fills sets 0 and 1. One of eight or more fills sets 0 to 6, so
        // skip switch 7 matches no name.
        const sgLod& levels = *static_cast<sgLod*>(lod);
        // The last level's name goes into no set: skipping it would leave the node nothing to show far away.
        for (uint32_t i = 0; i + 1 < levels.GetNbLevels() && i < sgBuildOptions::LEVELS - 1; ++i)
            m_LevelSets[i].FindOrInsert(levels.GetLevelName(i));
    }

    const bool added = AddNode(file, *graph.GetRoot(), father);
    // A level-of-detail node whose place in the tree was refused belongs to nobody: it goes.
    for (sgNode* lod : lods)
        if (lod->GetFather() == nullptr)
            qkDELETE(lod);
    // Emptied because it may still point to nodes deleted just above.
    m_NodeMap.Clear();
    if (!added)
        return false;
    // Cameras, lights and emitters look up their names while the tree is still as the file laid it
    // out; AssignLod then takes the level nodes from their places.
    AssignTargetToCamera();
    AssignTargetToSpotLight();
    AssignForceField(father);
    AssignLod(file, graph, father);
    HideMorphTarget(father);
    // False here does not mean that nothing was built: the nodes are already attached and linked
    // below the father.
    return graph.IsWhole();
}

// The nodes found must be added to the list without emptying it: AssignForceField gathers two
// kinds into one list. The callers cast the results by kind, so other kinds must not get in.
void sgGraphBuilder::Collect(int32_t kind, qkVector<sgNode*>& out, sgNode* under) const
{
    if (m_Engine != nullptr)
        m_Engine->RunTypeCallbacks(kind, out, under);
    else
        CollectWalk(under, kind, out);
}

sgNode* sgGraphBuilder::Find(const qkString& name, sgNode* under) const
{
    if (m_Engine != nullptr)
        return m_Engine->FindNode(name, under);
    return under != nullptr ? under->FindNode(name) : nullptr;
}

void sgGraphBuilder::AssignTargetToCamera()
{
    qkPROBASE_SCOPE("sgGraphBuilder::AssignTargetToCamera");
    qkVector<sgNode*> cameras;
    Collect(sgNode::Type_Camera, cameras, m_Father);
    for (sgNode* node : cameras)
    {
        sgCamera* camera = static_cast<sgCamera*>(node);
        // A name that matches no node hands null to SetTarget.
        if (!camera->GetTargetName().IsEmpty())
            camera->SetTarget(Find(camera->GetTargetName(), m_Father));
    }
}

void sgGraphBuilder::AssignTargetToSpotLight()
{
    qkPROBASE_SCOPE("sgGraphBuilder::AssignTargetToSpotLight");
    qkVector<sgNode*> lights;
    Collect(sgNode::Type_Light, lights, m_Father);
    for (sgNode* node : lights)
    {
        sgLight* light = static_cast<sgLight*>(node);
        if (light->HasTargetName())
            light->SetTarget(Find(light->GetTargetName(), m_Father));
    }
}

void sgGraphBuilder::AssignForceField(sgNode* father)
{
    qkPROBASE_SCOPE("sgGraphBuilder::AssignForceField");
    qkVector<sgNode*> emitters;
    Collect(sgNode::Type_SuperSpray, emitters, father);
    Collect(sgNode::Type_PCloud, emitters, father);
    for (sgNode* node : emitters)
    {
        sgParticle* emitter = static_cast<sgParticle*>(node);
        const sysSystemMdl* system = emitter->GetSystem();
        if (system == nullptr)
            continue;
        const qkVString names = system->m_ForceFieldNames;
        for (const qkString& name : names)
        {
            sgNode* found = Find(name, father);
            // IsType also answers for base types, so the derived force fields pass where comparing
            // GetType would not. It guards the cast too: a node of another kind with that name is
            // reported as not found.
            if (found != nullptr && found->IsType(sgNode::Type_ForceField))
                emitter->AddForceField(static_cast<sgForceField*>(found));
            else
                qkREPORT(qkERR_TRACE, "spray <%s> failed to link ! Force field <%s> not found",
                         emitter->GetName().c_str(), name.c_str());
        }
    }
}

void sgGraphBuilder::AssignLod(const qkString&, const siGraph&, sgNode* father)
{
    qkPROBASE_SCOPE("sgGraphBuilder::AssignLod");
    qkVector<sgNode*> lods;
    Collect(sgNode::Type_Lod, lods, father);
    for (sgNode* node : lods)
    {
        sgLod* lod = static_cast<sgLod*>(node);
        for (uint32_t j = 0; j < lod->GetNbLevels(); ++j)
        {
            sgNode* level = Find(lod->GetLevelName(j), father);
            // The node itself, or a node holding it, cannot become its choice.
            if (level == nullptr || level->IsInSubtree(lod))
                continue;
            // The level node loses its own local matrix, so as a choice it stands exactly where
            // the level-of-detail node does.
            qmMatrix identity;
            identity.SetIdentity();
            level->SetLocalMatrix(identity);
            // The level number is passed along because choices can have gaps: if level 1 of three
            // is not found, the calls carry 0 and 2.
            lod->AddLevelChoice(j, level);
        }
        // Starts on the first choice, or on none (-1) when no level was found.
        lod->Select(lod->GetNbChoices() > 0 ? 0 : -1);
    }
}

void sgGraphBuilder::HideMorphTarget(sgNode* father)
{
    qkPROBASE_SCOPE("sgGraphBuilder::HideMorphTarget");
    qkVector<sgNode*> meshes;
    Collect(sgNode::Type_Mesh, meshes, father);
    for (sgNode* node : meshes)
    {
        const boost::shared_ptr<mshMesh>& mesh = static_cast<sgMesh*>(node)->GetMesh();
        if (!mesh || !mesh->HasMorph())
            continue;
        for (uint32_t i = 0; i < mesh->GetMorphTargetCount(); ++i)
        {
            // The mesh names its morph targets with an extension, the nodes carry none:
            // "smile.mesh" is looked up as "smile".
            qkString name;
            qkRemoveExtension(name, mesh->GetMorphTargetName(i));
            // Searched below the model's father only: from the root it would hide other models' nodes.
            sgNode* target = Find(name, father);
            // A node of the same name that is not graphic, such as a plain helper, is left alone.
            if (target != nullptr && target->IsType(sgNode::Type_Graphic))
                target->Hide();
        }
    }
}

bool sgGraphBuilder::ReadSkeleton(sgActor& actor, const qkString& file, sgGraphEngine* engine, sgNode*,
                                  const void* options)
{
    // A fresh builder for each call, so no options or level sets carry over from another actor.
    // The untyped options must point to an sgBuildOptions or be null, which leaves the defaults.
    sgGraphBuilder builder;
    return builder.BuildHierarchy(file, &actor, engine, static_cast<const sgBuildOptions*>(options));
}
