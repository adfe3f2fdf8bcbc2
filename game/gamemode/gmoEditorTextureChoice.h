// gmoEditorTextureChoice: the texture brush of the in-game editor panel: ground layer, texture and its buttons.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class qoWidget;

// The texture choice keeps the terrain panel's marks (gmoGetTerrainPanelMarks): the ground layer is the marked
// family, the texture number the marked texture (pair x 2 + variant), the random variant the marked mix. The
// world editor's terrain palette and the game's editor panel write the same marks, so either shows what the
// other chose. Its six buttons are coloured by the marked layer.
class gmoEditorTextureChoice
{
public:
    // The button colour of the chosen layer, and of the others.
    static constexpr uint8_t CHOSEN[4] = {0, 255, 0, 255};
    static constexpr uint8_t OTHER[4] = {0, 0, 0, 125};

    void SetButtons(std::vector<qoWidget*> buttons) { m_Buttons = std::move(buttons); }
    const std::vector<qoWidget*>& GetButtons() const { return m_Buttons; }

    // The ground layer set, the texture number 0 and no random variant; the buttons coloured; Apply.
    void SelectGround(int32_t layer);
    // The texture brush made current on the layer with the texture number (or its pair at random).
    void SetTextureNumber(int32_t number);
    void SetTexturePairRandom(int32_t pair);
    // Each button coloured by the marks: CHOSEN when its user value is the marked layer, else OTHER.
    void ShowMarks() const;

    static int32_t GetGroundLayer();
    // The texture number: the marked texture, or pair x 2 with the random variant.
    static int32_t GetTextureNumber();
    static bool IsRandomVariant();

private:
    std::vector<qoWidget*> m_Buttons;
};
