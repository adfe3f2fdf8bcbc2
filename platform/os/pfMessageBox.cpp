// pfMessageBox: the message box on SDL2, and its answer policy for runs without a display.
#include "pfMessageBox.h"

#include "pfSettings.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <strings.h>

#ifdef PF_HAVE_SDL2
#include <SDL.h>
#endif

namespace {

// Finds an answer for a message box and records it. pfMessageBox writes the texts to stderr, then
// tries the test answer, the setting and, where SDL2 and a display exist, a real dialog. The
// result is checked against the buttons offered and replaced by the default if it is not among
// them. The mutex guards the test answer, the count and the last record, which all threads share.
std::mutex s_Mutex;
pfMessageBoxAnswer s_TestAnswer = pfMessageBoxAnswer::None;
// Counts every box answered, by a dialog or by the policy.
uint32_t s_Count = 0;
pfMessageBoxRecord s_Last;

// The buttons of each kind of box, in the order they are shown.
int ButtonsOf(pfMessageBoxButtons buttons, pfMessageBoxAnswer out[3])
{
    switch (buttons)
    {
    case pfMessageBoxButtons::YesNoCancel:
        out[0] = pfMessageBoxAnswer::Yes;
        out[1] = pfMessageBoxAnswer::No;
        out[2] = pfMessageBoxAnswer::Cancel;
        return 3;
    case pfMessageBoxButtons::AbortRetryIgnore:
        out[0] = pfMessageBoxAnswer::Abort;
        out[1] = pfMessageBoxAnswer::Retry;
        out[2] = pfMessageBoxAnswer::Ignore;
        return 3;
    case pfMessageBoxButtons::Ok:
        out[0] = pfMessageBoxAnswer::Ok;
        return 1;
    case pfMessageBoxButtons::OkCancel:
        out[0] = pfMessageBoxAnswer::Ok;
        out[1] = pfMessageBoxAnswer::Cancel;
        return 2;
    case pfMessageBoxButtons::YesNo:
        out[0] = pfMessageBoxAnswer::Yes;
        out[1] = pfMessageBoxAnswer::No;
        return 2;
    case pfMessageBoxButtons::RetryCancel:
        out[0] = pfMessageBoxAnswer::Retry;
        out[1] = pfMessageBoxAnswer::Cancel;
        return 2;
    }
    // Only a value outside the enumeration gets here; it is treated as an Ok box, which agrees
    // with the Ok that pfMessageBoxDefaultAnswer gives for it.
    out[0] = pfMessageBoxAnswer::Ok;
    return 1;
}

bool Offers(pfMessageBoxButtons buttons, pfMessageBoxAnswer answer)
{
    pfMessageBoxAnswer offered[3];
    // ButtonsOf fills just the first count elements; the others stay unset and must not be read.
    int count = ButtonsOf(buttons, offered);
    for (int i = 0; i < count; ++i)
    {
        if (offered[i] == answer)
            return true;
    }
    return false;
}

const char* LabelOf(pfMessageBoxAnswer answer)
{
    switch (answer)
    {
    case pfMessageBoxAnswer::Yes:
        return "Yes";
    case pfMessageBoxAnswer::No:
        return "No";
    case pfMessageBoxAnswer::Cancel:
        return "Cancel";
    case pfMessageBoxAnswer::Abort:
        return "Abort";
    case pfMessageBoxAnswer::Retry:
        return "Retry";
    case pfMessageBoxAnswer::Ignore:
        return "Ignore";
    case pfMessageBoxAnswer::Ok:
        return "OK";
    case pfMessageBoxAnswer::None:
        break;
    }
    return "";
}

// Upper and lower case are the same here. Null, "headless" and any unknown word give None, so the
// caller goes on to its next source.
pfMessageBoxAnswer ParseAnswer(const char* name)
{
    static const struct
    {
        const char* m_Name;
        pfMessageBoxAnswer m_Answer;
    } s_Names[] = {
        {"yes", pfMessageBoxAnswer::Yes},       {"no", pfMessageBoxAnswer::No},
        {"cancel", pfMessageBoxAnswer::Cancel}, {"abort", pfMessageBoxAnswer::Abort},
        {"retry", pfMessageBoxAnswer::Retry},   {"ignore", pfMessageBoxAnswer::Ignore},
        {"ok", pfMessageBoxAnswer::Ok},
    };
    if (name == nullptr)
        return pfMessageBoxAnswer::None;
    for (const auto& entry : s_Names)
    {
        if (strcasecmp(name, entry.m_Name) == 0)
            return entry.m_Answer;
    }
    return pfMessageBoxAnswer::None;
}

bool HasDisplay()
{
    const char* x11 = pfGetSetting("DISPLAY");
    const char* wayland = pfGetSetting("WAYLAND_DISPLAY");
    // A variable that is present but empty counts as no display.
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

void CopyCut(char* target, size_t targetSize, const char* source)
{
    // snprintf cuts to targetSize - 1 bytes and adds the zero: a caption of 2000 bytes keeps its
    // first 1023. The "%s" keeps percent signs in the text from being read as formats.
    std::snprintf(target, targetSize, "%s", source != nullptr ? source : "");
}

#ifdef PF_HAVE_SDL2
// Shows the real dialog; None when SDL cannot show it or it is closed without a button.
pfMessageBoxAnswer ShowDialog(const char* caption, const char* text, pfMessageBoxButtons buttons, pfMessageBoxIcon icon)
{
    pfMessageBoxAnswer offered[3];
    int count = ButtonsOf(buttons, offered);
    pfMessageBoxAnswer fallback = pfMessageBoxDefaultAnswer(buttons);
    SDL_MessageBoxButtonData buttonData[3];
    for (int i = 0; i < count; ++i)
    {
        buttonData[i].flags = 0;
        if (i == 0)
            buttonData[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // In a YesNo box Return chooses Yes and Escape chooses No; in an Ok box both flags fall on
        // the one button.
        if (offered[i] == fallback)
            buttonData[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The id is the index into offered, which is how the chosen button is turned back into an
        // answer at the end.
        buttonData[i].buttonid = i;
        buttonData[i].text = LabelOf(offered[i]);
    }
    SDL_MessageBoxData data;
    // Zeroing also leaves the colour scheme null, so SDL uses its own colours.
    std::memset(&data, 0, sizeof(data));
    data.flags = icon == pfMessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                 : icon == pfMessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    data.window = nullptr;
    data.title = caption;
    data.message = text;
    data.numbuttons = count;
    data.buttons = buttonData;
    // -1 matches no button id, so a box closed without a choice ends as None, just like a failed
    // call.
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0 || chosen >= count)
        return pfMessageBoxAnswer::None;
    return offered[chosen];
}
#endif

} // namespace

pfMessageBoxAnswer pfMessageBoxDefaultAnswer(pfMessageBoxButtons buttons)
{
    switch (buttons)
    {
    case pfMessageBoxButtons::YesNoCancel:
    case pfMessageBoxButtons::YesNo:
        return pfMessageBoxAnswer::No;
    case pfMessageBoxButtons::AbortRetryIgnore:
        return pfMessageBoxAnswer::Ignore;
    case pfMessageBoxButtons::Ok:
    case pfMessageBoxButtons::OkCancel:
        return pfMessageBoxAnswer::Ok;
    case pfMessageBoxButtons::RetryCancel:
        return pfMessageBoxAnswer::Cancel;
    }
    return pfMessageBoxAnswer::Ok;
}

pfMessageBoxAnswer pfSetMessageBoxAnswer(pfMessageBoxAnswer answer)
{
    std::lock_guard<std::mutex> guard(s_Mutex);
    // Handing back the old value lets a test restore it when it is done.
    pfMessageBoxAnswer previous = s_TestAnswer;
    s_TestAnswer = answer;
    return previous;
}

uint32_t pfMessageBoxGetLast(pfMessageBoxRecord* record)
{
    // Copying under the lock makes the record and the count belong to the same box.
    std::lock_guard<std::mutex> guard(s_Mutex);
    if (record != nullptr)
        *record = s_Last;
    return s_Count;
}

pfMessageBoxAnswer pfMessageBox(const char* caption, const char* text, pfMessageBoxButtons buttons,
                                pfMessageBoxIcon icon)
{
    // Null becomes "" before first use, because "%s" with a null pointer is undefined.
    if (caption == nullptr)
        caption = "";
    if (text == nullptr)
        text = "";
    std::fprintf(stderr, "[%s]\n%s\n", caption, text);
    // Flushed now so that the text is out before a dialog can block the thread.
    std::fflush(stderr);

    pfMessageBoxAnswer testAnswer;
    {
        // The inner block releases the mutex early. Held to the end of the function, it would be
        // locked a second time by the guard below, and std::mutex is not recursive.
        std::lock_guard<std::mutex> guard(s_Mutex);
        testAnswer = s_TestAnswer;
    }
    pfMessageBoxAnswer answer = testAnswer;
    if (answer == pfMessageBoxAnswer::None)
    {
        const char* setting = pfGetSetting("VH_MESSAGEBOX");
        answer = ParseAnswer(setting);
        // "headless" is no answer name, so answer is still None here; the word merely rules out
        // the dialog, and the default is filled in below.
        bool headless = (setting != nullptr && strcasecmp(setting, "headless") == 0) || !HasDisplay();
#ifdef PF_HAVE_SDL2
        // The dialog is shown without holding the mutex, so another thread's box is not held up by it.
        if (answer == pfMessageBoxAnswer::None && !headless)
            answer = ShowDialog(caption, text, buttons, icon);
#else
        (void)headless;
#endif
    }
    // A YesNo box with "retry" set answers No, since Retry is not one of its buttons.
    if (answer == pfMessageBoxAnswer::None || !Offers(buttons, answer))
        answer = pfMessageBoxDefaultAnswer(buttons);
    std::fprintf(stderr, "-> %s\n", LabelOf(answer));
    std::fflush(stderr);

    // Recording comes after the answer is known, so with boxes open in two threads the last record
    // is the one answered last.
    std::lock_guard<std::mutex> guard(s_Mutex);
    ++s_Count;
    CopyCut(s_Last.m_Caption, sizeof(s_Last.m_Caption), caption);
    CopyCut(s_Last.m_Text, sizeof(s_Last.m_Text), text);
    s_Last.m_Buttons = buttons;
    s_Last.m_Icon = icon;
    s_Last.m_Answer = answer;
    return answer;
}
