// entResourceModule: the entity controller's list of resource entities and the lookup of the one under a point.
#pragma once

#include "qkVector.h"
#include "wdModuleBase.h"

class entBase;
class entResource;

// Keeps a list of resource entities and answers which of them covers a ground point. The list is filled only
// by reading a situation: between a load and its link pass it holds the saved references, which the link pass
// turns into the live entities (dropping those that no longer resolve). One instance, published while it lives.
class entResourceModule : public wdModuleBase
{
public:
    explicit entResourceModule(wdControllerBase* controller);
    ~entResourceModule() override;

    static entResourceModule* Get();

    // The first resource of the list whose distance to the point in x and y is strictly below its radius.
    entResource* FindResourceAt(float x, float y) const;
    // Hands a listed entity to the manager's deferred destruction and takes it out of the list.
    void RemoveResource(entBase* entity);

    void Reset() override { m_Resources.clear(); }
    // Version 0 behind the module header: a count and one saved reference per entry, then a checkpoint.
    bool Serialize(qkStreamIO& stream) override;
    bool m_bLinkSituation() override;
    const char* GetName() override { return "entResourceModule"; }

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Resources.size()); }

private:
    qkVector<void*> m_Resources;
};
