// simTitleBriefModule: the title and briefing keys of the situation (slot 18 of the simulation controller).
#include "simTitleBriefModule.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simRuleHooks.h"

namespace {

simTitleBriefModule* s_TitleBriefModule = nullptr;

} // namespace

simTitleBriefModule::simTitleBriefModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_TitleBriefModule = this;
}

simTitleBriefModule::~simTitleBriefModule()
{
    if (s_TitleBriefModule == this)
        s_TitleBriefModule = nullptr;
}

simTitleBriefModule* simTitleBriefModule::Get()
{
    return s_TitleBriefModule;
}

bool simTitleBriefModule::Ignite(const char* name)
{
    m_Read = false;
    return wdModuleBase::Ignite(name);
}

bool simTitleBriefModule::Serialize(qkStreamIO& stream)
{
    bool ok = true;
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() == 0)
    {
        m_Read = true;
        // A key read is taken whole or not at all, so that a damaged block keeps the keys there were.
        qkString title(m_TitleKey);
        qkString brief(m_BriefKey);
        ok = title.Serialize(stream) && brief.Serialize(stream);
        if (ok && stream.GetMode() == qkSTREAM_MODE_READ)
        {
            m_TitleKey = title;
            m_BriefKey = brief;
        }
    }
    return tag.CheckSectionTag() && ok;
}

bool simTitleBriefModule::m_bLinkSituation()
{
    simRuleHooks& hooks = simGetRuleHooks();
    qkString situation;
    qkString map;
    if (hooks.m_GetSituationName(situation) && !situation.IsEmpty() && hooks.m_FindKnownMap(situation, map))
    {
        m_TitleKey.Sprintf("WID_%s_TITLE", map.c_str());
        m_BriefKey.Sprintf("WID_BRIEF_%s_TEXT", map.c_str());
    }
    m_Read = false;
    return true;
}
