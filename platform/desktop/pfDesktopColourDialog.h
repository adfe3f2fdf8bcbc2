// pfDesktopColourDialog: the colour chooser, shown by wx or answered from a script headless.
#pragma once

#include <cstdint>
#include <string>

class pfDesktopWindow;

// What a colour chooser is asked: its title, the colour it opens on (red, green, blue in the low 24 bits), whether
// it opens full (with the custom colours' editor), and its owner.
struct pfDesktopColourRequest
{
    std::string m_Title;
    uint32_t m_Colour = 0;
    bool m_Full = true;
    pfDesktopWindow* m_Owner = nullptr;
};

// The chooser: wx's colour dialog on a display, with the sixteen custom colours kept between uses in the process;
// headless, the answer comes from a script, as the file dialogs' do:
// - answers pushed by a test (PushAnswer) come first, one per chooser, in order (on a display too);
// - then the answers of the setting VH_COLOURDIALOG, one per chooser, separated by ';';
// - an answer is three numbers 0 to 255 ("255 128 0") or "#RRGGBB"; an empty answer cancels, and so does one
//   that is not a colour; when no answer is left the chooser is cancelled, since nobody is there to choose.
// Every request and its answer also go to the error output.
class pfDesktopColourDialog
{
public:
    // True with the chosen colour (0x00RRGGBB) when one was chosen; false (colour untouched) when cancelled.
    static bool Show(const pfDesktopColourRequest& request, uint32_t& colour);

    static void PushAnswer(const std::string& answer);
    static void ClearAnswers();
    // Reads an answer's colour; false when it is not one.
    static bool ParseColour(const std::string& text, uint32_t& colour);
    // The custom colours kept between uses (16, 0x00RRGGBB).
    static uint32_t GetCustomColour(uint32_t index);
    static void SetCustomColour(uint32_t index, uint32_t colour);
    // How many choosers were shown since the process began; the last request when not null.
    static uint32_t GetLast(pfDesktopColourRequest* request);
};
