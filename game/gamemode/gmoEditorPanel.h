// gmoEditorPanel: the in-game editor panel: relief, tool, ground, texture, vegetation, decor and resource buttons.
#pragma once

#include "gmoEditorTextureChoice.h"
#include "gmoInterfacePanel.h"

#include <cstdint>
#include <vector>

class qoWidget;

// The game's terrain panel "WID_EDITORPANEL": category buttons open their groups, a group button shows its
// brush or item buttons; a brush button makes its brush current and binds the brush's mouse actions, an item
// button starts placing its item, the texture buttons choose the ground layer of the texture brush. The world
// editor's terrain palette calls the four entry points (SelectBrushPreset, SetTextureGround, SetTextureNumber,
// SetTexturePairRandom) whether the panel is shown or not; both keep the terrain panel's marks, which the
// panel shows on its texture buttons. The main panel makes it, hidden.
class gmoEditorPanel : public gmoInterfacePanel
{
public:
    // The brush preset of the clear-forest button and of the texture brush.
    static constexpr int32_t CLEAR_FOREST = 56;
    static constexpr int32_t TEXTURE_BRUSH = 55;

    gmoEditorPanel();
    ~gmoEditorPanel() override;

    static gmoEditorPanel* Get() { return s_Instance; }

    // Finds and binds the panel's widgets (a missing one is skipped), then the base's InitRoot (hidden).
    bool InitRoot() override;
    // The base's Show; the gold edit "10000" when "EDIT_INFO_GOLD" exists; the texture-set buttons shown.
    void Show() override;
    // The base's Hide; the gold box and the texture-set buttons hidden.
    void Hide() override;
    // The base's, then every group and tool button hidden.
    void HideSubPanels() override;
    // While shown: the texture buttons follow the marks (the world editor's palette may have changed them).
    void Update() override;

    // Ends the current brush, makes the preset's brush current and active and binds its six mouse actions.
    static bool SelectBrushPreset(int32_t preset);
    static void SetTextureGround(int32_t layer);
    static void SetTextureNumber(int32_t number);
    static void SetTexturePairRandom(int32_t pair);

    void HideToolButtons();
    void HideAllButtons();
    // Shows the brush (item) buttons whose user value v is in [first, end), with their hints.
    void ShowBrushButtons(int32_t first, int32_t end);
    void ShowItemButtons(int32_t first, int32_t end);
    // The press of a category or group button by name.
    void PressCategory(const qoWidget* button);

    gmoEditorTextureChoice& GetTextureChoice() { return m_TextureChoice; }
    const std::vector<qoWidget*>& GetBrushButtons() const { return m_BrushButtons; }
    const std::vector<qoWidget*>& GetItemButtons() const { return m_ItemButtons; }

private:
    enum Group
    {
        GROUP_RELIEF,
        GROUP_VEGETATION,
        GROUP_DECOR,
        GROUP_RESOURCE,
        GROUP_COUNT
    };
    void ShowGroup(int32_t group, bool on);

    std::vector<qoWidget*> m_Groups[GROUP_COUNT];
    std::vector<qoWidget*> m_BrushButtons;
    std::vector<qoWidget*> m_ItemButtons;
    qoWidget* m_PassageReset = nullptr;
    qoWidget* m_PassageSlope = nullptr;
    gmoEditorTextureChoice m_TextureChoice;
    static inline gmoEditorPanel* s_Instance = nullptr;
};
