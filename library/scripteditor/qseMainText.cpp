// qseMain: the text control's message handling, colouring on keys, the margin, the status bar and F9.
#include "qseMain.h"

#include "qscRuntime.h"

#include <algorithm>

// Drives the text control: each message first gives a pending compile request its chance, then
// goes to the key handler, and paint, wheel and F9 are served last. ScrollWatch sends a message of
// kind Other through the same path, so a compile starts without any input from the user. Changes
// that affect the margin set m_MarginRepaint, and the next ScrollWatch refreshes the status texts
// and clears it.
void qseMain::TextControlMessage(const qseMessage& message)
{
    CompileRequested();
    KeyHandler(message);
    if (message.m_Kind == qseMessageKind::Paint)
        m_Text.ColourVisibleLines();
    if (message.m_Kind == qseMessageKind::MouseWheel)
    {
        m_Text.ScrollLines(message.m_Value < 0 ? 3 : -3);
        return;
    }
    if (message.m_Kind == qseMessageKind::KeyDown && message.m_Value == qseKEY_F9 && !m_CurrentFile.IsEmpty())
        ToggleBreakPoint();
}

void qseMain::ColourAroundCaret(bool enter)
{
    const uint32_t line = m_Text.GetCaretLine();
    if (enter && line > 0)
        m_Text.ColourLines(line - 1, 1);
    else
        m_Text.ColourLines(line, 1);
}

void qseMain::GoToLine(uint32_t line)
{
    // The largest vertical scroll position, in pixels of 16 per line, shared out over the lines.
    const uint32_t count = m_Text.GetLineCount();
    const uint32_t visible = m_Text.GetVisibleLineCount();
    // The comparison comes first because the counts are unsigned, and a text shorter than the
    // control would wrap around.
    const int64_t largest = count > visible ? int64_t(count - visible) * 16 : 0;
    const int64_t position = static_cast<int64_t>(static_cast<double>(line) * (static_cast<double>(largest) / count));
    m_Text.SetFirstVisibleLine(static_cast<uint32_t>(position / 16));
    const uint32_t start = m_Text.LineIndex(line > 0 ? line - 1 : 0);
    m_Text.SetSelection(start, start);
}

bool qseMain::FindBackward(const char* text)
{
    return m_Text.FindBackward(text);
}

void qseMain::ToggleBreakPoint()
{
    if (m_CurrentFile.IsEmpty())
        return;
    const uint32_t line = m_Text.GetCaretLine() + 1;
    if (line > 0xFFFF)
        return;
    qscBreakPointsCtrl& breakPoints = m_Runtime.m_BreakPoints;
    const uint16_t at = static_cast<uint16_t>(line);
    // The runtime's break point and its row in the view change together, so the list keeps
    // matching what can stop a script.
    if (breakPoints.HasBreakPoint(m_CurrentFile.c_str(), at))
    {
        breakPoints.RemoveBreakPoint(m_CurrentFile.c_str(), at);
        RemoveBreakPointRow(m_CurrentFile.c_str(), line);
    }
    else
    {
        breakPoints.AddBreakPoint(m_CurrentFile.c_str(), at);
        AddBreakPointRow(m_CurrentFile.c_str(), line);
    }
    m_MarginRepaint = true;
}

void qseMain::PaintStatusAndMargin()
{
    if (m_CurrentFile.IsEmpty())
        return;
    m_StatusText[0] = m_CurrentFile;
    if (m_Text.IsModified())
        m_StatusText[0].Append("*");
    m_StatusText[1].Sprintf("Ln %u", m_Text.GetCaretLine() + 1);
    const int32_t W = m_Window.m_Width;
    // At a width of 100 the first edge would fall on 0, so the edges keep their former values.
    if (W != 100)
    {
        m_StatusEdges[0] = W - 100;
        m_StatusEdges[1] = W;
    }
}

// Must agree with Layout, which starts the text 20 pixels to the right of this value: at width
// 1200 the margin begins at 397 and the text at 417.
int32_t qseMain::GetMarginLeft() const
{
    for (bool shown : m_ViewShown)
        if (shown)
            return m_Window.m_Width / 3 - 3;
    return 0;
}

qkVector<qseMarginMark> qseMain::GetMarginMarks() const
{
    qkVector<qseMarginMark> marks;
    if (m_CurrentFile.IsEmpty())
        return marks;
    const int32_t L = GetMarginLeft();
    const int32_t H = m_TextRect.m_Height;
    if (H - 30 <= 10)
        return marks;
    const uint32_t first = m_Text.GetFirstVisibleLine();
    const uint32_t count = m_Text.GetLineCount();
    // For a height of 400 this is 359 / 16 + 1 = 23, so rows 0 to 23 are looked at, fewer if the
    // text ends sooner.
    const int32_t last = (H - 41) / 16 + 1;
    const qscBreakPointsCtrl& breakPoints = m_Runtime.m_BreakPoints;
    // The stopped-line marker stands only beside the file the script stopped in.
    const bool stoppedHere = m_StoppedLine > 0 && SamePath(m_StopFile.c_str(), m_CurrentFile.c_str());
    for (int32_t k = 0; k <= last; ++k)
    {
        const uint32_t line = first + static_cast<uint32_t>(k);
        if (line >= count)
            break;
        // The range test precedes the cast, which would otherwise show a low line's break point
        // beside a line above 65535.
        if (line + 1 <= 0xFFFF && breakPoints.HasBreakPoint(m_CurrentFile.c_str(), static_cast<uint16_t>(line + 1)))
            marks.push_back({false, line, {L + 4, 4 + 16 * k, 12, 12}});
        // Tested apart from the break point, so a line with both gets two marks, the break point's
        // first.
        if (stoppedHere && line + 1 == m_StoppedLine && 7 + 16 * (k - 1) < H - 30)
            marks.push_back({true, line, {L + 5, 7 + 16 * k, 10, 5}});
    }
    return marks;
}

void qseMain::ScrollWatch()
{
    const uint32_t first = m_Text.GetFirstVisibleLine();
    if (first != m_LastFirstVisible || m_MarginRepaint)
    {
        m_LastFirstVisible = first;
        PaintStatusAndMargin();
        m_MarginRepaint = false;
    }
    // The scroll watch's message to the text control, which performs a pending compile request.
    TextControlMessage({qseMessageKind::Other, 0, qseMessageTarget::TextControl});
}
