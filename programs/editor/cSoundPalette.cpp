// cSoundPalette: the sound module in the palette's grid, and its listener's settings saved.
#include "cSoundPalette.h"

#include "genListener.h"
#include "genModuleSound.h"
#include "pfDesktopPushButton.h"
#include "qpIterator.h"

namespace {

// The hidden static 109 of the palette's template, and the button below it.
constexpr qxtpRect s_GridHost{7, 7, 233, 363};

} // namespace

cSoundPalette::cSoundPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Sound Palette", parent)
{
    m_SaveListener = new pfDesktopPushButton(GetWindow(), int32_t(s_SaveListenerId));
    m_SaveListener->SetText("Save Listener");
    m_SaveListener->Move(7, s_GridHost.m_Bottom + 7, 100, 23);
    m_SaveListener->SetClickHandler([this](pfDesktopPushButton&) { SaveListener(); });
    m_Grid.Create(GetWindow(), s_GridHost, s_GridHostId);
}

void cSoundPalette::ShowProperties()
{
    m_Grid.Clear();
    m_Merger.Clear();
    genModuleSound* sound = genModuleSound::Get();
    if (sound == nullptr)
        return;
    m_Merger.AddIterator(sound->GetIterator());
    qpIterator merged;
    m_Merger.GetIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.SetObject(it, false);
}

bool cSoundPalette::SaveListener(const char* path)
{
    genModuleSound* sound = genModuleSound::Get();
    return sound != nullptr && sound->GetListener().SaveToINI(path != nullptr ? path : genListener::DEFAULT_INI);
}
