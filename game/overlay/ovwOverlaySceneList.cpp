// ovwOverlaySceneList: the screens' kept resources and their release through the engine's banks.
#include "ovwOverlaySceneList.h"

#include "fwkGlobalSettings.h"
#include "qgEngineDx.h"
#include "qkINI.h"

namespace {

void FlushBanks()
{
    // Without an engine the flush is skipped; the callers have dropped their references by then.
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->FlushAllBank();
}

} // namespace

ovwOverlaySceneList::ovwOverlaySceneList()
{
    qkINI* settings = fwkGetGlobalSettings();
    m_Use = settings != nullptr && settings->GetBool("SCENE", "use", false);
}

ovwOverlaySceneList::~ovwOverlaySceneList()
{
    if (m_Resources.empty())
        return;
    // The list goes first, since a reference still held here would keep its resource alive through
    // the flush.
    Empty();
    FlushBanks();
}

void ovwOverlaySceneList::Empty()
{
    m_Resources.clear();
}

void ovwOverlaySceneList::ReleaseKept()
{
    if (m_Resources.empty() || m_KeptFirst == 0)
        return;
    Empty();
    FlushBanks();
    m_KeptFirst = 0;
}

void ovwOverlaySceneList::ReleaseAll()
{
    // Unlike ReleaseKept, this does not look at m_KeptFirst and leaves it as it stands.
    if (m_Resources.empty())
        return;
    Empty();
    FlushBanks();
    m_KeptSecond = 0;
}
