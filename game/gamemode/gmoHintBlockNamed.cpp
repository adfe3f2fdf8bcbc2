// gmoHintBlockNamed: the hint blocks found by name, and the kinds of the top of column 0: the technology
// conditions, the identity, the jobs and capacity icon grids and the main culture's icon.
#include "gmoHintBlockKinds.h"

#include "gmoCloneWidgetNamed.h"
#include "gmoCloneWidgetTree.h"
#include "gmoConstructionPanel.h"
#include "gmoFindWidget.h"
#include "proPrototype.h"
#include "qoWidget.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "simArbreTechnoModule.h"
#include "simConstructionConditions.h"
#include "simTransmitterJob.h"

#include <algorithm>

namespace {

using gmoHint::Find;
using gmoHint::FindList;
using gmoHint::Shown;

// A list box placed at (x, y) relative to the frame and sized to that many lines.
qoWidgetListBox* HintListAt(qoWidgetListBox* list, qoWidget* main, float x, float y, int32_t lines)
{
    // The list is returned untouched, null included, when there is nothing to place or no frame to
    // place it against. Callers can therefore assign the result straight back to their member.
    if (list == nullptr || main == nullptr)
        return list;
    // Positions are computed from the frame's current coordinates, so the frame must already be
    // where the offsets are meant to start.
    list->SetPositionAndUpdate(main->GetX() + x, main->GetY() + y);
    // The width is kept and the height follows the line height: 4 lines of 16 make a list 64 high.
    list->SetSizeAndUpdate(list->GetWidth(), float(lines) * list->GetLineHeight());
    list->SetVisibleAndEnable(true);
    return list;
}

} // namespace

// Only the name pointers are copied, not the characters. The names must therefore live until Init
// has run, as string literals or as strings owned by the block.
gmoHintBlockNamed::gmoHintBlockNamed(int32_t level, const gmoHintBlockNames& names) : m_Names(names)
{
    m_Level = level;
}

// Resolves every slot in one place, which is why a kind only has to supply names. The overrides in
// the derived blocks call this first, since they build on the frame and lists it finds.
void gmoHintBlockNamed::Init()
{
    m_Main = Find(m_Names.m_Main);
    m_Dark = Find(m_Names.m_Dark);
    m_Text1 = Find(m_Names.m_Text1);
    m_Text2 = Find(m_Names.m_Text2);
    m_Text3 = Find(m_Names.m_Text3);
    m_List = FindList(m_Names.m_List);
    m_List2 = FindList(m_Names.m_List2);
}

// 1 ---------------------------------------------------------------------------------------------------------

gmoHintBlockUnlock::gmoHintBlockUnlock()
    : gmoHintBlockNamed(0, {.m_Main = "BOX_CONST_BLOC_UNLOCK_LVL1_HINTDETAIL",
                            .m_Dark = "BOX_CONST_BLOC_UNLOCK_LVL1_HINTDETAIL_ALPHABLACK",
                            .m_List = "LISTBOX_CONST_BLOC_UNLOCK_LVL1_DEFINITION_HINTDETAIL"})
{
}

bool gmoHintBlockUnlock::AppliesTo(const proPrototype* prototype, const qkString&)
{
    simArbreTechnoModule* tree = simArbreTechnoModule::Get();
    if (prototype == nullptr || tree == nullptr)
        return false;
    // With free technology switched on in the panel, nothing counts as locked and the block is
    // left out. A missing panel is treated as normal play.
    const gmoConstructionPanel* panel = gmoConstructionPanel::Get();
    if (panel != nullptr && panel->IsFreeTechno())
        return false;
    const simConstructionConditions conditions = gmoHint::Conditions(*prototype);
    // Conditions already met leave nothing to list. The last test then requires an actual
    // description, so the frame does not appear empty.
    if (tree->CheckTechnology(conditions))
        return false;
    qkUniString text;
    return tree->DescribeConditions(conditions, text) && !text.IsEmpty();
}

void gmoHintBlockUnlock::Fill(const proPrototype* prototype, const qkString&)
{
    if (m_List == nullptr)
        return;
    // Cleared before the checks below, so an early return leaves an empty list instead of the
    // conditions of the previous building.
    m_List->Reset();
    simArbreTechnoModule* tree = simArbreTechnoModule::Get();
    if (prototype == nullptr || tree == nullptr)
        return;
    qkUniString text;
    // The returned flag is not used here. The text itself decides whether a line is inserted.
    tree->DescribeConditions(gmoHint::Conditions(*prototype), text);
    if (!text.IsEmpty())
        m_List->InsertText(text);
}

// 2 ---------------------------------------------------------------------------------------------------------

gmoHintBlockIdentity::gmoHintBlockIdentity()
    : gmoHintBlockNamed(0, {.m_Main = "BOX_CONST_BLOC_ID_LVL1_HINTDETAIL",
                            .m_Dark = "BOX_CONST_BLOC_ID_LVL1_HINTDETAIL_ALPHABLACK",
                            .m_Text1 = "BOX_CONST_BLOC_ID_LVL1_COUT_HINTDETAIL",
                            .m_List = "BOX_CONST_BLOC_ID_LVL1_TITLE_HINTDETAIL",
                            .m_List2 = "LISTBOX_CONST_BLOC_ID_LVL1_DEFINITION_HINTDETAIL"})
{
}

// Prepares the background once: one light and one dark piece are cloned fifty times down the
// frame, and Fill later only switches their visibility. The two templates stay hidden and serve as
// sources.
void gmoHintBlockIdentity::Init()
{
    gmoHintBlockNamed::Init();
    m_Back = Find("BOX_CONST_BLOC_ID_LVL1_HINTDETAIL_BACK");
    Shown(m_Back, true);
    qoWidget* line = Find("BOX_CONST_BLOC_ID_LOOP_LVL1_HINTDETAIL");
    qoWidget* darkLine = Find("BOX_CONST_BLOC_ID_LOOP_LVL1_HINTDETAIL_ALPHABLACK");
    Shown(line, false);
    Shown(darkLine, false);
    // Without a frame there is no parent for the clones. Both arrays then keep their null entries,
    // which the other methods have to tolerate.
    if (m_Main == nullptr)
        return;
    // The pieces start directly under the fixed top part. With a top of 40 and pieces 12 high they
    // sit at 40, 52, 64 and so on.
    float y = m_Back != nullptr ? m_Back->GetHeight() : 0.0f;
    for (int32_t i = 0; i < LineCount; ++i)
    {
        qoWidget* copy = gmoCloneWidgetNamed(line, m_Main, "DYNAMLINE", i);
        qoWidget* dark = gmoCloneWidgetNamed(darkLine, m_Main, "DYNAMLINE_ALPHA", i);
        m_Lines[size_t(i)] = copy;
        m_DarkLines[size_t(i)] = dark;
        for (qoWidget* piece : {copy, dark})
            if (piece != nullptr)
                piece->SetPositionAndUpdate(m_Main->GetX(), m_Main->GetY() + y);
        // The light piece sets the step, or the dark one if the light clone is missing. When both
        // are missing the offset stays put, so a failed clone leaves no gap.
        y += copy != nullptr ? copy->GetHeight() : (dark != nullptr ? dark->GetHeight() : 0.0f);
    }
    // The title gets room for four lines and the description starts right below that room, so the
    // title list must be sized before its height is read.
    m_List = HintListAt(m_List, m_Main, 5.0f, 0.0f, 4);
    const float titleHeight = m_List != nullptr ? m_List->GetHeight() : 0.0f;
    m_List2 = HintListAt(m_List2, m_Main, 5.0f, titleHeight, 10);
    // The line pieces behind the two lists (the lists are not copied: see BuildDynamicBackground).
    qoWidgetManager::SortChildrenByZ(m_Main);
}

// Bridges are left to the road identity block, which shows a price per metre instead of a total.
bool gmoHintBlockIdentity::AppliesTo(const proPrototype* prototype, const qkString&)
{
    return prototype != nullptr && !gmoHint::IsBridge(prototype);
}

// One background piece covers two lines of description, rounded up: 5 lines need 3 pieces and none
// need 0. The cap keeps the result within the arrays.
int32_t gmoHintBlockIdentity::GetShownLines() const
{
    const int32_t lines = m_List2 != nullptr ? m_List2->GetNbLines() : 0;
    return std::min((lines + 1) / 2, LineCount);
}

void gmoHintBlockIdentity::Fill(const proPrototype* prototype, const qkString&)
{
    for (qoWidgetListBox* list : {m_List, m_List2})
        if (list != nullptr)
            list->Reset();
    if (prototype == nullptr)
        return;
    if (m_List != nullptr)
        m_List->InsertText(gmoHint::DisplayName(*prototype));
    if (m_Text1 != nullptr)
        m_Text1->SetText(gmoHint::Integer(prototype->m_ConstructionCost));
    // Three sources are tried in turn: the level 1 text of the prototype, its general text, then a
    // common message saying there is none. Each is used only if the one before came back empty.
    qkUniString description = gmoHint::Text(gmoHint::Key("%s_LVL1_HINTDETAIL", prototype->m_Name));
    if (description.IsEmpty())
        description = gmoHint::Text(gmoHint::Key("%s_HINTDETAIL", prototype->m_Name));
    if (description.IsEmpty())
        description = gmoHint::Text("NO_HINTDETAIL_FOR_PROTOTYPE");
    if (!description.IsEmpty() && m_List2 != nullptr)
        m_List2->InsertText(description);
    // Must follow the insertion of the description, because the number of pieces is derived from
    // the lines the list now holds.
    const int32_t shown = GetShownLines();
    // The current state of the overlay is read so that a refill while the block is darkened also
    // darkens the newly shown pieces.
    const bool dark = m_Dark != nullptr && m_Dark->IsVisible();
    for (int32_t i = 0; i < LineCount; ++i)
    {
        Shown(m_Lines[size_t(i)], i < shown);
        Shown(m_DarkLines[size_t(i)], i < shown && dark);
    }
}

void gmoHintBlockIdentity::SetDarkened(bool dark)
{
    gmoHintBlock::SetDarkened(dark);
    // The dark pieces hang on the frame, not on the overlay, so they are switched one by one. Only
    // those behind shown lines may appear, or the darkening would reach below the description.
    const int32_t shown = GetShownLines();
    for (int32_t i = 0; i < LineCount; ++i)
        Shown(m_DarkLines[size_t(i)], i < shown && dark && m_Dark != nullptr);
}

float gmoHintBlockIdentity::GetBottom() const
{
    if (m_Main == nullptr)
        return 0.0f;
    // The fallback when no piece is shown is the lower edge of the fixed top part. The frame's own
    // height is not used, since the block's visible height varies with the description.
    float bottom = m_Main->GetY() + (m_Back != nullptr ? m_Back->GetHeight() : 0.0f);
    const int32_t shown = GetShownLines();
    // Searches upwards from the last shown piece, so a missing clone is skipped and the nearest
    // existing one gives the edge.
    for (int32_t i = shown - 1; i >= 0; --i)
        if (const qoWidget* line = m_Lines[size_t(i)])
        {
            bottom = line->GetY() + line->GetHeight();
            break;
        }
    return bottom;
}

// 3, 26 -----------------------------------------------------------------------------------------------------

gmoHintBlockIconGrid::gmoHintBlockIconGrid(const gmoHintBlockNames& names, const char* iconFormat)
    : gmoHintBlockNamed(0, names), m_IconFormat(iconFormat)
{
}

void gmoHintBlockIconGrid::Init()
{
    gmoHintBlockNamed::Init();
    qoWidget* templates[gmoHint::CultureCount] = {};
    for (int32_t c = 0; c < gmoHint::CultureCount; ++c)
    {
        qkString name;
        name.Sprintf(m_IconFormat, gmoHint::CultureWord(c));
        templates[c] = Find(name.c_str());
        // The template itself serves as column 0, so only the remaining nine columns need clones.
        m_Icons[size_t(c)][0] = templates[c];
    }
    // All clones are attached to the parent of the first culture's template. If that is missing,
    // the grid keeps just its first column.
    qoWidget* parent = templates[0] != nullptr ? templates[0]->GetParent() : nullptr;
    if (parent == nullptr)
        return;
    for (int32_t i = 1; i < Columns; ++i)
        for (int32_t c = 0; c < gmoHint::CultureCount; ++c)
        {
            const qoWidget* source = templates[c];
            qoWidget* copy = source != nullptr ? gmoCloneWidgetTree(source, parent, i) : nullptr;
            // Columns run from right to left: with a template at x = 300 and 20 wide, column 3
            // lands at 240. Each culture keeps the height of its own template.
            if (copy != nullptr)
                copy->SetPositionAndUpdate(source->GetX() - float(i) * source->GetWidth(), source->GetY());
            m_Icons[size_t(c)][size_t(i)] = copy;
        }
}

void gmoHintBlockIconGrid::Fill(const proPrototype* prototype, const qkString&)
{
    // Everything is hidden first, since the loop below only switches icons on and would leave
    // those of the previous building visible.
    for (auto& row : m_Icons)
        for (qoWidget* icon : row)
            Shown(icon, false);
    const std::array<int32_t, gmoHint::CultureCount> counts = Counts(prototype);
    int32_t start = 0;
    // The cultures share one run of ten columns, each starting where the last one ended. Counts of
    // 3, 4 and 6 fill columns 0 to 2, 3 to 6 and 7 to 9, so the third culture is cut to 3 icons
    // and later ones get none.
    for (int32_t c = 0; c < gmoHint::CultureCount && start < Columns; ++c)
    {
        const int32_t end = std::min(start + counts[size_t(c)], Columns);
        for (int32_t column = start; column < end; ++column)
            Shown(m_Icons[size_t(c)][size_t(column)], true);
        start = end;
    }
}

// The indices are not checked, so culture must be below CultureCount, column below Columns, and
// neither negative. A clone that could not be made counts as not shown.
bool gmoHintBlockIconGrid::IsIconShown(int32_t culture, int32_t column) const
{
    const qoWidget* icon = m_Icons[size_t(culture)][size_t(column)];
    return icon != nullptr && icon->IsVisible();
}

gmoHintBlockJobs::gmoHintBlockJobs()
    : gmoHintBlockIconGrid(
          {.m_Main = "BOX_CONST_BLOC_JOB_LVL1_HINTDETAIL", .m_Dark = "BOX_CONST_BLOC_JOB_LVL1_HINTDETAIL_ALPHABLACK"},
          "BOX_CONST_BLOC_JOB_LVL1_RCRT_HINTDETAIL_%s_01")
{
}

bool gmoHintBlockJobs::AppliesTo(const proPrototype* prototype, const qkString&)
{
    return gmoHint::TotalJobs(prototype) > 0;
}

// Called by the shared Fill of the icon grid, which turns these numbers per culture into visible
// icons.
std::array<int32_t, gmoHint::CultureCount> gmoHintBlockJobs::Counts(const proPrototype* prototype) const
{
    return gmoHint::JobCounts(prototype);
}

gmoHintBlockCapacity::gmoHintBlockCapacity()
    : gmoHintBlockIconGrid({.m_Main = "BOX_CONST_BLOC_CAPACITE_LVL1_HINTDETAIL",
                            .m_Dark = "BOX_CONST_BLOC_CAPACITE_LVL1_HINTDETAIL_ALPHABLACK"},
                           "BOX_CONST_BLOC_CAPACITE_CASE_CITOYEN_%s")
{
}

bool gmoHintBlockCapacity::AppliesTo(const proPrototype* prototype, const qkString&)
{
    return gmoHint::Hotel(prototype) != nullptr;
}

// Supplies guest places instead of jobs to the same grid, so a hotel with more than ten places
// also shows ten icons.
std::array<int32_t, gmoHint::CultureCount> gmoHintBlockCapacity::Counts(const proPrototype* prototype) const
{
    return gmoHint::HotelCounts(prototype);
}

// 4 ---------------------------------------------------------------------------------------------------------

gmoHintBlockJobCulture::gmoHintBlockJobCulture()
{
    m_Level = 1;
}

void gmoHintBlockJobCulture::Init()
{
    for (int32_t c = 0; c < gmoHint::CultureCount; ++c)
    {
        qkString name;
        name.Sprintf("BOX_CONST_BLOC_JOB_LVL2_RCRT_HINTDETAIL_%s", gmoHint::CultureWord(c));
        m_Icons[size_t(c)] = Find(name.c_str());
        // The icons are hidden from the start, since this block has no frame whose visibility
        // could cover them.
        Shown(m_Icons[size_t(c)], false);
    }
}

bool gmoHintBlockJobCulture::AppliesTo(const proPrototype* prototype, const qkString&)
{
    const int32_t culture = gmoHint::MainCulture(prototype);
    // The range test keeps the block out when the main culture has no icon of its own, even if the
    // building offers jobs.
    return gmoHint::TotalJobs(prototype) > 0 && culture >= 0 && culture < gmoHint::CultureCount;
}

void gmoHintBlockJobCulture::Fill(const proPrototype* prototype, const qkString&)
{
    // Only records the choice, and Show makes it visible. Fill must therefore run before Show, or
    // the icon of the previous building would appear. The initial -1 matches no icon.
    m_Culture = gmoHint::MainCulture(prototype);
}

void gmoHintBlockJobCulture::Show()
{
    // One pass shows the chosen icon and hides the others, so moving from one building to the next
    // works without a Hide in between.
    for (int32_t c = 0; c < gmoHint::CultureCount; ++c)
        Shown(m_Icons[size_t(c)], c == m_Culture);
}

void gmoHintBlockJobCulture::Hide()
{
    for (qoWidget* icon : m_Icons)
        Shown(icon, false);
}
