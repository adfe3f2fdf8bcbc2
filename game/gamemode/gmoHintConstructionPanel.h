// gmoHintConstructionPanel: the hint beside a construction button, its blocks stacked in three columns and grown
// level by level while the pointer rests.
#pragma once

#include "qkString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class gmoHintBlock;
class gmoLeaf;
class qkINI;

// One instance, owned by the construction panel and reached through Get (the blocks read the mode from it). A
// show request starts a pending hint; every frame Update raises the level as the delays read from tree_root.ini
// pass and lays the hint out again. Blocks of levels 0 and 1 stack in column 0, 2 and 3 in column 1, 4 in column
// 2, between the bottom of "LOW_INFO_TREASURE" and the top of "LOW_BUTTON_CITY"; a building that can not be
// built now shows its level-0 blocks only, greyed out.
class gmoHintConstructionPanel
{
public:
    static constexpr int32_t LevelCount = 5;
    using Clock = std::function<int64_t()>;

    // With the flag set the 35 blocks of the hint, in their order; a test makes a panel without them.
    explicit gmoHintConstructionPanel(bool withBlocks = true);
    ~gmoHintConstructionPanel();
    gmoHintConstructionPanel(const gmoHintConstructionPanel&) = delete;
    gmoHintConstructionPanel& operator=(const gmoHintConstructionPanel&) = delete;
    static gmoHintConstructionPanel* Get() { return s_Instance; }

    // The blocks' widgets and the width of each column.
    void Init();
    // The level delays from tree_root.ini's [POSITIONS_SIZES] "TimeHintLevel1" to "TimeHintLevel5".
    void ReadDelays(qkINI& ini);
    // A building hint (mode -1) or a category hint of that depth (anchor x and y), the padlock flag.
    void ShowHint(gmoLeaf* node, float x, float y, int32_t mode, bool forceUnlock);
    void ShowDetailedHint(gmoLeaf* node, float x, float y, int32_t mode, bool forceUnlock);
    void HideHint();
    void Reset() { m_Level = -1; }
    void Update();
    void Layout();
    void ApplyDarkening();

    // The blocks in their order of stacking; the first is the technology-conditions block. The panel owns them.
    void AddBlock(std::unique_ptr<gmoHintBlock> block);
    const std::vector<std::unique_ptr<gmoHintBlock>>& GetBlocks() const { return m_Blocks; }
    // The real time by default (the chrono module's); a test gives its own clock.
    void SetClock(Clock clock) { m_Clock = std::move(clock); }

    gmoLeaf* GetNode() const { return m_Node; }
    int64_t GetRequestTime() const { return m_RequestTime; }
    int32_t GetLevel() const { return m_Level; }
    int32_t GetMode() const { return m_Mode; }
    int64_t GetLevelDelay(int32_t level) const { return m_LevelDelay[size_t(level)]; }
    float GetColumnWidth(int32_t column) const { return m_ColumnWidth[size_t(column)]; }
    float GetTopLimit() const { return m_TopLimit; }
    float GetBottomLimit() const { return m_BottomLimit; }
    uint32_t GetLayoutCount() const { return m_LayoutCount; }

private:
    void Request(gmoLeaf* node, float x, float y, int32_t mode, bool forceUnlock, bool detailed);
    bool ReadLimits();
    int64_t Now() const;

    static gmoHintConstructionPanel* s_Instance;

    gmoLeaf* m_Node = nullptr;
    int64_t m_RequestTime = 0;
    int32_t m_Level = -1;
    std::array<float, 3> m_ColumnWidth{};
    float m_TopLimit = 0.0f;
    float m_BottomLimit = 0.0f;
    std::array<int64_t, LevelCount> m_LevelDelay{2000, 4000, 6000, 8000, 10000};
    std::vector<std::unique_ptr<gmoHintBlock>> m_Blocks;
    gmoHintBlock* m_UnlockBlock = nullptr;
    bool m_ForceUnlock = false;
    int32_t m_Mode = -1;
    float m_AnchorX = 0.0f;
    float m_AnchorY = 0.0f;
    bool m_LimitsMissingTold = false;
    uint32_t m_LayoutCount = 0;
    Clock m_Clock;
};
