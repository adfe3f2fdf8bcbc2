// cSoundPalette: the "Sound Palette": the game sound module's properties in a grid, and "Save Listener".
#pragma once

#include "CPaletteBase.h"
#include "qpIntersector.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>

class pfDesktopPushButton;

// The grid shows the sound module (editable); "Save Listener" writes the listener's settings of each camera
// type into the global settings file, a copy of the old file kept. Without a sound module the grid stays empty
// and nothing is written.
class cSoundPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 108;
    static constexpr uint32_t s_GridHostId = 109;
    static constexpr uint32_t s_SaveListenerId = 110;

    explicit cSoundPalette(pfDesktopWindow* parent);

    void ShowProperties() override;
    int32_t OnActivate() override
    {
        ShowProperties();
        return 0;
    }
    // "Save Listener" into the global settings file (tests give theirs); false without a sound module or when
    // the file cannot be loaded or saved.
    bool SaveListener(const char* path = nullptr);

    pfDesktopPushButton& GetSaveListenerButton() { return *m_SaveListener; }
    qxtpPropertyGrid& GetGrid() { return m_Grid; }

private:
    pfDesktopPushButton* m_SaveListener = nullptr;
    qpIntersector m_Merger;
    qxtpPropertyGrid m_Grid;
};
