// CEditorTestHooks: the editor's test settings that drive the palettes' controls and the render view's mouse at
// given world frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMainFrame;
class pfDesktopWindow;
struct pfWindowHandle_;

// VH_EDITOR_CONTROL: "pass,template,control[,text]" entries separated by ';': after that world frame the palette
// or dialog of that template is shown (a palette chosen in the toolbox, as a person's choice in its combo) and
// its control acted on as a person would: a button or check box clicked, an edit typed the text, a combo or list
// given the entry of that index, a tree the item of that text (double-clicked too when the text ends in "!"). Pass 0 is
// before the first world frame: the entries of template 174 act on the data builder's dialog that the command line
// opens, in their order, once it is shown. VH_EDITOR_MOUSE: "pass,kind,x,y" entries separated by ';', kind "down",
// "move" or "up" (the left button): after that world frame the render view's window gets the mouse there through the
// window layer's way in; the pointer of a press or a release is moved there in each of the two world frames before too,
// as a person's pointer comes before it presses. A text of another form keeps no entry of that setting and says so.
class CEditorTestHooks
{
public:
    struct Control
    {
        uint32_t m_Pass;
        uint32_t m_Template;
        int32_t m_Control;
        std::string m_Text;
    };
    enum class MouseKind
    {
        Down,
        Move,
        Up,
    };
    struct Mouse
    {
        uint32_t m_Pass;
        MouseKind m_Kind;
        int32_t m_X;
        int32_t m_Y;
    };

    // In how many world frames before a press or a release its pointer is moved to its place.
    static constexpr uint32_t s_PointerLead = 2;

    bool ReadControls(const char* setting);
    bool ReadMouse(const char* setting);
    const std::vector<Control>& GetControls() const { return m_Controls; }
    const std::vector<Mouse>& GetMouse() const { return m_Mouse; }

    // VH_EDITOR_FRAME_MS: a whole number of milliseconds 1 to 1000: from now on the game clock's time is the world
    // frame's number times that step, so that what plays on the clock (a camera ride) reaches the same point at
    // the same frame on every machine. False, nothing changed, for another text or without the clock.
    static bool UseFrameClock(const char* setting);
    // VH_EDITOR_SEED: a whole number: the process-wide random stream restarts from it before the controls of each
    // world frame that has some, so that what they draw (a customization trial) is the same at every run. False,
    // nothing kept, for another text.
    bool ReadSeed(const char* setting);
    // The entries of that world frame, in their order: the controls, then the mouse.
    void Run(uint32_t pass, CMainFrame* frame, pfWindowHandle_* renderWindow) const;
    // One control of a palette or dialog, as a person acts on it; false when there is no such member or control.
    static bool ActOn(CMainFrame& frame, uint32_t templateId, int32_t control, const std::string& text);
    // One control of the window, as a person acts on it; false when it has no such control.
    static bool ActOnControl(pfDesktopWindow& window, int32_t control, const std::string& text);
    // The pass-0 entries of that template acted on in the window, in their order; how many acted.
    uint32_t RunBeforeFrames(uint32_t templateId, pfDesktopWindow& window) const;

private:
    std::vector<Control> m_Controls;
    std::vector<Mouse> m_Mouse;
    bool m_Seeded = false;
    uint32_t m_Seed = 0;
};
