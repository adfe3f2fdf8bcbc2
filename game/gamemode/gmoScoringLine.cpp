// gmoScoringLine: one objective line of the scoring detail: its lights, percentage, values, icons and hint.
#include "gmoScoringLine.h"

#include "gmoCloneWidgetTree.h"
#include "gmoFindWidget.h"
#include "gmoScoringCriteria.h"
#include "gmoScoringIcons.h"
#include "gmoUserValue.h"
#include "lcDataHandlerL.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "simScoringObj_BuildingPrototype.h"
#include "simScoringObjectiveCat.h"

#include <cmath>
#include <cstdio>

namespace {

const char* const s_LineOwner = "gmoScoringLine";
// Must stay equal to the name LineFind builds for the part "XXX" with copy 0, since MakeCopy
// clones this widget and Find then looks for its copies.
const char* const s_Template = "SCORING_INGAME_DETAIL_XXX";

// A copy's parts carry the template's names with the copy number appended directly: part "TEXT" of
// copy 3 is "SCORING_INGAME_DETAIL_TEXT3". Copy 0 means the template, which has no number.
qoWidget* LineFind(const char* part, int32_t copy)
{
    char name[96];
    if (copy > 0)
        std::snprintf(name, sizeof(name), "SCORING_INGAME_DETAIL_%s%d", part, copy);
    else
        std::snprintf(name, sizeof(name), "SCORING_INGAME_DETAIL_%s", part);
    qoWidget* widget = gmoFindWidget(name, s_LineOwner);
    // Tags each part of a copy with its line number; the template's parts are left untagged.
    if (widget != nullptr && copy > 0)
        gmoUserValue::SetNumber(widget, copy);
    return widget;
}

void LineShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// "%d %" of a percentage's whole part.
void LinePercent(qoWidget* widget, float percent)
{
    if (widget == nullptr)
        return;
    char text[48];
    // The cast drops the fraction, so 99.9 reads "99 %" and never shows 100 while the objective is
    // still unmet. Limiting the value first keeps the cast within int32_t, as converting an
    // out-of-range float is undefined; infinities and NaN read 0.
    std::snprintf(text, sizeof(text), "%d %%",
                  std::isfinite(percent) ? int32_t(std::fmax(-1.0e6f, std::fmin(percent, 1.0e6f))) : 0);
    widget->SetText(qkToWideString(qkString(text)));
}

// A figure as the line writes it: "%.02f" for the unit 11 and for none, else "%d" of its whole part.
void LineValue(qoWidget* widget, float value, int32_t unit)
{
    if (widget == nullptr)
        return;
    const float finite = std::isfinite(value) ? value : 0.0f;
    char text[48];
    // With unit 11 a value of 12.75 reads "12.75"; with unit 3 it reads "12". The 48 characters
    // hold even the largest float written with two decimals.
    if (unit == 11 || unit < 0)
        std::snprintf(text, sizeof(text), "%.02f", double(finite));
    else
        std::snprintf(text, sizeof(text), "%d", int32_t(std::fmax(-2.0e9f, std::fmin(finite, 2.0e9f))));
    widget->SetText(qkToWideString(qkString(text)));
}

// An index of -1 gives null, which LendPicture takes as an order to blank the slot.
const qoWidget* Icon(qoWidget* const (&icons)[77], int32_t index)
{
    return index >= 0 && index < E_GMO_ICON_MAX ? icons[index] : nullptr;
}

} // namespace

// For a copy, MakeCopy must have run first. Parts that are not found stay null, and the methods
// below allow for that.
void gmoScoringLine::Find(int32_t copy)
{
    m_Line = LineFind("XXX", copy);
    m_Validated = LineFind("DIODE_VALIDATE", copy);
    m_NotValidated = LineFind("DIODE_NOTVALIDATE", copy);
    m_Percent = LineFind("TEXT", copy);
    m_Current = LineFind("PLAYER_ACTUAL_TOTAL", copy);
    m_CurrentUnit = LineFind("PLAYER_ACTUAL_TOTAL_UNIT", copy);
    m_Required = LineFind("TOHAVE_MEDAL_TOTAL", copy);
    m_RequiredUnit = LineFind("TOHAVE_MEDAL_TOTAL_UNIT", copy);
    m_DomainIcon = LineFind("POSITION_DOMAIN_ICON", copy);
    m_SubIcon = LineFind("POSITION_ICON", copy);
    for (int32_t k = 0; k < CULTURE_ICONS; ++k)
    {
        char part[48];
        std::snprintf(part, sizeof(part), "POSITION_CULTURES_ICON_%d", k + 1);
        m_CultureIcons[k] = LineFind(part, copy);
    }
    for (int32_t k = 0; k < AND_ICONS; ++k)
    {
        char part[48];
        std::snprintf(part, sizeof(part), "POSITION_ICON_AND_%d", k + 1);
        m_AndIcons[k] = LineFind(part, copy);
    }
    m_Hint = LineFind("HINT", copy);
}

bool gmoScoringLine::MakeCopy(int32_t copy)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    const qoWidget* line = widgets != nullptr ? widgets->FindWidget(qkString(s_Template), true) : nullptr;
    if (line == nullptr || line->GetParent() == nullptr)
        return false;
    // The copy gets the same parent as the template, so positions given to either are measured
    // from the same origin.
    return gmoCloneWidgetTree(line, line->GetParent(), copy) != nullptr;
}

// Copies the picture held in texture state 0 from one widget to another. A null icon, or one
// without a graphic, clears the target, so no earlier picture lingers.
void gmoScoringLine::LendPicture(qoWidget* widget, const qoWidget* icon)
{
    if (widget == nullptr)
        return;
    qoGraphicObject* target = widget->MakeTextureState(0);
    if (target == nullptr)
        return;
    qoGraphicObject* source = icon != nullptr ? const_cast<qoWidget*>(icon)->GetTextureState(0) : nullptr;
    if (source == nullptr || !source->HasGraphic())
    {
        target->SetGraphic(qoGraphicObject::s_None);
        return;
    }
    // The frame goes with the graphic, as the graphic alone does not say which of its frames the
    // icon shows.
    target->SetGraphic(source->GetGraphic());
    target->SetFrame(source->GetFrame());
}

void gmoScoringLine::SetShown(bool on)
{
    LineShown(m_Line, on);
}

// Moves the line without changing its visibility and returns its height, or 0 when there is no
// line widget.
float gmoScoringLine::PlaceAt(float y)
{
    if (m_Line == nullptr)
        return 0.0f;
    m_Line->SetPositionAndUpdate(m_Line->GetX(), y, true);
    return m_Line->GetHeight();
}

float gmoScoringLine::GetHeight() const
{
    return m_Line != nullptr ? m_Line->GetHeight() : 0.0f;
}

void gmoScoringLine::Fill(simScoringObjectiveCat& objective, qoWidget* const (&icons)[77], bool inGame)
{
    // Lines are reused from one fill to the next, and the steps below write only the slots this
    // objective needs. Without this blanking, icons of the previous objective would remain.
    for (qoWidget* widget : {m_DomainIcon, m_SubIcon, m_CurrentUnit, m_RequiredUnit})
        LendPicture(widget, nullptr);
    for (qoWidget* widget : m_CultureIcons)
        LendPicture(widget, nullptr);
    for (qoWidget* widget : m_AndIcons)
        LendPicture(widget, nullptr);
    const float percent = objective.m_Progress;
    // Exactly 100 counts as met. Outside a game both lights are off.
    LineShown(m_Validated, inGame && percent >= 100.0f);
    LineShown(m_NotValidated, inGame && percent < 100.0f);
    LinePercent(m_Percent, percent);
    LineShown(m_Percent, inGame);
    float current = 0.0f, required = 0.0f;
    objective.GetDisplayValues(current, required);
    // One unit serves both figures, so current and required are written in the same format.
    const int32_t unit = objective.GetUnitCode();
    LineValue(m_Current, current, unit);
    LineShown(m_Current, inGame);
    LineValue(m_Required, required, unit);

    const gmoScoringCriterion criterion = gmoScoringCriterionOf(objective);
    if (criterion.m_PrototypeIcon)
    {
        const simScoringObj_BuildingPrototype* building = objective.GetBuildingPrototype();
        // A missing building, an empty name or an unknown prototype all end in null, and the
        // domain slot then stays blank. The sub-icon is blank for every prototype objective.
        const proPrototype* prototype = building != nullptr && !building->m_Prototype.IsEmpty()
                                            ? proFindPrototype(building->m_Prototype.c_str())
                                            : nullptr;
        if (prototype != nullptr && m_DomainIcon != nullptr && !prototype->m_Icon.IsEmpty())
            m_DomainIcon->SetTexture(prototype->m_Icon, 0);
    }
    else
    {
        LendPicture(m_DomainIcon, Icon(icons, criterion.m_Domain));
        LendPicture(m_SubIcon, Icon(icons, criterion.m_SubIcon));
    }
    // The current value is hidden in a briefing, so its unit stays blank too; the required one is
    // shown either way.
    if (inGame)
        LendPicture(m_CurrentUnit, Icon(icons, criterion.m_Unit));
    LendPicture(m_RequiredUnit, Icon(icons, criterion.m_Unit));
    for (int32_t k = 0; k < criterion.m_CultureCount && k < CULTURE_ICONS; ++k)
    {
        // Culture 4 takes icon 58 + 4 = 62, the Fringe entry.
        LendPicture(m_CultureIcons[k], Icon(icons, gmoSCORING_FIRST_CULTURE_ICON + criterion.m_Cultures[k]));
        // The sign goes between neighbours: three cultures fill culture slots 0 to 2 and AND slots
        // 0 and 1. AND_ICONS must therefore be at least CULTURE_ICONS - 1.
        if (k > 0)
            LendPicture(m_AndIcons[k - 1], Icon(icons, E_GMO_ICON_AND));
    }
    if (m_Hint != nullptr)
    {
        qkString key;
        // The key POP, for example, looks up "HINT_EXT_VICT_POP". Without a widget manager that
        // key is shown as it is.
        key.Sprintf("HINT_EXT_VICT_%s", criterion.m_Key);
        const qoWidgetManager* widgets = qoWidgetManager::Get();
        m_Hint->SetText(widgets != nullptr ? widgets->GetTextTable().GetText(key.c_str()) : qkToWideString(key));
    }
}
