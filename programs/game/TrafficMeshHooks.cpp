// TrafficMeshHooks: the traffic's car meshes through the engine's mesh bank, each mesh's cars in one draw.
#include "TrafficMeshHooks.h"

#include "cVirtualTable.h"
#include "mshBank.h"
#include "mshMesh.h"
#include "qgRenderContext.h"
#include "qkBoost.h"
#include "qkPath.h"
#include "qmMatrix.h"
#include "simTrafficHooks.h"

#include <cstring>
#include <unordered_map>

namespace {

// The meshes handed to the traffic, by the pointer it holds. The bank keeps them; a bank clean-up that drops
// one (the world's reset, after the traffic has gone) leaves its entry expired, and it is never drawn again.
std::unordered_map<const void*, boost::weak_ptr<mshMesh>> s_Given;

const void* LoadCarMesh(const char* file, int32_t option)
{
    mshBank* bank = mshBank::GetEngineBank();
    if (bank == nullptr || file == nullptr || *file == '\0')
        return nullptr;
    // The traffic names its meshes after the car shop's scene graphs, bare ("Veh_Hea_Van01_L1.mesh"): such a
    // name is looked for through the virtual file table, which knows the folder it lies in; a name with a
    // folder is opened as it is given.
    const qkString path = std::strpbrk(file, "/\\") == nullptr ? cVirtualTable::PathOrName(file) : qkString(file);
    mshLoadParams params;
    qkGetFileTitle(params.m_Name, path);
    params.m_Path = path;
    params.m_InstanceCount = option > 1 ? uint32_t(option) : 1u;
    mshBank::Ref mesh = bank->GetMesh(path.c_str(), params);
    // A missing tri-mesh loads as a mesh without sub-meshes: nothing to draw, so the traffic only records it.
    if (!mesh || mesh->GetShaders().empty())
        return nullptr;
    s_Given[mesh.get()] = mesh;
    return mesh.get();
}

void DrawCarMesh(const void* given, qgRenderContext& context)
{
    const auto found = s_Given.find(given);
    if (found == s_Given.end())
        return;
    const boost::shared_ptr<mshMesh> mesh = found->second.lock();
    if (!mesh)
    {
        s_Given.erase(found);
        return;
    }
    // The car shader takes each car's transform from the instance attribute; the world matrix stays the
    // identity.
    const qmMatrix identity(true);
    const uint32_t kind = context.m_PassKind;
    for (const uint32_t pass : {1u, 2u})
        if ((mesh->GetPassMask() & pass) != 0)
        {
            context.m_PassKind = pass;
            mesh->Render(context, identity);
        }
    context.m_PassKind = kind;
}

} // namespace

void FillTrafficMeshHooks()
{
    simTrafficHooks& traffic = simGetTrafficHooks();
    traffic.m_LoadCarMesh = LoadCarMesh;
    traffic.m_DrawCarMesh = DrawCarMesh;
}
