// motBinderBank: the program's binders, one per motion file title.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkStringHashTable.h"

class motBinder;

// All motions loaded from files of one title number their node names through one binder. The bank never
// drops a binder; it lives from its first use to the program's shutdown.
class motBinderBank
{
public:
    // The bank, created on the first call and destroyed with the library's singletons.
    static motBinderBank* GetInstance();

    // Tests make banks of their own; the program uses GetInstance.
    motBinderBank();
    virtual ~motBinderBank();
    motBinderBank(const motBinderBank&) = delete;
    motBinderBank& operator=(const motBinderBank&) = delete;

    // The binder stored under the key (compared exactly, case included), created empty on first use. Null
    // only when the memory manager refused a new binder.
    boost::shared_ptr<motBinder>& Get(const qkString& key);
    uint32_t GetCount() const { return m_Binders.Size(); }

private:
    qkStringHashTable<boost::shared_ptr<motBinder>> m_Binders;
    boost::shared_ptr<motBinder> m_None;
};
