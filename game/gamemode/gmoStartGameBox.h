// gmoStartGameBox: the box that keeps a new map paused until the player starts the game.
#pragma once

#include "gmoInterfacePanel.h"

#include <cstdint>

class qoWidget;

// "BOX_START_GAME", opened by a script at the start of a map: the game waits paused with the lower interface's
// controls hidden and saving locked, while seven buttons show the maps of the territory, water, food, faith,
// leisure, disease risks and walls, one at a time. Its start button starts the game.
class gmoStartGameBox : public gmoInterfacePanel
{
public:
    static constexpr int32_t MAP_COUNT = 7;
    // The widgets that Open hides and Close shows again.
    static constexpr int32_t HIDDEN_COUNT = 9;

    // The widget the scripts make blink for the tutorial (null: none).
    using HighlightedWidget = qoWidget* (*)();

    gmoStartGameBox();
    ~gmoStartGameBox() override;

    static gmoStartGameBox* Get() { return s_Instance; }

    // Finds the box, its start button and its map buttons and binds their presses; then the base's Init.
    bool Init() override;
    // The box's widgets found again in the loaded overlay.
    void InitWidgets();
    // Saving locked, paused (not forced), any map hidden, the box shown, the nine controls hidden; the territory
    // map button pushed first when the territory comes first.
    void Open();
    // The box hidden and the nine controls shown again.
    void Close();
    void Hide() override { Close(); }
    // Saving unlocked, speed 1, the box closed, the script's "StartGame" run once, any map hidden, the clock's
    // start times now and the city's variation watch started.
    void Start();
    // A map button pressed: the buttons are exclusive; a pushed one shows its map, pressed again hides it.
    void PressMap(int32_t index);
    bool IsOpen() const;

    qoWidget* GetMapButton(int32_t index) const { return index >= 0 && index < MAP_COUNT ? m_Maps[index] : nullptr; }
    bool m_TerritoryFirst = true;
    // The program gives the scripts' highlighted widget (the script module lies above the game mode): a map button
    // the tutorial highlights is never switched off by its press.
    static void SetHighlightedWidget(HighlightedWidget highlighted);

private:
    qoWidget* m_Box = nullptr;
    qoWidget* m_StartButton = nullptr;
    qoWidget* m_Maps[MAP_COUNT] = {};
    static inline gmoStartGameBox* s_Instance = nullptr;
    static inline HighlightedWidget s_Highlighted = nullptr;
};
