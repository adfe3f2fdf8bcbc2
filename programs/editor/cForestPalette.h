// cForestPalette: the "Forest Palette": the forest, vegetation and rock brushes, the eraser and the brush size.
#pragma once

#include "CPaletteBase.h"

#include <cstdint>

class pfDesktopComboBox;
class pfDesktopListView;
class pfDesktopPushButton;
class pfDesktopTrackBar;
class tcBrushModule;

// Choosing a forest kind in the list (or "Eraser") starts its brush, which then paints in the 3-D view through
// its mouse actions; the track bar sets the size of a current forest brush, 0 to 100 for 0 to 4096.
class cForestPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 148;
    enum : int32_t
    {
        ID_ERASER = 1022,
        ID_TREE = 1028,
        ID_KIND = 1031,
        ID_SIZE = 1107,
    };
    // The brushes the list offers, and the eraser.
    static constexpr int32_t s_FirstBrush = 27;
    static constexpr int32_t s_LastBrush = 50;
    static constexpr int32_t s_EraserBrush = 56;

    explicit cForestPalette(pfDesktopWindow* parent);

    // Hides and disables the tree control and fills the list.
    int32_t OnActivate() override;

    // The list: the name of each existing brush from 27 to 50, in order.
    void FillList();
    // The list takes the focus: refilled when empty or when its first entry is no longer brush 27's name.
    void OnListFocus();
    // The track bar shows the current forest brush's size, or 0 disabled without one.
    void RefreshTrackBar();

    pfDesktopComboBox& GetList() { return *m_List; }
    pfDesktopPushButton& GetEraser() { return *m_Eraser; }
    pfDesktopTrackBar& GetTrackBar() { return *m_Size; }
    pfDesktopListView& GetTree() { return *m_Tree; }

private:
    static tcBrushModule* Brushes();
    // The current brush when it is of a forest kind (forest, vegetation and rock, or the eraser), else null.
    static bool HasForestBrush(const tcBrushModule* brushes);
    void StartBrush(int32_t id);

    pfDesktopComboBox* m_List = nullptr;
    pfDesktopPushButton* m_Eraser = nullptr;
    pfDesktopTrackBar* m_Size = nullptr;
    pfDesktopListView* m_Tree = nullptr;
};
