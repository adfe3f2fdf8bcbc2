// qxtpPropertyGridView: what the desktop's tree grid window draws of a property grid and what it brings back.
#pragma once

#include "pfDesktopTreeGrid.h"

class qxtpPropertyGrid;

// The grid's list of rows, their look, the help pane and the selected row's edit, for the window to paint; the
// mouse, the wheel, the edit's typing and its Enter, for the grid to handle as a person's acts.
class qxtpPropertyGridView final : public pfDesktopTreeGridSource
{
public:
    explicit qxtpPropertyGridView(qxtpPropertyGrid& grid) : m_Grid(grid) {}

    qxtpPropertyGrid& GetGrid() const { return m_Grid; }

    size_t GetListSize() override;
    uint32_t GetScroll() override;
    void GetRow(size_t index, pfDesktopTreeGridRow& row) override;
    int32_t GetRowHeight() override;
    double GetDivider() override;
    bool IsHelpShown() override;
    int32_t GetHelpHeight() override;
    std::string GetHelpCaption() override;
    std::string GetHelpText() override;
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
    qxtpPropertyGrid& m_Grid;
};
