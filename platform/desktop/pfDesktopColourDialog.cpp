// pfDesktopColourDialog: wx's colour dialog, or the scripted answers of the headless form.
#include "pfDesktopColourDialog.h"

#include "pfDesktopApp.h"
#include "pfDesktopView.h"
#include "pfDesktopWindow.h"
#include "pfDesktopWx.h"
#include "pfSettings.h"

#include <wx/colordlg.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>

namespace {

// Answers a colour request either from wx's dialog or from scripted text. Show records the
// request, then picks the way: pushed answers win even on a display, otherwise a started wx form
// opens the dialog, and what remains goes to the script. Scripted text passes through NextAnswer
// and ParseColour, and one that fails in either counts as cancelled. The queue, the place in the
// setting, the custom colours and the last request are shared by the whole process.
std::deque<std::string> g_Answers;
std::string g_SettingText;
size_t g_SettingNext = 0;
uint32_t g_Count = 0;
pfDesktopColourRequest g_Last;
uint32_t g_Custom[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                         0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

// Takes the next answer and uses it up, even if it later proves not to be a colour. False means
// that none is left, while an empty answer gives true and is turned down by ParseColour.
bool NextAnswer(std::string& answer)
{
    if (!g_Answers.empty())
    {
        answer = g_Answers.front();
        g_Answers.pop_front();
        return true;
    }
    const char* setting = pfGetSetting("VH_COLOURDIALOG");
    const std::string text = setting != nullptr ? setting : "";
    // The setting is read again at each call; a changed text starts again from its first answer,
    // an unchanged one goes on where it stopped.
    if (text != g_SettingText)
    {
        g_SettingText = text;
        g_SettingNext = 0;
    }
    size_t start = 0;
    // Walks the parts from the start until the one numbered g_SettingNext. "255 0 0;;#00FF00"
    // gives "255 0 0", then an empty answer, then "#00FF00", then nothing. A ';' at the end adds
    // one more empty answer, since start may equal the text's size.
    for (size_t index = 0; start <= text.size() && !text.empty(); ++index)
    {
        const size_t end = text.find(';', start);
        if (index == g_SettingNext)
        {
            answer = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            ++g_SettingNext;
            return true;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

bool ShowHeadless(const pfDesktopColourRequest& request, uint32_t& colour)
{
    std::string answer;
    uint32_t chosen = 0;
    // Parsed into a local, so the caller's colour changes only on success.
    const bool ok = NextAnswer(answer) && pfDesktopColourDialog::ParseColour(answer, chosen);
    std::fprintf(stderr, "colour dialog \"%s\": %s\n", request.m_Title.c_str(), ok ? answer.c_str() : "cancelled");
    if (!ok)
        return false;
    colour = chosen;
    return true;
}

bool ShowWx(const pfDesktopColourRequest& request, uint32_t& colour)
{
    wxWindow* owner = nullptr;
    if (request.m_Owner != nullptr && request.m_Owner->GetView() != nullptr)
        owner = wxGetTopLevelParent(request.m_Owner->GetView()->GetWxWindow());
    wxColourData data;
    data.SetChooseFull(request.m_Full);
    data.SetColour(wxColour((request.m_Colour >> 16) & 0xFF, (request.m_Colour >> 8) & 0xFF, request.m_Colour & 0xFF));
    for (int i = 0; i < 16; ++i)
        data.SetCustomColour(i, wxColour((g_Custom[i] >> 16) & 0xFF, (g_Custom[i] >> 8) & 0xFF, g_Custom[i] & 0xFF));
    wxColourDialog dialog(owner, &data);
    dialog.SetTitle(pfDesktopToWx(request.m_Title));
    const bool accepted = dialog.ShowModal() == wxID_OK;
    const wxColourData& result = dialog.GetColourData();
    // Read back before the result is looked at, so custom colours in the dialog's data are kept
    // even when the choice is cancelled.
    for (int i = 0; i < 16; ++i)
    {
        const wxColour custom = result.GetCustomColour(i);
        if (custom.IsOk())
            g_Custom[i] = (uint32_t(custom.Red()) << 16) | (uint32_t(custom.Green()) << 8) | custom.Blue();
    }
    if (!accepted)
        return false;
    const wxColour chosen = result.GetColour();
    colour = (uint32_t(chosen.Red()) << 16) | (uint32_t(chosen.Green()) << 8) | chosen.Blue();
    return true;
}

} // namespace

// Reads "#FF8000" or "255 128 0", both giving 0xFF8000. The colour is written only just before
// returning true, so a refused text leaves it untouched.
bool pfDesktopColourDialog::ParseColour(const std::string& text, uint32_t& colour)
{
    if (text.empty())
        return false;
    if (text[0] == '#')
    {
        if (text.size() != 7)
            return false;
        char* end = nullptr;
        const unsigned long value = std::strtoul(text.c_str() + 1, &end, 16);
        if (end == nullptr || *end != '\0')
            return false;
        colour = uint32_t(value) & 0xFFFFFFu;
        return true;
    }
    std::istringstream in(text);
    long parts[3] = {};
    for (long& part : parts)
        if (!(in >> part) || part < 0 || part > 255)
            return false;
    // Anything after the third number refuses the text, so "1 2 3 4" is no colour.
    std::string rest;
    if (in >> rest)
        return false;
    colour = (uint32_t(parts[0]) << 16) | (uint32_t(parts[1]) << 8) | uint32_t(parts[2]);
    return true;
}

bool pfDesktopColourDialog::Show(const pfDesktopColourRequest& request, uint32_t& colour)
{
    ++g_Count;
    g_Last = request;
    // The setting is not looked at on a display; there only pushed answers replace the dialog. A
    // desktop that has not been started is answered from the script too.
    if (g_Answers.empty() && pfDesktopApp::IsStarted() && !pfDesktopApp::IsHeadless())
        return ShowWx(request, colour);
    return ShowHeadless(request, colour);
}

void pfDesktopColourDialog::PushAnswer(const std::string& answer)
{
    g_Answers.push_back(answer);
}

// Drops the pushed answers only; the place reached in the setting stays.
void pfDesktopColourDialog::ClearAnswers()
{
    g_Answers.clear();
}

// An index past 15 gives 0, which cannot be told from a stored black.
uint32_t pfDesktopColourDialog::GetCustomColour(uint32_t index)
{
    return index < 16 ? g_Custom[index] : 0;
}

void pfDesktopColourDialog::SetCustomColour(uint32_t index, uint32_t colour)
{
    if (index < 16)
        g_Custom[index] = colour & 0xFFFFFFu;
}

uint32_t pfDesktopColourDialog::GetLast(pfDesktopColourRequest* request)
{
    if (request != nullptr)
        *request = g_Last;
    return g_Count;
}
