// simTitleBriefModule: the title and briefing keys of the situation (slot 18 of the simulation controller).
#pragma once

#include "qkString.h"
#include "wdModuleBase.h"

// Holds the localisation keys of the situation's title and briefing and saves them in a block of their own, which a
// load screen reads without loading the city; after a situation of a known map is loaded the map's own keys replace
// them. The one instance is published through a global pointer while it lives.
class simTitleBriefModule : public wdModuleBase
{
public:
    explicit simTitleBriefModule(wdControllerBase* controller);
    ~simTitleBriefModule() override;

    // The published instance, or null.
    static simTitleBriefModule* Get();

    const char* GetName() override { return "simTitleBriefModule"; }
    bool Ignite(const char* name) override;
    // The block: the two keys.
    bool Serialize(qkStreamIO& stream) override;
    // A known map's keys replace those read; the flag clears.
    bool m_bLinkSituation() override;

    // The localisation keys of the situation's title and briefing; an empty key written keeps the previous one.
    const qkString& GetTitleKey() const { return m_TitleKey; }
    void SetTitleKey(const qkString& key)
    {
        if (!key.IsEmpty())
            m_TitleKey = key;
    }
    const qkString& GetBriefKey() const { return m_BriefKey; }
    void SetBriefKey(const qkString& key)
    {
        if (!key.IsEmpty())
            m_BriefKey = key;
    }
    // Set by a read of the block, cleared by the link.
    bool WasRead() const { return m_Read; }

private:
    qkString m_TitleKey;
    qkString m_BriefKey;
    bool m_Read = false;
};
