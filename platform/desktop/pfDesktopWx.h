// pfDesktopWx: what the layer's sources share about wx and the live windows; included by the layer only.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>

class pfDesktopWindow;
struct pfDesktopKey;

// Texts cross into wx and back as UTF-8.
inline wxString pfDesktopToWx(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

inline std::string pfDesktopFromWx(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// wx colours from the layer's 0x00BBGGRR words.
#define PF_DESKTOP_WX_COLOUR(c) wxColour((c)&0xFF, ((c) >> 8) & 0xFF, ((c) >> 16) & 0xFF)

// The windows that exist, so that the loop can tick their timers and the focus can be checked.
void pfDesktopRegisterWindow(pfDesktopWindow* window);
void pfDesktopUnregisterWindow(pfDesktopWindow* window);
// The desktop's key hook, asked before a window's own key handler.
bool pfDesktopRunKeyHook(pfDesktopWindow& window, const pfDesktopKey& key);
// True when wx runs (started on a display, not headless): views are made only then.
bool pfDesktopWxRunning();
// The wx identifier given for a window's or command's identifier of the program (wx takes identifiers below
// 0x7FFF only); wxID_ANY for 0 or less, or once the table is full. The same identifier always gets the same one.
int pfDesktopWxId(int64_t id);
// The program's identifier a wx identifier was given for; 0 for one the table did not give.
int64_t pfDesktopProgramId(int wxId);
