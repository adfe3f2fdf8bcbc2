// gmoScoringDetail: the unfolded scoring detail: the medal header and the lines of one medal's objectives.
#include "gmoScoringDetail.h"

#include "gmoCloneWidgetTree.h"
#include "gmoFindWidget.h"
#include "gmoScoringIcons.h"
#include "lcDataHandlerL.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "simScoringVictory.h"

#include <cstdio>

namespace {

const char* const s_DetailOwner = "gmoScoringDetail";
// Indexed by medal, 0 to 2. The words become part of both widget names and text keys, so they must
// match those exactly.
const char* const s_DetailMedalWords[3] = {"BRONZE", "SILVER", "GOLD"};
// Fill picks a variant by its position here: 0 for a medal above the one played for, 1 for that
// medal, 2 for one below it.
const char* const s_DetailVariants[3] = {"_EMPTY", "", "_LITTLE"};

qoWidget* DetailFind(const char* name)
{
    return gmoFindWidget(name, s_DetailOwner);
}

// Accepts null, so a widget that was not found is passed over and the rest of the panel still
// works.
void DetailShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// A header's text: the localised text of the key with the medal's word.
void DetailHeaderText(qoWidget* widget, const char* format, int32_t medal)
{
    if (widget == nullptr)
        return;
    qkString key;
    key.Sprintf(format, s_DetailMedalWords[medal]);
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    // Without a widget manager there is no text table, and the key itself is shown.
    const qkUniString text = widgets != nullptr ? widgets->GetTextTable().GetText(key.c_str()) : qkToWideString(key);
    // A list box takes its text as an inserted entry, so it is reset first; any other widget has
    // its text replaced directly.
    if (auto* list = dynamic_cast<qoWidgetListBox*>(widget))
    {
        list->Reset();
        list->InsertText(text);
    }
    else
        widget->SetText(text);
}

} // namespace

// Must run before Fill, which works on the pointers gathered here. Each copy of a line is made
// before its parts are looked up, and the frame is hidden last.
void gmoScoringDetail::Init()
{
    m_Frame = DetailFind("SCORING_INGAME_DETAIL");
    m_Header = DetailFind("SCORING_INGAME_DETAIL_1");
    m_Connector = DetailFind("SCORING_INGAME_DETAIL_RACCORD");
    for (int32_t medal = 0; medal < 3; ++medal)
    {
        for (int32_t variant = 0; variant < 3; ++variant)
        {
            char name[96];
            std::snprintf(name, sizeof(name), "SCORING_INGAME_DETAIL_MEDAL_%s%s", s_DetailMedalWords[medal],
                          s_DetailVariants[variant]);
            m_MedalImages[medal][variant] = DetailFind(name);
        }
        char title[96];
        std::snprintf(title, sizeof(title), "SCORING_INGAME_DETAIL_1_MEDAL_%s_TITLE", s_DetailMedalWords[medal]);
        m_MedalTitles[medal] = DetailFind(title);
    }
    m_NecessaryHeader = DetailFind("SCORING_INGAME_DETAIL_2");
    m_NecessaryText = DetailFind("LISTBOX_SCORING_INGAME_DETAIL_2_TEXT");
    m_Separator = DetailFind("SCORING_INGAME_DETAIL_9");
    m_AlternateHeader = DetailFind("SCORING_INGAME_DETAIL_5");
    m_AlternateText = DetailFind("LISTBOX_SCORING_INGAME_DETAIL_5_TEXT");
    // The footer is a copy of the separator; a second Init finds the copy the first one made.
    qoWidgetManager* widgets = qoWidgetManager::Get();
    m_Footer = widgets != nullptr ? widgets->FindWidget(qkString("SCORING_INGAME_DETAIL_91"), true) : nullptr;
    // The copy number is appended to the widget's name, so copy 1 of "SCORING_INGAME_DETAIL_9" is
    // the "SCORING_INGAME_DETAIL_91" looked up above. With no separator or no parent the footer
    // stays null and Place skips it.
    if (m_Footer == nullptr && m_Separator != nullptr && m_Separator->GetParent() != nullptr)
        m_Footer = gmoCloneWidgetTree(m_Separator, m_Separator->GetParent(), 1);
    m_Lines[0].Find(0);
    for (int32_t k = 1; k < LINES; ++k)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "SCORING_INGAME_DETAIL_XXX%d", k);
        // A copy is made only when its name is not found, so a repeated Init reuses the existing
        // lines instead of adding more.
        if (widgets != nullptr && widgets->FindWidget(qkString(name), true) == nullptr)
            gmoScoringLine::MakeCopy(k);
        m_Lines[k].Find(k);
    }
    for (int32_t icon = 0; icon < E_GMO_ICON_MAX; ++icon)
    {
        qkString name;
        gmoScoringIconWidgetName(icon, name);
        m_Icons[icon] = DetailFind(name.c_str());
        DetailShown(m_Icons[icon], false);
    }
    Hide();
}

void gmoScoringDetail::Show()
{
    DetailShown(m_Frame, true);
    DetailShown(m_Connector, true);
    m_Shown = true;
}

void gmoScoringDetail::Hide()
{
    DetailShown(m_Frame, false);
    DetailShown(m_Connector, false);
    m_Shown = false;
}

// The one-pixel overlap makes neighbouring borders coincide: a widget 20 high at 100 puts the next
// at 119. A null widget returns y unchanged and so leaves no gap.
float gmoScoringDetail::Place(qoWidget* widget, float y)
{
    if (widget == nullptr)
        return y;
    widget->SetPositionAndUpdate(widget->GetX(), y, true);
    widget->SetVisibleAndEnable(true);
    return y + widget->GetHeight() - 1.0f;
}

void gmoScoringDetail::Fill(simScoringVictory& victory, int32_t medal, bool inGame)
{
    // Clamped because m indexes the medal arrays: -1 becomes 0 and 5 becomes 2.
    const int32_t m = medal < 0 ? 0 : medal > 2 ? 2 : medal;
    for (int32_t i = 0; i < 3; ++i)
    {
        for (qoWidget* image : m_MedalImages[i])
            DetailShown(image, false);
        DetailShown(m_MedalTitles[i], false);
        // For medal 1, bronze is shown little, silver plain and gold empty.
        DetailShown(m_MedalImages[i][i < m ? 2 : i == m ? 1 : 0], true);
    }
    DetailShown(m_MedalTitles[m], true);
    for (qoWidget* section : {m_NecessaryHeader, m_Separator, m_AlternateHeader, m_Footer})
        DetailShown(section, false);
    // Hides every line first, since this victory may need fewer lines than the one before.
    for (gmoScoringLine& line : m_Lines)
        line.SetShown(false);

    // Stacking starts from the header's own top. Place puts the header back at that same y, so
    // repeated fills do not drift.
    float y = m_NecessaryHeader != nullptr ? m_NecessaryHeader->GetY() : 0.0f;
    int32_t used = 0;
    // Both calls share used and y. Necessary objectives therefore take lines first, and alternates
    // get what is left of the seven: five necessary ones leave room for two.
    const auto placeLines = [&](bool alternates) {
        for (uint32_t slot = 0; slot < simScoringVictory::SLOTS && used < SHOWN_LINES; ++slot)
        {
            simScoringObjectiveCat* objective = victory.GetObjective(slot);
            // Skipped slots do not use up a line, so the shown lines stay contiguous.
            if (objective == nullptr || objective->GetCategory() == E_SCO_Category_None ||
                objective->m_Alternate != alternates)
                continue;
            gmoScoringLine& line = m_Lines[used++];
            line.Fill(*objective, m_Icons, inGame);
            y = Place(line.GetLine(), y);
        }
    };
    if (victory.HasRequiredObjectives())
    {
        DetailHeaderText(m_NecessaryText, "HINT_EXT_VICT_NECES_%s", m);
        y = Place(m_NecessaryHeader, y);
        placeLines(false);
    }
    if (victory.HasAlternateObjectives())
    {
        // The separator belongs to the alternates' section, so it also appears when there are no
        // necessary objectives above it.
        y = Place(m_Separator, y);
        DetailHeaderText(m_AlternateText, "HINT_EXT_VICT_ALT_%s", m);
        y = Place(m_AlternateHeader, y);
        placeLines(true);
    }
    // y is now just under the last widget placed, so the footer closes the list whatever its
    // length.
    Place(m_Footer, y);
    m_ShownLines = used;
}
