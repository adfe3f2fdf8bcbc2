// qoOverlayScript: the registration and the natives of the widget script functions.
#include "qoOverlayScript.h"

#include "lcDataHandlerL.h"
#include "qgScreenMessages.h"
#include "qkMem.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "qoDelayedScriptCalls.h"
#include "qoInterpolationFade.h"
#include "qoInterpolationManager.h"
#include "qoInterpolationMove.h"
#include "qoInterpolationRotation.h"
#include "qoInterpolationTextureAnim.h"
#include "qoInterpolationZoom.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetButton.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qoWidgetProgressBar.h"
#include "qscFunctionCtrl.h"
#include "qscReport.h"
#include "qscTypes.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Implements the widget functions that scripts call and registers them with the script engine. A
// native gets a stack pointer P whose entries point to values: P[-1] is the result, P[-2] the
// first argument, P[-3] the second and so on. At reads an entry with no type check, so the table
// in RegisterFunctions must declare the types the native uses. The widget natives find their
// target by name and leave everything as it is when there is none. Effects are built as
// interpolations and handed to AddAnimation.
template <typename T> T& At(qscStackEntry* P, int i)
{
    return *static_cast<T*>(P[i]);
}

// The widget of the name, or the current event widget for an empty name.
qoWidget* FindWidget(const qkString& name)
{
    if (name.IsEmpty())
        return CurrentEventWidget;
    qoWidgetManager* manager = qoWidgetManager::Get();
    return manager != nullptr ? manager->FindWidget(name) : nullptr;
}

qoWidget* Widget(qscStackEntry* P, int i)
{
    return FindWidget(At<qkString>(P, i));
}

// Null both for a missing widget and for one of another type, so callers need a single test. The
// type number is compared exactly; the cast then confirms the class before the pointer is used as
// T.
template <class T> T* WidgetOf(qscStackEntry* P, int i, int32_t type)
{
    qoWidget* widget = Widget(P, i);
    if (widget == nullptr || widget->GetType() != type)
        return nullptr;
    return dynamic_cast<T*>(widget);
}

// Returns a reference, so the empty text is static: a local one would be gone when the caller
// reads it.
const qkUniString& LocalText(const qkString& key)
{
    static const qkUniString s_Empty;
    qoWidgetManager* manager = qoWidgetManager::Get();
    return manager != nullptr ? manager->GetTextTable().GetText(key.c_str()) : s_Empty;
}

// The float truncated toward zero and kept to its low 8 bits (300 gives 44, -1 gives 255); a value that is
// not a finite number gives 0 rather than an undefined conversion.
uint8_t LowByte(float value)
{
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the sign of its input, so negative values are moved up by 256: -300.7 truncates
    // to -300, leaves -44 and gives 212. The result lies in 0 to 255, which the cast can hold.
    double kept = std::fmod(std::trunc(static_cast<double>(value)), 256.0);
    if (kept < 0.0)
        kept += 256.0;
    return static_cast<uint8_t>(kept);
}

// Takes ownership of the animation. It is marked to be deleted when done and given to the
// interpolation manager; with no widget manager it is deleted here, as nothing else would hold it.
// Null is ignored, so callers can pass the result of qkNEW directly.
void AddAnimation(qoInterpolation* animation)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (animation == nullptr)
        return;
    animation->SetDeleteWhenDone(true);
    if (manager == nullptr)
    {
        qkDELETE(animation);
        return;
    }
    manager->GetInterpolationManager().Add(animation);
}

void PrintConsole(qscStackEntry* P)
{
    if (qgScreenMessages* messages = qgScreenMessages::Get())
        messages->Add(At<qkString>(P, -2), 1800);
}

// Hands the script text and its number to the delayed calls instead of running it here; without
// that object, which RegisterFunctions creates, the call does nothing.
void RunScript(qscStackEntry* P)
{
    if (qoDelayedScriptCalls* calls = qoDelayedScriptCalls::Get())
        calls->Add(At<qkString>(P, -2), At<float>(P, -3));
}

void VisibleAndEnable(qscStackEntry* P)
{
    if (qoWidget* widget = Widget(P, -2))
        widget->SetVisibleAndEnable(At<int32_t>(P, -3) != 0);
}

void SetVisible(qscStackEntry* P)
{
    if (qoWidget* widget = Widget(P, -2))
        widget->SetStateFlag(At<int32_t>(P, -3) != 0);
}

void SetEnable(qscStackEntry* P)
{
    if (qoWidget* widget = Widget(P, -2))
        widget->SetEnable(At<int32_t>(P, -3) != 0);
}

void IsVisible(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    At<int32_t>(P, -1) = widget != nullptr && widget->IsVisible() ? 1 : 0;
}

void IsEnable(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    // Bit 1 of the state flags is the answer: flags of 2 or 3 give 1, flags of 1 give 0.
    At<int32_t>(P, -1) = widget != nullptr ? static_cast<int32_t>((widget->GetStateFlags() >> 1) & 1) : 0;
}

void SetPosition(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    if (widget == nullptr)
        return;
    if (At<int32_t>(P, -5) != 0)
        widget->SetRelativePosition(At<float>(P, -3), At<float>(P, -4), false);
    else
        widget->SetPositionAndUpdate(At<float>(P, -3), At<float>(P, -4), true);
}

// Writes the position back through the script's second and third arguments, P[-3] and P[-4], not
// through the result; they stay unchanged when the widget is missing. With the last argument
// nonzero the parent's position is subtracted: a widget at x 120 in a parent at 100 gives 20.
// Without a parent the widget's own position is given in either case.
void GetPosition(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    if (widget == nullptr)
        return;
    float x = widget->GetX();
    float y = widget->GetY();
    if (At<int32_t>(P, -5) != 0 && widget->GetParent() != nullptr)
    {
        x -= widget->GetParent()->GetX();
        y -= widget->GetParent()->GetY();
    }
    At<float>(P, -3) = x;
    At<float>(P, -4) = y;
}

void GetSize(qscStackEntry* P)
{
    if (qoWidget* widget = Widget(P, -2))
    {
        At<float>(P, -3) = widget->GetWidth();
        At<float>(P, -4) = widget->GetHeight();
    }
}

// The value is a byte alpha, not a fraction, and LowByte wraps rather than clamps: 256 ends up as
// 0, not 255.
void SetTransparency(qscStackEntry* P)
{
    if (qoWidget* widget = Widget(P, -2))
        widget->SetAlphaRecursive(LowByte(At<float>(P, -3)));
}

void GetButtonState(qscStackEntry* P)
{
    qoWidgetButton* button = WidgetOf<qoWidgetButton>(P, -2, qoWidget::Type_Button);
    At<int32_t>(P, -1) = button != nullptr ? button->GetButtonState() : -1;
}

void SetButtonState(qscStackEntry* P)
{
    if (qoWidgetButton* button = WidgetOf<qoWidgetButton>(P, -2, qoWidget::Type_Button))
        button->SetButtonState(At<int32_t>(P, -3));
}

// The number after the widget in the constructor comes from the script's last argument, here
// P[-6]; the other animation natives do the same, so its slot depends on how many arguments each
// has.
void MoveTo(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    if (widget == nullptr)
        return;
    AddAnimation(qkNEW(qoInterpolationManager::s_MemCategory, qoInterpolationMove, widget, At<float>(P, -6), 0,
                       At<float>(P, -3), At<float>(P, -4), At<int32_t>(P, -5) != 0));
}

// Starts a zoom only for an enabled widget that has texture state 2 and names an image file in
// state 2 or 3. A pushed button of subtype 1 is left out.
void ZoomEffect(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    if (widget == nullptr || widget->GetTextureState(2) == nullptr || !widget->IsEnabled())
        return;
    const qoGraphicObject* zoom = widget->GetTextureState(2);
    const qoGraphicObject* pushed = widget->GetTextureState(3);
    // A graphic names an image file unless it has none or its file is the graphics file's "NULL".
    auto namesFile = [](const qoGraphicObject* object) {
        return object != nullptr && object->HasGraphic() && !object->GetFile().IsEmpty() &&
               !object->GetFile().IsEqual("NULL");
    };
    if (!namesFile(zoom) && !namesFile(pushed))
        return;
    if (widget->GetType() == qoWidget::Type_Button)
    {
        const qoWidgetButton* button = dynamic_cast<qoWidgetButton*>(widget);
        if (button != nullptr && button->GetSubType() == 1 && button->IsPushed())
            return;
    }
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr)
        return;
    qoInterpolationManager& animations = manager->GetInterpolationManager();
    // The zoom found for this widget is removed before the new one is added, so repeated calls do
    // not stack zooms on it.
    animations.Remove(animations.Find(widget, qoInterpolation::Kind_Zoom));
    AddAnimation(qkNEW(qoInterpolationManager::s_MemCategory, qoInterpolationZoom, widget, At<float>(P, -3), 0));
}

void Fade(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    if (widget == nullptr)
        return;
    const bool fadeIn = At<int32_t>(P, -3) != 0;
    // Both colours are white and differ in the top byte alone, so the fade runs over alpha:
    // 0x00FFFFFF to 0xFFFFFFFF when fading in, the reverse when fading out.
    const uint32_t opaque = 0xFFFFFFFFu;
    const uint32_t clear = 0x00FFFFFFu;
    // Alpha is zeroed before the animation is added, so the widget does not show at its old alpha
    // until the first step.
    if (fadeIn)
        widget->SetAlphaRecursive(0);
    AddAnimation(qkNEW(qoInterpolationManager::s_MemCategory, qoInterpolationFade, widget, At<float>(P, -5), 0,
                       fadeIn ? clear : opaque, fadeIn ? opaque : clear, At<int32_t>(P, -4) != 0));
}

// The first name says where to show the effect, the second which widget is animated. An empty
// first name places it on the event widget; a name not found leaves the animated widget where it
// is.
void AnimatedTexture(qscStackEntry* P)
{
    qoWidget* placeAt = Widget(P, -2);
    qoWidget* widget = Widget(P, -3);
    if (widget == nullptr)
        return;
    if (placeAt != nullptr)
    {
        widget->SetPositionAndUpdate(placeAt->GetX(), placeAt->GetY(), true);
        widget->SetZPriority(placeAt->GetZPriority() - 0.001f);
    }
    AddAnimation(qkNEW(qoInterpolationManager::s_MemCategory, qoInterpolationTextureAnim, widget, At<float>(P, -8), 0,
                       At<int32_t>(P, -4), At<int32_t>(P, -5) != 0, At<int32_t>(P, -6) != 0, At<int32_t>(P, -7) != 0));
}

void Rotation(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    if (widget == nullptr)
        return;
    AddAnimation(qkNEW(qoInterpolationManager::s_MemCategory, qoInterpolationRotation, widget, At<float>(P, -7), 0,
                       At<float>(P, -3), At<float>(P, -4), At<float>(P, -5), At<float>(P, -6)));
}

void SetTexture(qscStackEntry* P)
{
    if (qoWidget* widget = Widget(P, -2))
        widget->SetTexture(At<qkString>(P, -3), 0);
}

void SetTextureFrame(qscStackEntry* P)
{
    if (qoWidget* widget = Widget(P, -2))
        widget->SetTextureFrame(At<int32_t>(P, -3) & 0xFF, 0);
}

qoWidgetAnimation* VideoWidget(qscStackEntry* P)
{
    return WidgetOf<qoWidgetAnimation>(P, -2, qoWidget::Type_Animation);
}

void PlayVideo(qscStackEntry* P)
{
    qoWidgetAnimation* video = VideoWidget(P);
    if (video == nullptr)
        return;
    video->SetLoop(At<int32_t>(P, -3) != 0);
    // Sets the flag that OVL_SetVisible sets, so a hidden video widget is shown before it plays.
    video->SetStateFlag(true);
    video->PlayVideo();
}

void StopVideo(qscStackEntry* P)
{
    if (qoWidgetAnimation* video = VideoWidget(P))
        video->ResetState();
}

void PauseVideo(qscStackEntry* P)
{
    if (qoWidgetAnimation* video = VideoWidget(P))
        video->PauseVideo();
}

void RewindVideo(qscStackEntry* P)
{
    if (qoWidgetAnimation* video = VideoWidget(P))
        video->RewindVideo();
}

// A list gets the text as its lines (the first white, the others yellow); any other widget its text.
void ApplyText(qoWidget* widget, const qkUniString& text)
{
    // The type number alone does not prove the class, so the cast is tested here; the static_cast
    // below relies on it.
    if (widget->GetType() != qoWidget::Type_List || dynamic_cast<qoWidgetListBox*>(widget) == nullptr)
    {
        widget->SetText(text);
        return;
    }
    qoWidgetListBox* list = static_cast<qoWidgetListBox*>(widget);
    list->Reset();
    list->InsertText(text);
    for (int32_t index = 0; index < list->GetNbLines(); ++index)
    {
        qoWidgetListBoxLine* line = list->GetLine(index);
        line->SetTextStyle(15);
        if (index > 0)
            line->SetColor(255, 255, 0, 255);
    }
    list->ScrollLayout();
}

// Registered under the same script name as SetTextWide: this one takes a text key and looks it up,
// the other takes the text itself.
void SetTextKey(qscStackEntry* P)
{
    if (qoWidget* widget = Widget(P, -2))
        ApplyText(widget, LocalText(At<qkString>(P, -3)));
}

void SetTextWide(qscStackEntry* P)
{
    if (qoWidget* widget = Widget(P, -2))
        ApplyText(widget, At<qkUniString>(P, -3));
}

// The format widened character by character (each byte as an unsigned value), or the default format when
// the script's text may not print one number of the kind.
std::u16string WideFormat(const qkString& format, bool integer, const char* function)
{
    // The text becomes a Sprintf format with one number passed, so a format asking for a string or
    // a second number would read an argument that is not there.
    if (!qoOverlayScript::IsNumberFormat(format, integer))
    {
        qscLog("%s: the format \"%s\" is not literal text with one number; \"%s\" is used", function, format.c_str(),
               integer ? "%d" : "%g");
        return integer ? u"%d" : u"%g";
    }
    std::u16string wide;
    // Goes through unsigned char, as a plain char may be signed: byte 0xE9 becomes 0x00E9 and not
    // 0xFFE9.
    for (const char* c = format.c_str(); *c != '\0'; ++c)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return wide;
}

void SetTextF32(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    if (widget == nullptr)
        return;
    const std::u16string format = WideFormat(At<qkString>(P, -4), false, "OVL_SetTextF32");
    qkUniString text;
    text.Sprintf(format.c_str(), static_cast<double>(At<float>(P, -3)));
    widget->SetText(text);
}

void SetTextS32(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    if (widget == nullptr)
        return;
    // Checked as an integer format, since the value goes to Sprintf as an int32_t; "%f" would read
    // it as a double.
    const std::u16string format = WideFormat(At<qkString>(P, -4), true, "OVL_SetTextS32");
    qkUniString text;
    text.Sprintf(format.c_str(), At<int32_t>(P, -3));
    widget->SetText(text);
}

void SetTextOffset(qscStackEntry* P)
{
    qoWidget* widget = Widget(P, -2);
    if (widget == nullptr)
        return;
    qoGraphicObject* normal = widget->GetTextureState(0);
    normal->SetTextOffset(static_cast<int32_t>(At<float>(P, -3)), static_cast<int32_t>(At<float>(P, -4)));
}

// Assigns to the string that the result entry points at, so the table must declare a qkUniString
// result for this native.
void GetText(qscStackEntry* P)
{
    At<qkUniString>(P, -1) = LocalText(At<qkString>(P, -2));
}

qoWidgetProgressBar* ProgressBar(qscStackEntry* P)
{
    return WidgetOf<qoWidgetProgressBar>(P, -2, qoWidget::Type_Progress);
}

void SetPbCurrentProgress(qscStackEntry* P)
{
    if (qoWidgetProgressBar* bar = ProgressBar(P))
        bar->SetValue(At<float>(P, -3));
}

void SetPbMinMax(qscStackEntry* P)
{
    if (qoWidgetProgressBar* bar = ProgressBar(P))
    {
        bar->SetMinimum(At<float>(P, -3));
        bar->SetMaximum(At<float>(P, -4));
    }
}

qoWidgetListBox* List(qscStackEntry* P)
{
    return WidgetOf<qoWidgetListBox>(P, -2, qoWidget::Type_List);
}

void ListInsert(qscStackEntry* P)
{
    qoWidgetListBox* list = List(P);
    if (list == nullptr)
        return;
    const int32_t index = At<int32_t>(P, -4);
    // -1 asks for a new line; another index writes into the line already there and does not insert
    // one.
    qoWidgetListBoxLine* line = index == -1 ? list->AddLine() : list->GetLine(index);
    if (line != nullptr)
        line->SetCellText(At<int32_t>(P, -5), LocalText(At<qkString>(P, -3)));
}

void ListSetTexture(qscStackEntry* P)
{
    qoWidgetListBox* list = List(P);
    if (list == nullptr)
        return;
    const int32_t index = At<int32_t>(P, -4);
    // Here -1 means the last line, so in a list of 5 lines it becomes 4.
    qoWidgetListBoxLine* line = list->GetLine(index == -1 ? list->GetNbLines() - 1 : index);
    if (line == nullptr)
        return;
    if (qoWidget* cell = line->GetCell(At<int32_t>(P, -5)))
        cell->SetTexture(At<qkString>(P, -3), 0);
}

void ListGetNbLines(qscStackEntry* P)
{
    qoWidgetListBox* list = List(P);
    At<int32_t>(P, -1) = list != nullptr ? list->GetNbLines() : 0;
}

void ListReset(qscStackEntry* P)
{
    if (qoWidgetListBox* list = List(P))
        list->Reset();
}

// One row of the table: script name, result type, argument types in order from P[-2] down, and the
// native. m_Arguments does not own its array, which stays valid because the rows are
// brace-initialised in a static table. Assigning a braced list to it later would leave it
// dangling.
struct Declaration
{
    const char* m_Name;
    const char* m_Result;
    std::initializer_list<const char*> m_Arguments;
    qscNativeFunction m_Native;
};

// strchr also finds the terminator, so without the first test the end of a format would count as a
// flag and the scan would run past it.
bool IsOneOf(char c, const char* set)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Skips up to three digits; false when a fourth follows.
bool SkipDigits(const char*& c)
{
    int digits = 0;
    while (*c >= '0' && *c <= '9')
    {
        // Keeps width and precision at 999 or less, so "%1000d" is refused.
        if (++digits > 3)
            return false;
        ++c;
    }
    return true;
}

} // namespace

// True when the format has exactly one conversion, of the kind asked for. It walks flags, width,
// precision and letter: "%5.1f%%" counts once and passes for floats, while "%d of %d" counts twice
// and fails. "%s", "%*d" and "%ld" fail because s, * and l are not accepted letters.
bool qoOverlayScript::IsNumberFormat(const qkString& format, bool integer)
{
    int conversions = 0;
    for (const char* c = format.c_str(); *c != '\0'; ++c)
    {
        if (*c != '%')
            continue;
        ++c;
        if (*c == '%')
            continue;
        while (IsOneOf(*c, "-+ #0"))
            ++c;
        if (!SkipDigits(c))
            return false;
        if (*c == '.')
        {
            ++c;
            if (!SkipDigits(c))
                return false;
        }
        // Catches a % at the end of the text too: IsOneOf refuses the terminator, so the function
        // returns before the loop could step past it.
        if (!IsOneOf(*c, integer ? "diuoxX" : "eEfFgGaA"))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

// Declares each row with the script engine, then binds the native to the index it returned. When a
// row changes, its native must change with it: an argument added in the middle moves the later
// ones one slot further from P.
void qoOverlayScript::RegisterFunctions(qscFunctionCtrl& functions)
{
    static const Declaration s_Functions[] = {
        {"PrintConsole", "s32", {"qkString"}, PrintConsole},
        {"OVL_RunScript", "s32", {"qkString", "f32"}, RunScript},
        {"OVL_VisibleAndEnable", "s32", {"qkString", "s32", "f32"}, VisibleAndEnable},
        {"OVL_SetVisible", "s32", {"qkString", "s32"}, SetVisible},
        {"OVL_SetEnable", "s32", {"qkString", "s32"}, SetEnable},
        {"OVL_IsVisible", "s32", {"qkString"}, IsVisible},
        {"OVL_IsEnable", "s32", {"qkString"}, IsEnable},
        {"OVL_SetPosition", "s32", {"qkString", "f32", "f32", "s32"}, SetPosition},
        {"OVL_GetPosition", "s32", {"qkString", "f32", "f32", "s32"}, GetPosition},
        {"OVL_GetSize", "s32", {"qkString", "f32", "f32"}, GetSize},
        {"OVL_SetTransparency", "s32", {"qkString", "f32"}, SetTransparency},
        {"OVL_GetButtonState", "s32", {"qkString"}, GetButtonState},
        {"OVL_SetButtonState", "s32", {"qkString", "s32"}, SetButtonState},
        {"OVL_MoveTo", "s32", {"qkString", "f32", "f32", "s32", "f32"}, MoveTo},
        {"OVL_ZoomEffect", "s32", {"qkString", "f32"}, ZoomEffect},
        {"OVL_Fade", "s32", {"qkString", "s32", "s32", "f32"}, Fade},
        {"OVL_AnimatedTexture", "s32", {"qkString", "qkString", "s32", "s32", "s32", "s32", "f32"}, AnimatedTexture},
        {"OVL_Rotation", "s32", {"qkString", "f32", "f32", "f32", "f32", "f32"}, Rotation},
        {"OVL_SetTexture", "s32", {"qkString", "qkString"}, SetTexture},
        {"OVL_SetTextureFrame", "s32", {"qkString", "s32"}, SetTextureFrame},
        {"OVL_PlayVideo", "s32", {"qkString", "s32"}, PlayVideo},
        {"OVL_StopVideo", "s32", {"qkString"}, StopVideo},
        {"OVL_PauseVideo", "s32", {"qkString"}, PauseVideo},
        {"OVL_RewindVideo", "s32", {"qkString"}, RewindVideo},
        {"OVL_SetText", "s32", {"qkString", "qkString"}, SetTextKey},
        {"OVL_SetTextF32", "s32", {"qkString", "f32", "qkString"}, SetTextF32},
        {"OVL_SetTextS32", "s32", {"qkString", "s32", "qkString"}, SetTextS32},
        {"OVL_SetTextOffset", "s32", {"qkString", "f32", "f32"}, SetTextOffset},
        {"OVL_SetText", "s32", {"qkString", "qkUniString"}, SetTextWide},
        {"OVL_GetText", "qkUniString", {"qkString"}, GetText},
        {"OVL_SetPbCurrentProgress", "s32", {"qkString", "f32"}, SetPbCurrentProgress},
        {"OVL_SetPbMinMax", "s32", {"qkString", "f32", "f32"}, SetPbMinMax},
        {"OVL_ListInsert", "s32", {"qkString", "qkString", "s32", "s32"}, ListInsert},
        {"OVL_ListSetTexture", "s32", {"qkString", "qkString", "s32", "s32"}, ListSetTexture},
        {"OVL_ListGetNbLines", "s32", {"qkString"}, ListGetNbLines},
        {"OVL_ListReset", "s32", {"qkString"}, ListReset},
    };
    for (const Declaration& declaration : s_Functions)
    {
        qkVString arguments;
        for (const char* argument : declaration.m_Arguments)
            arguments.emplace_back(argument);
        const int32_t index =
            functions.DeclareFunction(declaration.m_Name, declaration.m_Result, arguments, 0, -1, nullptr);
        // A negative index leaves nothing to bind to; the remaining rows are still declared.
        if (index >= 0)
            functions.SetNativeFunction(index, declaration.m_Native);
    }
    qoDelayedScriptCalls::Create();
}
