// gmoHintConstructionPanel: the hint beside a construction button, its blocks stacked in three columns and grown
// level by level while the pointer rests.
#include "gmoHintConstructionPanel.h"

#include "cVirtualTable.h"
#include "genModuleChrono.h"
#include "gmoHintBlock.h"
#include "gmoHintBlockKinds.h"
#include "gmoLeaf.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "wdMessageCodes.h"

#include <algorithm>

// The panel constructed last. A newer panel takes the place over, and the destructor clears it
// only if it still points to the panel being destroyed.
gmoHintConstructionPanel* gmoHintConstructionPanel::s_Instance = nullptr;

namespace {

// Indexed by level counted from 0, so "TimeHintLevel1" is the delay of level 0.
const char* const s_DelayKeys[gmoHintConstructionPanel::LevelCount] = {
    "TimeHintLevel1", "TimeHintLevel2", "TimeHintLevel3", "TimeHintLevel4", "TimeHintLevel5"};

// Null both when there is no widget manager and when the widget is absent; ReadLimits treats the
// two alike.
qoWidget* FindLimit(const char* name)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString(name), true) : nullptr;
}

} // namespace

// With withBlocks false the panel starts empty and blocks can be supplied through AddBlock. The
// result of ReadLimits is not needed yet, because Layout reads the limits again before placing
// anything.
gmoHintConstructionPanel::gmoHintConstructionPanel(bool withBlocks)
{
    s_Instance = this;
    ReadLimits();
    cVirtualTable* table = cVirtualTable::Get();
    // Without the table, the path or a readable file, the delays keep the values they already
    // have.
    if (const qkString* path = table != nullptr ? table->Find("tree_root.ini") : nullptr)
    {
        qkINI ini;
        if (ini.Load(*path, true, true))
            ReadDelays(ini);
    }
    if (withBlocks)
        for (auto& block : gmoMakeHintBlocks())
            AddBlock(std::move(block));
    HideHint();
    m_Level = -1;
}

gmoHintConstructionPanel::~gmoHintConstructionPanel()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

// The present delay is passed as the default, so a missing key leaves that level unchanged.
void gmoHintConstructionPanel::ReadDelays(qkINI& ini)
{
    for (int32_t i = 0; i < LevelCount; ++i)
        m_LevelDelay[size_t(i)] =
            int64_t(ini.GetInt("POSITIONS_SIZES", s_DelayKeys[i], int32_t(m_LevelDelay[size_t(i)])));
}

// Takes ownership and ignores null. The unlock block is whichever was added first; the pointer
// stays valid as the vector grows, because the blocks themselves do not move.
void gmoHintConstructionPanel::AddBlock(std::unique_ptr<gmoHintBlock> block)
{
    if (block == nullptr)
        return;
    m_Blocks.push_back(std::move(block));
    m_UnlockBlock = m_Blocks.front().get();
}

// Call after all blocks have been added. Widths are read only once each block has been
// initialised, and the widest block sets its column's width.
void gmoHintConstructionPanel::Init()
{
    for (auto& block : m_Blocks)
        block->Init();
    m_ColumnWidth.fill(0.0f);
    for (auto& block : m_Blocks)
    {
        // Two levels share a column: 0 and 1 go to column 0, 2 and 3 to column 1, and 4 to column
        // 2. Levels outside the range are clamped first.
        const size_t column = size_t(std::clamp(block->GetLevel(), 0, LevelCount - 1) / 2);
        m_ColumnWidth[column] = std::max(m_ColumnWidth[column], block->GetWidth());
    }
}

// A clock set in m_Clock takes precedence. Without any clock the time is 0, which Update reads as
// no pending request, so the hint does not grow.
int64_t gmoHintConstructionPanel::Now() const
{
    if (m_Clock)
        return m_Clock();
    genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? chrono->GetRealTime() : 0;
}

// The usable height runs from the treasure display's lower edge to the city button's upper edge.
// Each limit is updated on its own, but the result is true only if both widgets exist.
bool gmoHintConstructionPanel::ReadLimits()
{
    const qoWidget* treasure = FindLimit("LOW_INFO_TREASURE");
    const qoWidget* city = FindLimit("LOW_BUTTON_CITY");
    if (treasure != nullptr)
        m_TopLimit = treasure->GetY() + treasure->GetHeight();
    if (city != nullptr)
        m_BottomLimit = city->GetY();
    return treasure != nullptr && city != nullptr;
}

// A detailed request starts at the top level and a category starts over at -1. A plain building
// hint keeps the level reached before, so moving along the buttons opens the next hint at that
// depth at once.
void gmoHintConstructionPanel::Request(gmoLeaf* node, float x, float y, int32_t mode, bool forceUnlock, bool detailed)
{
    m_ForceUnlock = forceUnlock;
    m_Mode = mode;
    m_AnchorX = x;
    m_AnchorY = y;
    if (detailed)
        m_Level = LevelCount - 1;
    else if (mode >= 0)
        m_Level = -1;
    // Must precede the two assignments below, since it clears m_Node and m_RequestTime and still
    // needs the old node to refresh it.
    HideHint();
    m_Node = node;
    m_RequestTime = Now();
    if (m_Level >= 0)
        Layout();
}

void gmoHintConstructionPanel::ShowHint(gmoLeaf* node, float x, float y, int32_t mode, bool forceUnlock)
{
    Request(node, x, y, mode, forceUnlock, false);
}

void gmoHintConstructionPanel::ShowDetailedHint(gmoLeaf* node, float x, float y, int32_t mode, bool forceUnlock)
{
    Request(node, x, y, mode, forceUnlock, true);
}

// Leaves m_Level alone, which is what lets the next building hint continue at the same level.
void gmoHintConstructionPanel::HideHint()
{
    if (m_Node != nullptr)
        m_Node->RefreshHint();
    m_Node = nullptr;
    m_RequestTime = 0;
    for (auto& block : m_Blocks)
        block->Hide();
}

// Darkening is refreshed before the early returns, so a change in price or technology availability
// shows even when no new level is due.
void gmoHintConstructionPanel::Update()
{
    ApplyDarkening();
    if (m_RequestTime <= 0)
        return;
    const int64_t now = Now();
    int32_t reached = -1;
    // Searching from the top finds the highest level due, so a long frame can skip levels. With a
    // request at 1000 and delays of 100, 200 and 300 for the first three, a time of 1350 reaches
    // level 2 if the later delays have not passed.
    for (int32_t n = LevelCount - 1; n >= 0; --n)
        if (now > m_RequestTime + m_LevelDelay[size_t(n)])
        {
            reached = n;
            break;
        }
    if (reached < 0 || reached <= m_Level)
        return;
    m_Level = reached;
    // Layout shows the blocks that apply but does not hide the others, so everything is hidden
    // first.
    for (auto& block : m_Blocks)
        block->Hide();
    Layout();
}

// Stacks the blocks from the top limit, moves the whole stack down to the button, then closes the
// gaps between columns. Nothing is placed before the first level is reached.
void gmoHintConstructionPanel::Layout()
{
    if (m_Level < 0)
        return;
    if (m_Node != nullptr)
        m_Node->ClearButtonHint();
    if (m_Node == nullptr || m_Node->m_Button == nullptr)
        return;
    if (!ReadLimits())
    {
        if (!m_LimitsMissingTold)
            qkREPORT(wdMSG_WARNING, "[gmoHintConstructionPanel] the overlay lacks \"LOW_INFO_TREASURE\" or "
                                    "\"LOW_BUTTON_CITY\": the construction hint is not shown");
        // Remembered so that the warning is given once, not at each attempt.
        m_LimitsMissingTold = true;
        return;
    }
    ++m_LayoutCount;
    const qoWidget* button = m_Node->m_Button;
    const float x0 = m_Mode >= 0 ? m_AnchorX : button->GetX() + button->GetWidth() + 5.0f;
    // Provisional positions using the widest block of each column. With x0 100 and widths 200 and
    // 150 the columns start at 100, 305 and 460.
    std::array<float, 3> cursorX{x0, x0 + m_ColumnWidth[0] + 5.0f, x0 + m_ColumnWidth[0] + m_ColumnWidth[1] + 10.0f};
    std::array<float, 3> cursorY{m_TopLimit, m_TopLimit, m_TopLimit};
    float lowest = m_TopLimit;
    const proPrototype* prototype = m_Node->m_Prototype;
    const qkString& name = m_Node->m_Name;
    const bool available = m_Node->m_PriceAvailable && m_Node->m_TechnoAvailable;
    for (auto& owned : m_Blocks)
    {
        gmoHintBlock* block = owned.get();
        if (!block->AppliesTo(prototype, name))
            continue;
        const int32_t level = block->GetLevel();
        // A category hint ignores m_Level and lets each block decide, except that m_ForceUnlock
        // admits the unlock block. A building's own hint goes up to m_Level, or shows level 0 only
        // while price or technology is lacking.
        if (m_Mode >= 0)
        {
            if (!block->AppliesToCategory(m_Mode, prototype, name) && !(block == m_UnlockBlock && m_ForceUnlock))
                continue;
        }
        else if (available ? level > m_Level : level > 0)
            continue;
        // Roads all share the null prototype and differ only by name, so they are refilled each
        // time.
        if (prototype == nullptr || prototype != block->m_CachedPrototype)
        {
            block->m_CachedPrototype = prototype;
            block->Fill(prototype, name);
        }
        const size_t column = size_t(std::clamp(level, 0, LevelCount - 1) / 2);
        block->SetPosition(cursorX[column], cursorY[column]);
        block->Show();
        // A block may remain invisible after Show; it then takes no room in its column.
        if (!block->IsVisible())
            continue;
        const float bottom = block->GetBottom();
        cursorY[column] = std::max(cursorY[column], bottom);
        lowest = std::max(lowest, bottom);
    }
    // With limits 50 and 700, a height of 300 and a button at 500, the anchor is pulled up to 400
    // and the blocks move down by 350. A stack too tall to fit stays at the top limit.
    const float height = lowest - m_TopLimit;
    float anchor = m_Mode >= 0 ? m_AnchorY : button->GetY();
    if (anchor + height > m_BottomLimit)
        anchor = m_BottomLimit - height;
    if (anchor > m_TopLimit)
        for (auto& block : m_Blocks)
            if (block->IsVisible())
                block->MoveDown(anchor - m_TopLimit);
    // Now only visible blocks count, so a column moves left when wider blocks are hidden. If the
    // first column is empty, the second starts at x0 itself.
    float x1 = x0;
    for (auto& block : m_Blocks)
        if (block->IsVisible() && block->GetLevel() <= 1)
            x1 = std::max(x1, block->GetWidth() + x0 + 5.0f);
    float x2 = x1;
    for (auto& block : m_Blocks)
        if (block->IsVisible() && (block->GetLevel() == 2 || block->GetLevel() == 3))
        {
            block->SetX(x1);
            x2 = std::max(x2, block->GetWidth() + x1 + 5.0f);
        }
    for (auto& block : m_Blocks)
        if (block->IsVisible() && block->GetLevel() >= 4)
            block->SetX(x2);
    // Blocks shown just now get their shade here instead of waiting for the next Update.
    ApplyDarkening();
}

// Touches visible blocks only, so one that is shown later depends on Layout's closing call for its
// shade.
void gmoHintConstructionPanel::ApplyDarkening()
{
    const bool dark = !(m_Node != nullptr && m_Node->m_PriceAvailable && m_Node->m_TechnoAvailable);
    for (auto& block : m_Blocks)
        if (block->IsVisible())
            block->SetDarkened(dark);
}
