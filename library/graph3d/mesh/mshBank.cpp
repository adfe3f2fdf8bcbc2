// mshBank: the mesh bank's keys, its program-wide instance and its place among the engine's banks.
#include "mshBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"

#include <strings.h>

namespace {

mshBank* s_Instance = nullptr;

} // namespace

mshBank::mshBank()
{
    s_Instance = this;
}

mshBank::~mshBank()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

mshBank* mshBank::Get()
{
    return s_Instance;
}

mshBank* mshBank::GetEngineBank()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return nullptr;
    qgEngineBank& banks = engine->GetEngineBank();
    if (auto* bank = dynamic_cast<mshBank*>(banks.GetBank(qgEngineBank::SLOT_MESH)))
        return bank;
    auto* bank = qkNEW(qkMEM_CAT_DEFAULT, mshBank);
    return banks.Adopt(qgEngineBank::SLOT_MESH, bank) ? bank : nullptr;
}

std::string mshBank::MakeMeshKey(const char* path, uint32_t instanceCount)
{
    qkString title;
    qkGetFileTitle(title, qkString(path != nullptr ? path : ""));
    std::string key = title.c_str();
    if (instanceCount > 1)
        key += "inst";
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

mshBank::Ref mshBank::GetMesh(const char* path, const mshLoadParams& params)
{
    const std::string file = path != nullptr ? path : "";
    const std::string key = MakeMeshKey(file.c_str(), params.m_InstanceCount);
    if (Ref held = Find(key))
    {
        // Another folder's file of the same title gets the mesh loaded first; said once per file.
        const std::string& first = m_Paths[key];
        if (!first.empty() && strcasecmp(first.c_str(), file.c_str()) != 0 && m_Reported.insert(file).second)
            qkReportError(qkERR_CORRUPT_DATA, "Graph3D\\Mesh\\mshBank", __LINE__, nullptr,
                          "mshBank: <%s> shares the mesh of <%s>, loaded first under the title <%s>", file.c_str(),
                          first.c_str(), key.c_str());
        return held;
    }
    Ref made = qkSHARED_NEW(qkMEM_CAT_DEFAULT, mshMesh);
    // A file that could not be read gives its empty mesh to this request only: the next one reads it again.
    if (!made->Load(file.c_str(), params))
        return made;
    m_Paths[key] = file;
    Store(key, made);
    return made;
}
