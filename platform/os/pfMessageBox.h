// pfMessageBox: the modal message box, with a policy that answers where nobody can.
#pragma once

#include <cstdint>

enum class pfMessageBoxButtons
{
    YesNoCancel,
    AbortRetryIgnore,
    Ok,
    OkCancel,
    YesNo,
    RetryCancel,
};

enum class pfMessageBoxIcon
{
    None,
    Information,
    Warning,
    Error,
};

// None is never an answer of a box; it resets the test answer to the policy.
enum class pfMessageBoxAnswer
{
    None,
    Yes,
    No,
    Cancel,
    Abort,
    Retry,
    Ignore,
    Ok,
};

// Shows a message box and returns the button chosen. It never blocks where nobody can answer:
// - the caption and the text always go to the error output first;
// - an answer set by a test (pfSetMessageBoxAnswer) is returned at once;
// - the setting VH_MESSAGEBOX may name an answer ("yes", "no", "cancel", "abort", "retry", "ignore", "ok"),
//   which is returned at once;
// - with VH_MESSAGEBOX=headless, or without a display (neither DISPLAY nor WAYLAND_DISPLAY set), the box
//   gives its default answer, the choice that lets the program carry on: No for Yes/No/Cancel and Yes/No,
//   Ignore for Abort/Retry/Ignore, Ok for Ok and Ok/Cancel, Cancel for Retry/Cancel;
// - otherwise a real dialog is shown (SDL2); when it cannot be shown, or is closed without a button, the
//   box gives its default answer.
// An answer, set or named, that is not one of the box's buttons is replaced by the default answer, so a
// caller only ever sees the answers it offered.
pfMessageBoxAnswer pfMessageBox(const char* caption, const char* text, pfMessageBoxButtons buttons,
                                pfMessageBoxIcon icon);

// The answer a box with these buttons gives when nobody can answer.
pfMessageBoxAnswer pfMessageBoxDefaultAnswer(pfMessageBoxButtons buttons);

// For tests: every later box answers this (None returns to the policy). Returns the previous test answer.
pfMessageBoxAnswer pfSetMessageBoxAnswer(pfMessageBoxAnswer answer);

// What the last box showed and answered, for tests that check the exact texts.
struct pfMessageBoxRecord
{
    enum : uint32_t
    {
        CaptionMax = 1023,
        TextMax = 4095
    };
    char m_Caption[CaptionMax + 1] = {};
    char m_Text[TextMax + 1] = {};
    pfMessageBoxButtons m_Buttons = pfMessageBoxButtons::Ok;
    pfMessageBoxIcon m_Icon = pfMessageBoxIcon::None;
    pfMessageBoxAnswer m_Answer = pfMessageBoxAnswer::None;
};

// The number of boxes shown since the process started; copies the last one into record when not null
// (longer texts are cut to the record's sizes).
uint32_t pfMessageBoxGetLast(pfMessageBoxRecord* record);
