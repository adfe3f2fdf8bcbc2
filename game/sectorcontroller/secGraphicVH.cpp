// secGraphicVH: loading a prototype's model into a sector graphic node, and the level-mesh switches.
#include "secGraphicVH.h"

#include "proPrototype.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "sgActor.h"

#include <cstring>
#include <vector>

namespace {

sgGraphEngine* s_GraphEngine = nullptr;
secGraphicVH::HierarchyBuilder s_Builder = nullptr;

bool AnswersVisible(const secGraphicVH&)
{
    return false;
}

void SwitchMeshesNamed(sgNode* node, const char* part, bool on)
{
    if (node == nullptr)
        return;
    if (node->GetType() == sgNode::Type_Mesh && std::strstr(node->GetName().c_str(), part) != nullptr)
    {
        if (on)
            node->Show();
        else
            node->Hide();
    }
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        SwitchMeshesNamed(node->GetSon(i), part, on);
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

void secGraphicVH::SwitchL2(sgNode* root, bool on)
{
    SwitchMeshesNamed(root, "_L2", on);
}

void secGraphicVH::SwitchL3(sgNode* root, bool on)
{
    SwitchMeshesNamed(root, "_L3", on);
}

sgNode* secGraphicVH::LoadGraphicGroup(const proPrototype& prototype, int32_t loadValue, uint32_t variant)
{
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

bool secGraphicVH::LoadGraphicObject(secGraphicVH* target, const proPrototype* prototype, int32_t loadValue,
                                     uint32_t variant)
{
    qkPROBASE_SCOPE("LoadGraphicObject");
    if (target == nullptr || prototype == nullptr)
        return false;
    // The temporary root keeps what is built apart until it is known to be whole.
    sgNode* root = qkNEW(sgNode::s_MemCategory, sgNode);
    if (root == nullptr)
        return false;

    const int32_t look = int32_t(variant % 3);
    const qkString* model = prototype->GetMeshState(look);
    if (model != nullptr && !model->IsEmpty())
    {
        const bool tree = prototype->IsMeshStateSpeedTree(look);
        qkString file;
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
            // Tree nodes come with the tree runtime's scene node; until then a tree cannot be built either.
            const bool built = !tree && s_Builder != nullptr && s_Builder(file, root, s_GraphEngine, loadValue);
            if (!built)
                qkREPORT(qkERR_FAILED, "Unable to load <%s>.", file.c_str());
        }
    }

    if (root->GetNbSons() == 0)
    {
        qkDELETE(root);
        return false;
    }
    // Prepared for the sector: the detail meshes stay off until the level-of-detail choice shows them.
    SwitchL2(root, false);
    SwitchL3(root, false);
    std::vector<sgNode*> sons;
    for (uint32_t i = 0; i < root->GetNbSons(); ++i)
        sons.push_back(root->GetSon(i));
    for (sgNode* son : sons)
        son->SetFather(target);
    qkDELETE(root);
    if (target->GetType() == Type_SectorBuilding)
        target->PostLoad();
    return true;
}
