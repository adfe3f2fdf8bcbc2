// qscgCtrl: the instance, the registration and the natives of the scene-graph script functions.
#include "qscgCtrl.h"

#include "motActorMotion.h"
#include "motActorMotionBank.h"
#include "qgColor.h"
#include "qgEngineDx.h"
#include "qgScreenMessages.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscFunctionCtrl.h"
#include "qscReport.h"
#include "qscTypes.h"
#include "qscgNodeFinder.h"
#include "sgActor.h"
#include "sgCamera.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgTarget.h"

#include <initializer_list>

namespace {

// Gives scripts natives that create, find, link, change and destroy scene-graph nodes by name.
// Stack entries are pointers to the arguments, the first at P[-2], the second at P[-3] and so on,
// and At reads or writes through them with a type that must match the declaration in
// RegisterFunctions. Nodes are looked up from the engine's root, and a setter whose node is not
// found does nothing. Create functions store the library's address as user data in their nodes,
// and Destroy relies on that mark to leave the program's own nodes alone. The library object
// registers the natives when constructed and, when destroyed, deletes the detached nodes it kept.
template <typename T> T& At(qscStackEntry* P, int i)
{
    return *static_cast<T*>(P[i]);
}

// The node of the name, of the type when one is given, found from the engine's root.
sgNode* Find(const qkString& name, int32_t type = 0)
{
    // Type 0 means a node of any type will do. Null comes back both when there is no library and
    // when no node matches, so a caller that gets a node may use the library without testing it.
    qscgCtrl* library = qscgCtrl::Get();
    if (library == nullptr)
        return nullptr;
    qscgNodeFinder finder(name, type != 0, type);
    qscgFindNode(finder, library->GetGraphEngine().GetRoot());
    return finder.m_Found;
}

// Names a node made by a create function, marks it as the library's and puts it under the root.
void Attach(sgNode* node, const qkString& name)
{
    // The library is not tested here, so callers do that before they create the node. Marking
    // walks the whole subtree, so sons the node already has are marked too.
    qscgCtrl* library = qscgCtrl::Get();
    node->SetName(name);
    library->MarkScriptSubtree(node);
    node->SetFather(library->GetGraphEngine().GetRoot());
}

// Tests for the library before allocating, as a node that could not be attached would have no
// owner. Returns null when there is no library or the allocation fails.
template <class T> T* CreateNode(const qkString& name)
{
    if (qscgCtrl::Get() == nullptr)
        return nullptr;
    T* node = qkNEW(sgNode::s_MemCategory, T);
    if (node != nullptr)
        Attach(node, name);
    return node;
}

void PrintConsole(qscStackEntry* P)
{
    const qkString& text = At<qkString>(P, -2);
    if (qgScreenMessages* messages = qgScreenMessages::Get())
        messages->Add(qkString(text), 1800);
}

void SetBackgroundColor(qscStackEntry* P)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    // Each component keeps only its low byte, so 256 becomes 0 and -1 becomes 255. Red 255, green
    // 128 and blue 0 pack to 0xFFFF8000, with the top byte opaque.
    const uint32_t red = static_cast<uint32_t>(At<int32_t>(P, -2)) & 0xFF;
    const uint32_t green = static_cast<uint32_t>(At<int32_t>(P, -3)) & 0xFF;
    const uint32_t blue = static_cast<uint32_t>(At<int32_t>(P, -4)) & 0xFF;
    engine->SetBackgroundColor(0xFF000000u | red << 16 | green << 8 | blue);
}

void SetLocalPosition(qscStackEntry* P)
{
    if (sgNode* node = Find(At<qkString>(P, -2)))
        node->SetLocalPosition(At<float>(P, -3), At<float>(P, -4), At<float>(P, -5));
}

// The three floats are outputs: At gives references into the script's own values, which keep what
// they held when the node is not found.
void GetLocalPosition(qscStackEntry* P)
{
    if (sgNode* node = Find(At<qkString>(P, -2)))
        node->GetLocalPosition(At<float>(P, -3), At<float>(P, -4), At<float>(P, -5));
}

// Clears the target of every camera below the node that aims into the subtree about to go, so that no
// camera keeps the address of a destroyed node.
void ForgetTargetsInto(sgNode* node, const sgNode* subtree)
{
    // The walk uses its own work list instead of recursion, so a deep graph does not use up the
    // call stack.
    qkVector<sgNode*> work;
    work.push_back(node);
    while (!work.empty())
    {
        sgNode* current = work.back();
        work.pop_back();
        if (current->GetType() == sgNode::Type_Camera)
        {
            sgCamera* camera = static_cast<sgCamera*>(current);
            // The test covers the whole subtree, because a camera may aim at a node far below the
            // one that is destroyed.
            if (camera->GetTarget() != nullptr && subtree->IsInSubtree(camera->GetTarget()))
                camera->SetTarget(nullptr);
        }
        for (uint32_t i = 0; i < current->GetNbSons(); ++i)
            work.push_back(current->GetSon(i));
    }
}

void Destroy(qscStackEntry* P)
{
    const qkString& name = At<qkString>(P, -2);
    sgNode* node = Find(name);
    if (node == nullptr)
        return;
    qscgCtrl* library = qscgCtrl::Get();
    // The whole subtree must carry the mark: a script node with a node of the program linked below
    // it is refused, as is the root.
    if (!library->IsScriptSubtree(node))
    {
        qscLog("sgDestroy: the node %s was not made by the scene-graph script functions; it is kept", name.c_str());
        return;
    }
    // Must run before the delete, since it compares camera targets with nodes of the subtree while
    // they still exist.
    ForgetTargetsInto(library->GetGraphEngine().GetRoot(), node);
    qkDELETE(node);
}

// A parent name that matches no node gives a null parent, which detaches the node instead of
// failing. The root is refused before SetFather is called.
void Link(qscStackEntry* P)
{
    const qkString& name = At<qkString>(P, -2);
    const qkString& parentName = At<qkString>(P, -3);
    sgNode* node = Find(name);
    if (node == nullptr)
        return;
    sgNode* parent = Find(parentName);
    if (node == qscgCtrl::Get()->GetGraphEngine().GetRoot())
    {
        qscLog("sgLink: the root %s cannot be linked", name.c_str());
        return;
    }
    if (!node->SetFather(parent))
        qscLog("sgLink: %s cannot be linked under %s, which is itself or lies below it", name.c_str(),
               parentName.c_str());
    else if (parent == nullptr)
        qscgCtrl::Get()->KeepDetached(node);
}

void CreateMesh(qscStackEntry* P)
{
    const qkString name = At<qkString>(P, -2);
    const qkString meshFile = At<qkString>(P, -3);
    if (qscgCtrl::Get() == nullptr)
        return;
    sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    if (mesh == nullptr)
        return;
    // Loads before Attach, so that any sons the load creates are marked with the mesh. This is why
    // CreateNode, which attaches at once, is not used here.
    mesh->Load(meshFile);
    Attach(mesh, name);
}

// The three light natives share this and differ only in the type they pass; the name is their sole
// script argument.
void CreateLight(qscStackEntry* P, int32_t lightType)
{
    if (sgLight* light = CreateNode<sgLight>(At<qkString>(P, -2)))
        light->GetModel().SetType(lightType);
}

void CreateLightPoint(qscStackEntry* P)
{
    CreateLight(P, lgtLightMdl::Point);
}

void CreateLightSpot(qscStackEntry* P)
{
    CreateLight(P, lgtLightMdl::Spot);
}

void CreateLightDirectional(qscStackEntry* P)
{
    CreateLight(P, lgtLightMdl::Directional);
}

sgLight* FindLight(qscStackEntry* P)
{
    // The type filter is what makes the cast valid: a node of another type with the same name is
    // not accepted as a light.
    return static_cast<sgLight*>(Find(At<qkString>(P, -2), sgNode::Type_Light));
}

// The script gives no alpha: the packed light colours are opaque.
uint32_t LightColour(qscStackEntry* P)
{
    return qgColor::FromColorF(At<float>(P, -3), At<float>(P, -4), At<float>(P, -5), 1.0f).m_Value;
}

void SetLightDiffuse(qscStackEntry* P)
{
    if (sgLight* light = FindLight(P))
        light->SetDiffuse(LightColour(P));
}

void SetLightAmbient(qscStackEntry* P)
{
    if (sgLight* light = FindLight(P))
        light->SetAmbient(LightColour(P));
}

void SetLightSpecular(qscStackEntry* P)
{
    if (sgLight* light = FindLight(P))
        light->SetSpecular(LightColour(P));
}

void SetLightActive(qscStackEntry* P)
{
    // The script's qkBool is read as one byte, and a nonzero value is stored as 1.
    if (sgLight* light = FindLight(P))
        light->m_Active = At<uint8_t>(P, -3) != 0 ? 1 : 0;
}

void SetLightDirection(qscStackEntry* P)
{
    sgLight* light = FindLight(P);
    if (light == nullptr)
        return;
    lgtLightMdl& model = light->GetModel();
    const float* base = model.GetBasePosition();
    // The arguments are an offset from the light's base position: base (1, 2, 3) with (0, -1, 0)
    // sets the position (1, 1, 3).
    model.SetPosition(base[0] + At<float>(P, -3), base[1] + At<float>(P, -4), base[2] + At<float>(P, -5));
}

void SetLightTarget(qscStackEntry* P)
{
    // Only the name is handed over; no lookup is made here, so the call does not depend on a node
    // of that name existing.
    if (sgLight* light = FindLight(P))
        light->GetModel().SetTargetName(qkString(At<qkString>(P, -3)));
}

void CreateActor(qscStackEntry* P)
{
    const qkString name = At<qkString>(P, -2);
    const qkString modelGraph = At<qkString>(P, -3);
    const qkString motionName = At<qkString>(P, -4);
    qscgCtrl* library = qscgCtrl::Get();
    if (library == nullptr)
        return;
    sgActor* actor = qkNEW(sgNode::s_MemCategory, sgActor, modelGraph, &library->GetGraphEngine(), nullptr, nullptr);
    if (actor == nullptr)
        return;
    actor->SetName(name);
    boost::shared_ptr<motActorMotion> motion;
    if (qgEngineDx* engine = qgEngineDx::Get())
        motion = engine->GetMotionBank().Get(motionName);
    // An actor never plays an empty motion: one the bank does not have leaves the actor still.
    if (motion)
        actor->SetMotion(motion);
    else
        qscLog("sgCreateActor: no motion %s for the actor %s", motionName.c_str(), name.c_str());
    // Marks after construction and before linking, so the mark covers nodes built from the model
    // graph but nothing else under the root.
    library->MarkScriptSubtree(actor);
    actor->SetFather(library->GetGraphEngine().GetRoot());
    // The library shares ownership of the motion and lets go of it in its destructor.
    if (motion)
        library->HoldMotion(motion);
}

void CreateCamera(qscStackEntry* P)
{
    CreateNode<sgCamera>(At<qkString>(P, -2));
}

void SetCameraFov(qscStackEntry* P)
{
    if (sgNode* camera = Find(At<qkString>(P, -2), sgNode::Type_Camera))
        static_cast<sgCamera*>(camera)->SetFov(At<float>(P, -3));
}

void SetCameraTarget(qscStackEntry* P)
{
    sgNode* camera = Find(At<qkString>(P, -2), sgNode::Type_Camera);
    if (camera == nullptr)
        return;
    // An unknown target name leaves the camera's present target in place. The camera keeps a bare
    // node address, which is why Destroy runs ForgetTargetsInto first.
    if (sgNode* target = Find(At<qkString>(P, -3)))
        static_cast<sgCamera*>(camera)->SetTarget(target);
}

void CreateTarget(qscStackEntry* P)
{
    CreateNode<sgTarget>(At<qkString>(P, -2));
}

// One row of the registration table. The initializer_list does not own its array; that array lives
// as long as the static table, so a row should not be copied to outlive it.
struct Declaration
{
    const char* m_Name;
    std::initializer_list<const char*> m_Arguments;
    qscNativeFunction m_Native;
};

} // namespace

// The newest object becomes the current one even when it is built directly and not through Create,
// which alone sets s_Instance.
qscgCtrl::qscgCtrl(qscFunctionCtrl& functions, sgGraphEngine& engine) : m_Functions(functions), m_Engine(engine)
{
    s_Current = this;
    RegisterFunctions();
}

// The engine must outlive the library, because its root is still searched for cameras here.
qscgCtrl::~qscgCtrl()
{
    if (s_Instance == this)
        s_Instance = nullptr;
    if (s_Current == this)
        s_Current = nullptr;
    for (sgNode* node : m_Detached)
        if (node->GetFather() == nullptr)
        {
            ForgetTargetsInto(m_Engine.GetRoot(), node);
            qkDELETE(node);
        }
    m_Detached.clear();
    // Motions are released after the detached nodes, as an actor among those may still be using
    // one.
    m_Motions.clear();
}

// Nodes not made wholly by the scripts are ignored, so the destructor never deletes them. The
// duplicate test keeps a node that is detached twice from being deleted twice.
void qscgCtrl::KeepDetached(sgNode* node)
{
    if (node == nullptr || !IsScriptSubtree(node))
        return;
    for (sgNode* kept : m_Detached)
        if (kept == node)
            return;
    m_Detached.push_back(node);
}

qscgCtrl* qscgCtrl::Create(qscFunctionCtrl& functions, sgGraphEngine& engine)
{
    // A second call returns the first library and ignores its arguments, even when they name
    // another engine.
    if (s_Instance != nullptr)
        return s_Instance;
    qscgCtrl* library = qkNEW(35, qscgCtrl, functions, engine);
    if (library == nullptr)
        return nullptr;
    s_Instance = library;
    qkGlobals::AddSingleton(library);
    return library;
}

bool qscgCtrl::IsScriptSubtree(const sgNode* node) const
{
    if (node == nullptr || node == m_Engine.GetRoot())
        return false;
    qkVector<const sgNode*> work;
    work.push_back(node);
    while (!work.empty())
    {
        const sgNode* current = work.back();
        work.pop_back();
        // The mark is this object's address, so a node marked by another library object does not
        // count. One unmarked descendant is enough to refuse the subtree.
        if (current->GetUserData() != this)
            return false;
        for (uint32_t i = 0; i < current->GetNbSons(); ++i)
            work.push_back(current->GetSon(i));
    }
    return true;
}

void qscgCtrl::MarkScriptSubtree(sgNode* node)
{
    qkVector<sgNode*> work;
    work.push_back(node);
    while (!work.empty())
    {
        sgNode* current = work.back();
        work.pop_back();
        current->SetUserData(this);
        for (uint32_t i = 0; i < current->GetNbSons(); ++i)
            work.push_back(current->GetSon(i));
    }
}

void qscgCtrl::RegisterFunctions()
{
    // The order and types of the arguments must agree with the At calls in each native: for
    // sgSetCameraFov the qkString is P[-2] and the f32 is P[-3]. The compiler does not check this,
    // so change both together.
    static const Declaration s_Functions[] = {
        {"sgPrintConsole", {"qkString"}, PrintConsole},
        {"sgSetBackgroundColor", {"s32", "s32", "s32"}, SetBackgroundColor},
        {"sgSetLocalPosition", {"qkString", "f32", "f32", "f32"}, SetLocalPosition},
        {"sgGetLocalPosition", {"qkString", "f32", "f32", "f32"}, GetLocalPosition},
        {"sgDestroy", {"qkString"}, Destroy},
        {"sgLink", {"qkString", "qkString"}, Link},
        {"sgCreateMesh", {"qkString", "qkString"}, CreateMesh},
        {"sgCreateLightPoint", {"qkString"}, CreateLightPoint},
        {"sgCreateLightSpot", {"qkString"}, CreateLightSpot},
        {"sgCreateLightDirectionnal", {"qkString"}, CreateLightDirectional},
        {"sgSetLightDiffuse", {"qkString", "f32", "f32", "f32"}, SetLightDiffuse},
        {"sgSetLightAmbient", {"qkString", "f32", "f32", "f32"}, SetLightAmbient},
        {"sgSetLightSpecular", {"qkString", "f32", "f32", "f32"}, SetLightSpecular},
        {"sgSetLightActive", {"qkString", "qkBool"}, SetLightActive},
        {"sgSetLightDirection", {"qkString", "f32", "f32", "f32"}, SetLightDirection},
        {"sgSetLightTarget", {"qkString", "qkString"}, SetLightTarget},
        {"sgCreateActor", {"qkString", "qkString", "qkString"}, CreateActor},
        {"sgCreateCamera", {"qkString"}, CreateCamera},
        {"sgSetCameraFov", {"qkString", "f32"}, SetCameraFov},
        {"sgSetCameraTarget", {"qkString", "qkString"}, SetCameraTarget},
        {"sgCreateTarget", {"qkString"}, CreateTarget},
    };
    for (const Declaration& declaration : s_Functions)
    {
        qkVString arguments;
        for (const char* argument : declaration.m_Arguments)
            arguments.emplace_back(argument);
        const int32_t index = m_Functions.DeclareFunction(declaration.m_Name, "s32", arguments, 0, -1, nullptr);
        // A negative index means the declaration was not accepted, and no native is bound for it;
        // the remaining rows are still registered.
        if (index >= 0)
            m_Functions.SetNativeFunction(index, declaration.m_Native);
    }
}
