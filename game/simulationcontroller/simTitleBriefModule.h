// simTitleBriefModule: the title and briefing of the level (slot 18 of the simulation controller).
#pragma once

#include "qkString.h"
#include "wdModuleBase.h"

// Holds the localisation keys of the level's title and briefing; they come with the city rules.
// The one instance is published through a global pointer while it lives.
class simTitleBriefModule : public wdModuleBase
{
public:
    explicit simTitleBriefModule(wdControllerBase* controller);
    ~simTitleBriefModule() override;

    // The published instance, or null.
    static simTitleBriefModule* Get();

    const char* GetName() override { return "simTitleBriefModule"; }

    // The localisation keys of the level's title and briefing.
    const qkString& GetTitleKey() const { return m_TitleKey; }
    void SetTitleKey(const qkString& key) { m_TitleKey = key; }
    const qkString& GetBriefKey() const { return m_BriefKey; }
    void SetBriefKey(const qkString& key) { m_BriefKey = key; }

private:
    qkString m_TitleKey;
    qkString m_BriefKey;
};
