// SceneImportHooks: the graph builder installed as the sectors' builder of scene files and the actors' skeleton
// reader.
#include "SceneImportHooks.h"

#include "cVirtualTable.h"
#include "qkFileSystem.h"
#include "qkPath.h"
#include "qkString.h"
#include "qkVector.h"
#include "sayAnchorHooks.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "sgBuildOptions.h"
#include "sgGraphBuilder.h"

#include <cstring>

namespace {

// A bare model name ("villa.sg") is the data folder's file of that name; a name with a folder is taken as given
// where it exists, else it too is the data folder's file of its file name (a design may name a folder the data
// keeps its models elsewhere than).
qkString ModelPath(const qkString& file)
{
    if (std::strpbrk(file.c_str(), "\\/") == nullptr)
        return cVirtualTable::PathOrName(file.c_str());
    if (qkFileExists(file, false))
        return file;
    qkString name;
    qkGetFileName(name, file);
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* found = table != nullptr && !name.IsEmpty() ? table->Find(name) : nullptr;
    return found != nullptr ? *found : file;
}

bool BuildModel(const qkString& file, sgNode* parent, sgGraphEngine* engine, int32_t loadValue,
                secGraphicVH::NodeFilter filter)
{
    sgBuildOptions options;
    options.m_Filter = filter;
    options.m_MeshParams.m_Flags = static_cast<uint32_t>(loadValue);
    sgGraphBuilder builder;
    return builder.BuildHierarchy(ModelPath(file), parent, engine, &options);
}

bool ReadSkeleton(sgActor& actor, const qkString& file, sgGraphEngine* engine, sgNode* parent, const void* options)
{
    return sgGraphBuilder::ReadSkeleton(actor, ModelPath(file), engine, parent, options);
}

// The skeleton root of the first actor with a skeleton in the node's subtree, the node itself first.
sgNode* GetSkeleton(const sgNode* node)
{
    if (node == nullptr)
        return nullptr;
    qkVector<const sgNode*> work(1, node);
    while (!work.empty())
    {
        const sgNode* next = work.back();
        work.pop_back();
        if (next->GetType() == sgNode::Type_Actor)
            if (sgNode* root = static_cast<const sgActor*>(next)->GetSkeletonRoot())
                return root;
        for (uint32_t i = next->GetNbSons(); i-- > 0;)
            work.push_back(next->GetSon(i));
    }
    return nullptr;
}

} // namespace

void FillSceneImportHooks()
{
    secGraphicVH::SetHierarchyBuilder(&BuildModel);
    sgActor::SetSkeletonReader(&ReadSkeleton);
    sayGetAnchorHooks().m_GetSkeleton = &GetSkeleton;
}
