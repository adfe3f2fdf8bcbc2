// cMeshView: the model the viewer shows, found through the virtual file table, and the choice of its kind.
#include "cMeshView.h"

#include "CMainFrame.h"
#include "cVirtualTable.h"
#include "proPrototype.h"
#include "qkPath.h"

cMeshView::cMeshView() : CPaletteBase(s_TemplateId, "View Mesh", nullptr) {}

bool cMeshView::Show(Kind kind, const qkString& path)
{
    m_Kind = Kind::NONE;
    m_File = qkString();
    qkString name;
    qkGetFileName(name, path);
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* found = table != nullptr && !name.IsEmpty() ? table->Find(name) : nullptr;
    if (found == nullptr)
        return false;
    m_Kind = kind;
    m_File = *found;
    m_Dirty = true;
    return true;
}

bool cMeshView::ShowMesh(const qkString& path)
{
    return Show(Kind::MESH, path);
}

bool cMeshView::ShowActor(const qkString& path)
{
    return Show(Kind::ACTOR, path);
}

bool cMeshView::ShowTree(const qkString& path, float height, int32_t seed)
{
    m_TreeHeight = height;
    m_TreeSeed = seed;
    return Show(Kind::TREE, path);
}

cMeshView::Kind cMeshView::KindOf(const proPrototype& prototype)
{
    const qkString& model = prototype.m_MeshState[0];
    if (model.IsEmpty())
        return Kind::NONE;
    qkString extension;
    qkGetExtension(extension, model);
    // The comparison of qkString ignores case.
    if (extension == "spt")
        return Kind::TREE;
    if (prototype.m_IsSgActor)
        return Kind::ACTOR;
    if (extension == "mesh")
        return Kind::MESH;
    return Kind::NONE;
}

bool cMeshView::ShowPrototypeModel(const proPrototype& prototype)
{
    CMainFrame* frame = CMainFrame::Get();
    auto* view = frame != nullptr ? dynamic_cast<cMeshView*>(frame->GetMember(CMainFrame::MESH_VIEW)) : nullptr;
    const Kind kind = KindOf(prototype);
    if (view == nullptr || kind == Kind::NONE)
        return false;
    const qkString& model = prototype.m_MeshState[0];
    if (kind == Kind::TREE)
        view->ShowTree(model, prototype.m_SpeedTreeHeight, int32_t(prototype.m_SpeedTreeSeed));
    else if (kind == Kind::ACTOR)
        view->ShowActor(model);
    else
        view->ShowMesh(model);
    view->ShowWindow(true);
    return true;
}
