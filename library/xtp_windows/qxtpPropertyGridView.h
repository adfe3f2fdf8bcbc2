// qxtpPropertyGridView: what the desktop's tree grid window draws of a property grid and what it brings back.
#pragma once

#include "pfDesktopTreeGrid.h"

class qxtpPropertyGrid;

// The grid's list of rows, their look, the help pane and the selected row's edit, for the window to paint; the
// mouse, the wheel, the edit's typing and its Enter, for the grid to handle as a person's acts.
class qxtpPropertyGridView final : public pfDesktopTreeGridSource
{
public:
    // The font weights the view starts with.
    static constexpr uint32_t s_NormalWeight = 400;
    static constexpr uint32_t s_BoldWeight = 700;

    explicit qxtpPropertyGridView(qxtpPropertyGrid& grid) : m_Grid(grid) { RebuildFonts(); }

    qxtpPropertyGrid& GetGrid() const { return m_Grid; }

    // The weights of normal and bold rows as set; writing one builds the four fonts again and redraws.
    uint32_t GetNormalWeight() { return m_NormalWeight; }
    void SetNormalWeight(uint32_t weight);
    uint32_t GetBoldWeight() { return m_BoldWeight; }
    void SetBoldWeight(uint32_t weight);
    // The weight of a font as built (normal, bold, normal italic, bold italic): the set weight kept within 100 to
    // 900, the range of weights a font has.
    int32_t GetFontWeight(size_t font) const { return font < 4 ? m_FontWeights[font] : 0; }

    size_t GetListSize() override;
    uint32_t GetScroll() override;
    void GetRow(size_t index, pfDesktopTreeGridRow& row) override;
    int32_t GetRowHeight() override;
    double GetDivider() override;
    bool IsHelpShown() override;
    int32_t GetHelpHeight() override;
    std::string GetHelpCaption() override;
    std::string GetHelpText() override;
    void GetLook(pfDesktopTreeGridLook& look) override;
    bool GetEdit(size_t& index, std::string& text) override;
    bool GetPopup(pfDesktopTreeGridPopup& popup) override;
    void PopupClick(int32_t x, int32_t y) override;

    void Resized(int32_t width, int32_t height) override;
    void LeftDown(int32_t x, int32_t y) override;
    void LeftDoubleClick(int32_t x, int32_t y) override;
    void LeftUp(int32_t x, int32_t y, int32_t screenX, int32_t screenY) override;
    void MouseMove(int32_t x, int32_t y, bool leftDown) override;
    void RightDown(int32_t x, int32_t y) override;
    void Scrolled(uint32_t position) override;
    void EditChanged(const std::string& text, uint32_t selStart, uint32_t selEnd) override;
    void EditCommitted() override;

private:
    void RebuildFonts();

    qxtpPropertyGrid& m_Grid;
    uint32_t m_NormalWeight = s_NormalWeight;
    uint32_t m_BoldWeight = s_BoldWeight;
    int32_t m_FontWeights[4] = {};
};
