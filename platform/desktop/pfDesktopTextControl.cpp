// pfDesktopTextControl: the text editor's model and its view on wx's styled text control.
#include "pfDesktopTextControl.h"

#include "pfDesktopApp.h"
#include "pfDesktopWxView.h"

#include <wx/stc/stc.h>

#include <algorithm>

namespace {

bool IsWordByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
}

size_t CountLines(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The view: the text's colours become the control's styles, one style for each colour met (style 0 is black).
class pfDesktopTextView final : public pfDesktopWxView
{
public:
    pfDesktopTextView(pfDesktopTextControl* model, wxStyledTextCtrl* control)
        : pfDesktopWxView(model, control), m_Control(control)
    {
        BindInput(control);
        control->SetLexer(wxSTC_LEX_NULL);
        control->StyleSetFont(wxSTC_STYLE_DEFAULT, wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
        control->StyleClearAll();
        control->SetMarginWidth(0, 0);
        control->SetMarginType(1, wxSTC_MARGIN_SYMBOL);
        control->SetMarginMask(1, ~wxSTC_MASK_FOLDERS);
        control->SetMarginWidth(2, 0);
        control->Bind(wxEVT_STC_MODIFIED, [this](wxStyledTextEvent& event) {
            event.Skip();
            if (m_Model == nullptr || m_Applying)
                return;
            const int type = event.GetModificationType();
            if ((type & wxSTC_MOD_INSERTTEXT) != 0)
                Model()->ViewInserted(static_cast<size_t>(event.GetPosition()), pfDesktopFromWx(event.GetText()));
            else if ((type & wxSTC_MOD_DELETETEXT) != 0)
                Model()->ViewDeleted(static_cast<size_t>(event.GetPosition()), static_cast<size_t>(event.GetLength()));
        });
        control->Bind(wxEVT_STC_UPDATEUI, [this](wxStyledTextEvent& event) {
            event.Skip();
            if (m_Model == nullptr || m_Applying)
                return;
            Model()->ViewSelection(static_cast<size_t>(m_Control->GetAnchor()),
                                   static_cast<size_t>(m_Control->GetCurrentPos()));
            Model()->ViewFirstVisibleLine(static_cast<size_t>(m_Control->GetFirstVisibleLine()));
        });
        m_Applying = true;
        ShowAll();
        ShowMarkers();
        m_Applying = false;
        ApplyCommon();
    }

    bool ShowOwnChange(uint32_t what, int32_t first, int32_t second) override
    {
        pfDesktopTextControl* model = Model();
        switch (what)
        {
        case pfDesktopChangeText:
        case pfDesktopTextControl::ChangeAll:
            ShowAll();
            ShowMarkers();
            break;
        case pfDesktopTextControl::ChangeColours:
            ShowColours(static_cast<size_t>(first), static_cast<size_t>(second));
            break;
        case pfDesktopTextControl::ChangeSelection:
            m_Control->SetSelection(static_cast<long>(model->GetSelectionStart()),
                                    static_cast<long>(model->GetSelectionEnd()));
            break;
        case pfDesktopTextControl::ChangeReplaced:
            m_Control->Replace(static_cast<long>(model->GetReplacedStart()),
                               static_cast<long>(model->GetReplacedStart() + model->GetReplacedLength()),
                               pfDesktopToWx(model->GetReplacedText()));
            ShowColours(model->GetReplacedStart(), model->GetReplacedText().size());
            m_Control->SetSelection(static_cast<long>(model->GetSelectionStart()),
                                    static_cast<long>(model->GetSelectionEnd()));
            break;
        case pfDesktopTextControl::ChangeFirstLine:
            m_Control->SetFirstVisibleLine(static_cast<int>(model->GetFirstVisibleLine()));
            break;
        case pfDesktopTextControl::ChangeMargin:
        case pfDesktopTextControl::ChangeMarkers:
            ShowMarkers();
            break;
        case pfDesktopTextControl::ChangeHideSelection:
            m_Control->HideSelection(model->IsSelectionHidden());
            break;
        default:
            return false;
        }
        return true;
    }

private:
    pfDesktopTextControl* Model() const { return static_cast<pfDesktopTextControl*>(m_Model); }

    int StyleOf(uint32_t colour)
    {
        if (colour == 0)
            return 0;
        for (size_t i = 0; i < m_StyleColours.size(); ++i)
            if (m_StyleColours[i] == colour)
                return static_cast<int>(i) + 1;
        // Scintilla's styles 32 to 39 are its own; the text's colours stay below them.
        if (m_StyleColours.size() >= 31)
            return 0;
        m_StyleColours.push_back(colour);
        const int style = static_cast<int>(m_StyleColours.size());
        m_Control->StyleSetForeground(style, PF_DESKTOP_WX_COLOUR(colour));
        return style;
    }

    void ShowAll()
    {
        const pfDesktopTextControl* model = Model();
        m_Control->SetText(pfDesktopToWx(model->GetText()));
        m_Control->EmptyUndoBuffer();
        ShowColours(0, model->GetLength());
        m_Control->SetSelection(static_cast<long>(model->GetSelectionStart()),
                                static_cast<long>(model->GetSelectionEnd()));
        m_Control->SetFirstVisibleLine(static_cast<int>(model->GetFirstVisibleLine()));
    }

    void ShowColours(size_t start, size_t length)
    {
        const pfDesktopTextControl* model = Model();
        const size_t end = std::min(start + length, model->GetLength());
        size_t run = start;
        while (run < end)
        {
            const uint32_t colour = model->GetColour(run);
            size_t next = run + 1;
            while (next < end && model->GetColour(next) == colour)
                ++next;
            m_Control->StartStyling(static_cast<int>(run));
            m_Control->SetStyling(static_cast<int>(next - run), StyleOf(colour));
            run = next;
        }
    }

    void ShowMarkers()
    {
        const pfDesktopTextControl* model = Model();
        m_Control->SetMarginWidth(1, model->GetMarginWidth());
        for (uint32_t number = 0; number < 32; ++number)
        {
            const auto& definition = model->GetMarkerDefinition(number);
            if (!definition.m_Defined)
                continue;
            int symbol = wxSTC_MARK_CIRCLE;
            if (definition.m_Shape == pfDesktopTextControl::MarkerShape::Rectangle)
                symbol = wxSTC_MARK_SMALLRECT;
            else if (definition.m_Shape == pfDesktopTextControl::MarkerShape::Arrow)
                symbol = wxSTC_MARK_SHORTARROW;
            m_Control->MarkerDefine(static_cast<int>(number), symbol, PF_DESKTOP_WX_COLOUR(definition.m_Outline),
                                    PF_DESKTOP_WX_COLOUR(definition.m_Fill));
        }
        m_Control->MarkerDeleteAll(-1);
        for (const auto& [line, mask] : model->GetMarkers())
            for (uint32_t number = 0; number < 32; ++number)
                if ((mask & (1u << number)) != 0)
                    m_Control->MarkerAdd(static_cast<int>(line), static_cast<int>(number));
    }

    wxStyledTextCtrl* m_Control;
    std::vector<uint32_t> m_StyleColours;
};

} // namespace

pfDesktopTextControl::pfDesktopTextControl(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    Realise();
}

pfDesktopView* pfDesktopTextControl::MakeView(pfDesktopView* parentView)
{
    auto* control = new wxStyledTextCtrl(parentView->GetWxWindow(), pfDesktopWxId(GetId()));
    return new pfDesktopTextView(this, control);
}

void pfDesktopTextControl::SetText(const std::string& text)
{
    m_Colours.assign(text.size(), 0);
    m_SelectionStart = m_SelectionEnd = 0;
    m_FirstVisibleLine = 0;
    m_Markers.clear();
    // The base tells the view only when the text differs; the colours and markers changed either way.
    const bool same = text == GetText();
    pfDesktopWindow::SetText(text);
    if (same)
        Changed(ChangeAll);
}

size_t pfDesktopTextControl::GetLineCount() const
{
    return CountLines(GetText()) + 1;
}

int64_t pfDesktopTextControl::LineIndex(size_t line) const
{
    const std::string& text = GetText();
    size_t offset = 0;
    for (size_t l = 0; l < line; ++l)
    {
        const size_t end = text.find('\n', offset);
        if (end == std::string::npos)
            return -1;
        offset = end + 1;
    }
    return static_cast<int64_t>(offset);
}

size_t pfDesktopTextControl::LineFromChar(size_t offset) const
{
    const std::string& text = GetText();
    offset = std::min(offset, text.size());
    return static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(offset), '\n'));
}

std::string pfDesktopTextControl::GetLine(size_t line) const
{
    const int64_t start = LineIndex(line);
    if (start < 0)
        return std::string();
    const std::string& text = GetText();
    const size_t end = text.find('\n', static_cast<size_t>(start));
    return text.substr(static_cast<size_t>(start),
                       end == std::string::npos ? std::string::npos : end + 1 - static_cast<size_t>(start));
}

void pfDesktopTextControl::SetSelection(size_t start, size_t end)
{
    m_SelectionStart = std::min(start, GetLength());
    m_SelectionEnd = std::min(end, GetLength());
    Changed(ChangeSelection);
}

std::string pfDesktopTextControl::GetSelectedText() const
{
    const size_t from = std::min(m_SelectionStart, m_SelectionEnd);
    const size_t to = std::max(m_SelectionStart, m_SelectionEnd);
    return GetText().substr(from, to - from);
}

// Replaces a range of the text with new text, moving the colours and the markers of later lines along.
static void Splice(std::string& whole, std::vector<uint32_t>& colours, std::map<size_t, uint32_t>& markers, size_t from,
                   size_t to, const std::string& text)
{
    const size_t line =
        static_cast<size_t>(std::count(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(from), '\n'));
    const size_t removedLines = static_cast<size_t>(
        std::count(whole.begin() + static_cast<ptrdiff_t>(from), whole.begin() + static_cast<ptrdiff_t>(to), '\n'));
    const size_t addedLines = CountLines(text);
    whole.replace(from, to - from, text);
    colours.erase(colours.begin() + static_cast<ptrdiff_t>(from), colours.begin() + static_cast<ptrdiff_t>(to));
    colours.insert(colours.begin() + static_cast<ptrdiff_t>(from), text.size(), 0);
    std::map<size_t, uint32_t> moved;
    for (const auto& [l, mask] : markers)
    {
        if (l <= line)
            moved[l] |= mask;
        else if (l <= line + removedLines)
            moved[line] |= mask;
        else
            moved[l - removedLines + addedLines] |= mask;
    }
    markers = std::move(moved);
}

void pfDesktopTextControl::Replace(const std::string& text, bool byPerson)
{
    const size_t from = std::min(m_SelectionStart, m_SelectionEnd);
    const size_t to = std::max(m_SelectionStart, m_SelectionEnd);
    m_ReplacedStart = from;
    m_ReplacedLength = to - from;
    m_ReplacedText = text;
    std::string whole = GetText();
    Splice(whole, m_Colours, m_Markers, from, to, text);
    StoreText(std::move(whole));
    m_SelectionStart = m_SelectionEnd = from + text.size();
    Changed(ChangeReplaced);
    if (!m_Markers.empty())
        Changed(ChangeMarkers);
    if (byPerson)
        Edited();
}

void pfDesktopTextControl::ReplaceSelection(const std::string& text)
{
    Replace(text, false);
}

void pfDesktopTextControl::Type(const std::string& text)
{
    Replace(text, true);
}

void pfDesktopTextControl::Copy()
{
    const std::string selected = GetSelectedText();
    if (!selected.empty())
        pfDesktopApp::SetClipboardText(selected);
}

void pfDesktopTextControl::Paste()
{
    Type(pfDesktopApp::GetClipboardText());
}

void pfDesktopTextControl::Edited()
{
    m_Modified = true;
    if (m_ChangeHandler)
        m_ChangeHandler(*this);
}

void pfDesktopTextControl::SetColour(size_t start, size_t length, uint32_t colour)
{
    if (start >= m_Colours.size())
        return;
    length = std::min(length, m_Colours.size() - start);
    std::fill(m_Colours.begin() + static_cast<ptrdiff_t>(start),
              m_Colours.begin() + static_cast<ptrdiff_t>(start + length), colour);
    Changed(ChangeColours, static_cast<int32_t>(start), static_cast<int32_t>(length));
}

uint32_t pfDesktopTextControl::GetColour(size_t offset) const
{
    return offset < m_Colours.size() ? m_Colours[offset] : 0;
}

void pfDesktopTextControl::HideSelection(bool hidden)
{
    m_SelectionHidden = hidden;
    Changed(ChangeHideSelection);
}

void pfDesktopTextControl::SetFirstVisibleLine(size_t line)
{
    m_FirstVisibleLine = std::min(line, GetLineCount() - 1);
    Changed(ChangeFirstLine);
}

size_t pfDesktopTextControl::GetVisibleLineCount() const
{
    return static_cast<size_t>(std::max<int32_t>(GetRect().m_Height / LinePitch, 1));
}

int64_t pfDesktopTextControl::FindBackward(const std::string& text, size_t from, bool wholeWord) const
{
    const std::string& whole = GetText();
    if (text.empty() || text.size() > whole.size())
        return -1;
    from = std::min(from, whole.size());
    if (from < text.size())
        return -1;
    for (size_t at = from - text.size() + 1; at-- > 0;)
    {
        if (whole.compare(at, text.size(), text) != 0)
            continue;
        if (wholeWord)
        {
            const bool before = at > 0 && IsWordByte(whole[at - 1]) && IsWordByte(text.front());
            const bool after =
                at + text.size() < whole.size() && IsWordByte(whole[at + text.size()]) && IsWordByte(text.back());
            if (before || after)
                continue;
        }
        return static_cast<int64_t>(at);
    }
    return -1;
}

void pfDesktopTextControl::SetMarginWidth(int32_t width)
{
    m_MarginWidth = std::max(width, 0);
    Changed(ChangeMargin);
}

bool pfDesktopTextControl::DefineMarker(uint32_t number, MarkerShape shape, uint32_t outline, uint32_t fill)
{
    if (number >= 32)
        return false;
    m_Definitions[number] = {true, shape, outline, fill};
    Changed(ChangeMargin);
    return true;
}

bool pfDesktopTextControl::AddMarker(size_t line, uint32_t number)
{
    if (number >= 32 || line >= GetLineCount())
        return false;
    m_Markers[line] |= 1u << number;
    Changed(ChangeMarkers);
    return true;
}

bool pfDesktopTextControl::DeleteMarker(size_t line, uint32_t number)
{
    auto found = m_Markers.find(line);
    if (number >= 32 || found == m_Markers.end() || (found->second & (1u << number)) == 0)
        return false;
    found->second &= ~(1u << number);
    if (found->second == 0)
        m_Markers.erase(found);
    Changed(ChangeMarkers);
    return true;
}

void pfDesktopTextControl::DeleteAllMarkers(uint32_t number)
{
    if (number >= 32)
        return;
    for (auto it = m_Markers.begin(); it != m_Markers.end();)
    {
        it->second &= ~(1u << number);
        it = it->second == 0 ? m_Markers.erase(it) : std::next(it);
    }
    Changed(ChangeMarkers);
}

bool pfDesktopTextControl::HasMarker(size_t line, uint32_t number) const
{
    const auto found = m_Markers.find(line);
    return number < 32 && found != m_Markers.end() && (found->second & (1u << number)) != 0;
}

const pfDesktopTextControl::MarkerDefinition& pfDesktopTextControl::GetMarkerDefinition(uint32_t number) const
{
    static const MarkerDefinition none;
    return number < 32 ? m_Definitions[number] : none;
}

void pfDesktopTextControl::ViewInserted(size_t offset, const std::string& text)
{
    std::string whole = GetText();
    offset = std::min(offset, whole.size());
    Splice(whole, m_Colours, m_Markers, offset, offset, text);
    StoreText(std::move(whole));
    Edited();
}

void pfDesktopTextControl::ViewDeleted(size_t offset, size_t length)
{
    std::string whole = GetText();
    offset = std::min(offset, whole.size());
    length = std::min(length, whole.size() - offset);
    Splice(whole, m_Colours, m_Markers, offset, offset + length, std::string());
    StoreText(std::move(whole));
    Edited();
}

void pfDesktopTextControl::ViewSelection(size_t start, size_t end)
{
    m_SelectionStart = std::min(start, GetLength());
    m_SelectionEnd = std::min(end, GetLength());
}

void pfDesktopTextControl::ViewFirstVisibleLine(size_t line)
{
    m_FirstVisibleLine = line;
}
