// gmoOptionsGraphics: the options screen's graphics choices, read from and set on the graphics options module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the options screen's graphics buttons and resolution list do to the graphics options (reached through
// their hooks table): a button sets its
// option when the option holds another value; the values shown when the screen opened are recorded, so that
// leaving by the back button puts them back and validating can tell whether the change needs a restart (the
// level of detail, the geometry, the textures and the resolution do; water and shadows do not). The screen
// sets its widgets' states from the answers.
class gmoOptionsGraphics
{
public:
    enum Option : int32_t
    {
        OPTION_LOD = 0,
        OPTION_GEOMETRY = 1,
        OPTION_TEXTURE = 2,
        OPTION_WATER = 3,
        OPTION_SHADOW = 4,
        OPTION_COUNT = 5,
    };
    // Water and shadows are switches: on is 0 (HIGH), off 2 (LOW); the levels are 0 high, 1 medium, 2 low.
    struct Button
    {
        const char* m_Name;
        Option m_Option;
        int32_t m_Value;
    };

    // The thirteen buttons, in groups of an option; a name that is none of them gives null.
    static const Button* GetButtons(size_t& count);
    static const Button* FindButton(const char* name);

    // The option's value as its buttons show it: water and shadows 0 when drawn (HIGH), else 2.
    int32_t GetCurrent(Option option) const;
    // The button's value becomes the option's when it holds another; true (and the screen changed) then.
    bool Click(const Button& button);
    // Records every option's value and the current resolution's place in the list (kept when it is not
    // listed); the changed flag is cleared.
    void Record();
    int32_t GetRecorded(Option option) const { return m_Recorded[option]; }
    int32_t GetRecordedResolution() const { return m_RecordedResolution; }
    // Puts back recorded values (the default settings keep what the screen opened with).
    void SetRecorded(Option option, int32_t value) { m_Recorded[option] = value; }
    void SetRecordedResolution(int32_t index) { m_RecordedResolution = index; }
    bool IsChanged() const { return m_Changed; }

    // Whether the button can be chosen on this machine: the geometry and texture levels only LOW when memory
    // is short, water and shadows only where the device draws them.
    bool IsAllowed(const Button& button) const;
    // The level of detail, geometry or texture differs from its recorded value, or the resolution from the
    // recorded entry of the list.
    bool NeedsRestart() const;
    // Only after a change: every option and the resolution back to what was recorded.
    void Revert();
    // The levels rated for the machine, as on the first start.
    void RestoreRatedLevels();

    // " %d x %d ", the resolution list's line and the resolution text.
    static std::string ResolutionLine(uint32_t width, uint32_t height);
    size_t GetResolutionCount() const;
    std::string GetResolutionLine(size_t index) const;
    // A line of the list chosen: its resolution is applied (the screen changed); false for a line outside the
    // options' list.
    bool ChooseResolution(int32_t line);

    // The settings file written (validation).
    bool Save();

private:
    void Set(Option option, int32_t value);

    int32_t m_Recorded[OPTION_COUNT] = {0, 0, 0, 0, 0};
    int32_t m_RecordedResolution = 0;
    bool m_Changed = false;
};
