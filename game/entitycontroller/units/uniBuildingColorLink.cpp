// uniBuildingColorLink: the information display's entries of the building colouring overlay's hooks.
#include "uniBuildingColorLink.h"
#include "entHookLink.h"

#include "P3f.h"
#include "qkUniString.h"
#include "simBuildingColorHooks.h"
#include "uniShowInfo.h"

namespace {

void AddIcon(const P3f& position, int32_t first, int32_t second, int32_t firstSmall, int32_t secondSmall, int32_t kind)
{
    // The display is looked up at each call, so an icon asked for while none exists is simply
    // dropped.
    if (uniShowInfo* display = uniShowInfo::Get())
        display->AddIconPair(position, first, second, firstSmall, secondSmall, kind);
}

void AddLabel(const qkUniString& text, const P3f& position, uint32_t colour, int32_t icon, int32_t iconSmall,
              int32_t kind, const float* offsets)
{
    uniShowInfo* display = uniShowInfo::Get();
    if (display == nullptr)
        return;
    // A non-null offsets must point at four floats or more, since indexes 0 to 3 are read; null
    // takes the call that passes no offsets.
    if (offsets != nullptr)
        display->AddIconWithOffsets(text, position, colour, icon, iconSmall, kind, offsets[0], offsets[1], offsets[2],
                                    offsets[3]);
    else
        display->AddIcon(text, position, colour, icon, iconSmall, kind);
}

void ClearDisplay()
{
    if (uniShowInfo* display = uniShowInfo::Get())
    {
        // The floating texts get a call of their own beside ClearAll, so that one hook call covers
        // both.
        display->ClearAll();
        display->ClearFloatingTexts();
    }
}

} // namespace

void uniBuildingColorLink::Fill()
{
    Link(true);
}

void uniBuildingColorLink::Empty()
{
    Link(false);
}

void uniBuildingColorLink::Link(bool fill)
{
    // The same list serves filling and emptying, so a hook added here is handled in both
    // directions.
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    entLinkHook(hooks.m_AddIcon, AddIcon, fill);
    entLinkHook(hooks.m_AddLabel, AddLabel, fill);
    entLinkHook(hooks.m_ClearDisplay, ClearDisplay, fill);
}
