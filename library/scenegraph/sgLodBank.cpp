// sgLodBank: looking up, reading and keeping LOD files.
#include "sgLodBank.h"

#include "qkGlobals.h"
#include "qkMem.h"
#include "qkString.h"
#include "sgLodInstance.h"
#include "sgNode.h"

namespace {

// Keeps one shared instance per path regardless of case: GetInstance makes the bank on demand, and
// GetLod reads a file only when its lower-cased key is missing.
sgLodBank* s_Bank = nullptr;

} // namespace

sgLodBank::sgLodBank() : m_Lods(100) {}

sgLodBank::~sgLodBank()
{
    // A bank other than the shared one leaves the pointer alone when it goes.
    if (s_Bank == this)
        s_Bank = nullptr;
}

sgLodBank* sgLodBank::GetInstance()
{
    if (s_Bank == nullptr)
    {
        s_Bank = qkNEW(sgNode::s_MemCategory, sgLodBank);
        qkGlobals::AddSingleton(s_Bank);
    }
    return s_Bank;
}

boost::shared_ptr<sgLodInstance> sgLodBank::GetLod(const qkString& path)
{
    qkString key = path;
    key.MakeLower();
    if (const auto* found = m_Lods.Find(key))
        return found->m_Value;
    boost::shared_ptr<sgLodInstance> lod = qkMakeShared<sgLodInstance>(sgNode::s_MemCategory, __FILE__, __LINE__);
    if (!lod)
        return lod;
    lod->Load(path);
    // Without a slot the caller still gets the instance, but the next request reads the file
    // again.
    if (auto* node = m_Lods.FindOrInsert(key))
        node->m_Value = lod;
    return lod;
}
