// gmoOptionsGraphics: the options screen's graphics choices, read from and set on the graphics options module.
#include "gmoOptionsGraphics.h"

#include "gmoGraphicsOptionsHooks.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const gmoOptionsGraphics::Button s_Buttons[] = {
    {"BUT_OPTIONSSCREEN_DETAIL_LOD_LOW", gmoOptionsGraphics::OPTION_LOD, 2},
    {"BUT_OPTIONSSCREEN_DETAIL_LOD_MEDIUM", gmoOptionsGraphics::OPTION_LOD, 1},
    {"BUT_OPTIONSSCREEN_DETAIL_LOD_HIGH", gmoOptionsGraphics::OPTION_LOD, 0},
    {"BUT_OPTIONSSCREEN_DETAIL_GEOM_LOW", gmoOptionsGraphics::OPTION_GEOMETRY, 2},
    {"BUT_OPTIONSSCREEN_DETAIL_GEOM_MEDIUM", gmoOptionsGraphics::OPTION_GEOMETRY, 1},
    {"BUT_OPTIONSSCREEN_DETAIL_GEOM_HIGH", gmoOptionsGraphics::OPTION_GEOMETRY, 0},
    {"BUT_OPTIONSSCREEN_DETAIL_TXTUR_LOW", gmoOptionsGraphics::OPTION_TEXTURE, 2},
    {"BUT_OPTIONSSCREEN_DETAIL_TXTUR_MEDIUM", gmoOptionsGraphics::OPTION_TEXTURE, 1},
    {"BUT_OPTIONSSCREEN_DETAIL_TXTUR_HIGH", gmoOptionsGraphics::OPTION_TEXTURE, 0},
    {"BUT_OPTIONSSCREEN_DETAIL_WATER_OFF", gmoOptionsGraphics::OPTION_WATER, 2},
    {"BUT_OPTIONSSCREEN_DETAIL_WATER_ON", gmoOptionsGraphics::OPTION_WATER, 0},
    {"BUT_OPTIONSSCREEN_DETAIL_SHDW_OFF", gmoOptionsGraphics::OPTION_SHADOW, 2},
    {"BUT_OPTIONSSCREEN_DETAIL_SHDW_ON", gmoOptionsGraphics::OPTION_SHADOW, 0},
};

constexpr int32_t HIGH = 0;
constexpr int32_t LOW = 2;

// The offered resolutions, as the options module lists them.
bool ResolutionAt(size_t index, std::pair<uint32_t, uint32_t>& resolution)
{
    return gmoGetGraphicsOptionsHooks().m_GetResolutionAt(uint32_t(index), resolution.first, resolution.second);
}

std::pair<uint32_t, uint32_t> CurrentResolution()
{
    std::pair<uint32_t, uint32_t> resolution{0, 0};
    gmoGetGraphicsOptionsHooks().m_GetResolution(resolution.first, resolution.second);
    return resolution;
}

} // namespace

const gmoOptionsGraphics::Button* gmoOptionsGraphics::GetButtons(size_t& count)
{
    count = sizeof(s_Buttons) / sizeof(s_Buttons[0]);
    return s_Buttons;
}

const gmoOptionsGraphics::Button* gmoOptionsGraphics::FindButton(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const Button& button : s_Buttons)
        if (std::strcmp(button.m_Name, name) == 0)
            return &button;
    return nullptr;
}

int32_t gmoOptionsGraphics::GetCurrent(Option option) const
{
    const int32_t level = gmoGetGraphicsOptionsHooks().m_GetLevel(option);
    // The switches show on only while the feature is drawn (HIGH).
    if (option == OPTION_WATER || option == OPTION_SHADOW)
        return level == HIGH ? HIGH : LOW;
    return level;
}

void gmoOptionsGraphics::Set(Option option, int32_t value)
{
    // The switches set HIGH when turned on and LOW (not drawn) when turned off.
    if (option == OPTION_WATER || option == OPTION_SHADOW)
        value = value == HIGH ? HIGH : LOW;
    gmoGetGraphicsOptionsHooks().m_SetLevel(option, value);
}

bool gmoOptionsGraphics::Click(const Button& button)
{
    if (GetCurrent(button.m_Option) == button.m_Value)
        return false;
    Set(button.m_Option, button.m_Value);
    m_Changed = true;
    return true;
}

void gmoOptionsGraphics::Record()
{
    for (int32_t option = 0; option < OPTION_COUNT; ++option)
        m_Recorded[option] = GetCurrent(static_cast<Option>(option));
    const std::pair<uint32_t, uint32_t> current = CurrentResolution();
    std::pair<uint32_t, uint32_t> offered;
    for (size_t i = 0; i < GetResolutionCount(); ++i)
        if (ResolutionAt(i, offered) && offered == current)
        {
            m_RecordedResolution = int32_t(i);
            break;
        }
    m_Changed = false;
}

bool gmoOptionsGraphics::IsAllowed(const Button& button) const
{
    switch (button.m_Option)
    {
    case OPTION_GEOMETRY:
    case OPTION_TEXTURE:
        return !gmoGetGraphicsOptionsHooks().m_IsMemoryShort() || button.m_Value == LOW;
    case OPTION_WATER:
        return gmoGetGraphicsOptionsHooks().m_IsWaterSupported();
    case OPTION_SHADOW:
        return gmoGetGraphicsOptionsHooks().m_IsShadowSupported();
    default:
        return true;
    }
}

bool gmoOptionsGraphics::NeedsRestart() const
{
    for (Option option : {OPTION_LOD, OPTION_GEOMETRY, OPTION_TEXTURE})
        if (GetCurrent(option) != m_Recorded[option])
            return true;
    std::pair<uint32_t, uint32_t> recorded;
    if (m_RecordedResolution < 0 || !ResolutionAt(size_t(m_RecordedResolution), recorded))
        return false;
    return CurrentResolution() != recorded;
}

void gmoOptionsGraphics::Revert()
{
    if (!m_Changed)
        return;
    // Only what differs is set again: each texture setting selects its cache folder anew.
    for (int32_t option = 0; option < OPTION_COUNT; ++option)
        if (GetCurrent(static_cast<Option>(option)) != m_Recorded[option])
            Set(static_cast<Option>(option), m_Recorded[option]);
    std::pair<uint32_t, uint32_t> recorded;
    if (m_RecordedResolution >= 0 && ResolutionAt(size_t(m_RecordedResolution), recorded))
        gmoGetGraphicsOptionsHooks().m_SetResolution(recorded.first, recorded.second);
    m_Changed = false;
}

void gmoOptionsGraphics::RestoreRatedLevels()
{
    gmoGetGraphicsOptionsHooks().m_RestoreRatedLevels();
}

std::string gmoOptionsGraphics::ResolutionLine(uint32_t width, uint32_t height)
{
    char line[48];
    std::snprintf(line, sizeof(line), " %u x %u ", width, height);
    return line;
}

size_t gmoOptionsGraphics::GetResolutionCount() const
{
    return gmoGetGraphicsOptionsHooks().m_GetResolutionCount();
}

std::string gmoOptionsGraphics::GetResolutionLine(size_t index) const
{
    std::pair<uint32_t, uint32_t> offered;
    return ResolutionAt(index, offered) ? ResolutionLine(offered.first, offered.second) : std::string();
}

bool gmoOptionsGraphics::ChooseResolution(int32_t line)
{
    std::pair<uint32_t, uint32_t> offered;
    if (line < 0 || !ResolutionAt(size_t(line), offered))
        return false;
    gmoGetGraphicsOptionsHooks().m_SetResolution(offered.first, offered.second);
    m_Changed = true;
    return true;
}

bool gmoOptionsGraphics::Save()
{
    return gmoGetGraphicsOptionsHooks().m_SaveSettings();
}
