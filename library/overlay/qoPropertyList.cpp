// qoPropertyList: the property list control's editing, bounds, file rows and notifications over the desktop grid.
#include "qoPropertyList.h"

#include "pfDesktopFileDialog.h"
#include "pfDesktopPropertyGrid.h"
#include "qkCLocale.h"
#include "qoPropertyListItem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace {

bool g_Registered = false;

// At most 255 characters of a text, as the control's buffers hold them.
std::string Cut(const char* text)
{
    if (text == nullptr)
        return std::string();
    return std::string(text, strnlen(text, qoPROPERTY_VALUE_SIZE - 1));
}

void CopyInto(char* buffer, const std::string& text)
{
    const size_t length = std::min<size_t>(text.size(), qoPROPERTY_VALUE_SIZE - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// An absolute path with '/' separators, without a drive letter, empty or "." components, ".." resolved, and
// no separator at the end: the form in which two names of one file compare equal.
std::string Normalised(const std::string& path)
{
    std::string text = path;
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
        text = text.substr(2);
    if (text.empty() || text[0] != '/')
    {
        char folder[4096];
        const std::string current = getcwd(folder, sizeof(folder)) != nullptr ? folder : "";
        text = current + "/" + text;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? std::string("/") : result;
}

// The filters of a file row: pairs of zero-ended texts, ended by an empty one.
std::vector<pfDesktopFileRequest::Filter> Filters(const char* list)
{
    std::vector<pfDesktopFileRequest::Filter> filters;
    for (const char* at = list; at != nullptr && *at != '\0';)
    {
        const char* pattern = at + std::strlen(at) + 1;
        if (*pattern == '\0')
            break;
        filters.push_back({at, pattern});
        at = pattern + std::strlen(pattern) + 1;
    }
    return filters;
}

} // namespace

bool qoRegisterPropertyList()
{
    g_Registered = true;
    return true;
}

bool qoIsPropertyListRegistered()
{
    return g_Registered;
}

void qoUnregisterPropertyList()
{
    g_Registered = false;
}

qoPropertyList* qoPropertyList::Create(pfDesktopWindow* parent, int32_t id, int32_t x, int32_t y, int32_t width,
                                       int32_t height)
{
    if (!g_Registered)
        return nullptr;
    auto* grid = new pfDesktopPropertyGrid(parent, id);
    auto* list = new qoPropertyList(grid);
    // The instance data goes with the window, whoever deletes it.
    grid->SetDestroyHandler([list]() { delete list; });
    grid->SetEventHandler(
        [list](pfDesktopPropertyGrid&, pfDesktopPropertyGrid::Event what, int32_t row, int32_t value) {
            using Event = pfDesktopPropertyGrid::Event;
            switch (what)
            {
            case Event::Click:
                if (row > 0)
                    list->Notify(NotifyClick, row);
                if (value == 1 && !list->m_Editing)
                    list->StartEdit();
                break;
            case Event::FileButton:
            case Event::Return:
                if (!list->m_Editing)
                    list->StartEdit();
                break;
            case Event::RightClick:
                list->Notify(NotifyRightClick, row);
                break;
            case Event::EditorReturn:
            case Event::EditorChoice:
                list->EndEditAndFocus(true);
                break;
            case Event::EditorEscape:
                list->EndEditAndFocus(false);
                break;
            case Event::EditorFocusLost:
                if (list->m_Editing)
                    list->EndEdit(true);
                break;
            case Event::NameResized:
                list->m_NameWidth = value;
                list->Layout();
                break;
            }
        });
    grid->Move(x, y, width, height);
    list->m_Width = std::max(width, 0);
    list->m_Height = std::max(height, 0);
    list->m_NameWidth = static_cast<int32_t>(list->m_Width * 0.3f);
    list->m_ValueWidth = list->m_Width - list->m_NameWidth;
    grid->SetColumnWidths(list->m_NameWidth, list->m_ValueWidth);
    return list;
}

qoPropertyList::qoPropertyList(pfDesktopPropertyGrid* list) : m_List(list) {}

qoPropertyList::~qoPropertyList() = default;

void qoPropertyList::Destroy()
{
    delete m_List; // frees this object too
}

bool qoPropertyList::InsertItem(qoPropertyListItem* item)
{
    if (item == nullptr)
        return false;
    pfDesktopPropertyGrid::Row row;
    row.m_Name = Cut(item->m_Name);
    row.m_Value = Cut(item->m_Value);
    row.m_ReadOnly = (item->m_Flags & qoPROPERTY_READ_ONLY) != 0;
    row.m_OwnTextColours = (item->m_Flags & qoPROPERTY_TEXT_COLOURS) != 0;
    row.m_OwnBackColours = (item->m_Flags & qoPROPERTY_BACK_COLOURS) != 0;
    for (int c = 0; c < 2; ++c)
    {
        row.m_TextColours[c] = item->m_TextColours[c];
        row.m_BackColours[c] = item->m_BackColours[c];
    }
    const qkCLocaleScope numbers;
    char hint[96] = {};
    switch (item->m_EditorType)
    {
    case qoPROPERTY_EDIT_INT:
        row.m_Kind = pfDesktopPropertyGrid::Kind::Integer;
        if (const auto* bounds = static_cast<const qoPropertyListIntBounds*>(item->m_EditorData))
            std::snprintf(hint, sizeof(hint), "Min:%d Max:%d", bounds->m_Min, bounds->m_Max);
        break;
    case qoPROPERTY_EDIT_REAL:
        row.m_Kind = pfDesktopPropertyGrid::Kind::Real;
        if (const auto* bounds = static_cast<const qoPropertyListRealBounds*>(item->m_EditorData))
            std::snprintf(hint, sizeof(hint), "Min:%.2f Max:%.2f", static_cast<double>(bounds->m_Min),
                          static_cast<double>(bounds->m_Max));
        break;
    case qoPROPERTY_EDIT_CHOICE:
        row.m_Kind = pfDesktopPropertyGrid::Kind::Choice;
        if (const auto* choices = static_cast<const qoPropertyListChoices*>(item->m_EditorData))
            for (int32_t i = 0; i < choices->m_Count && choices->m_Choices != nullptr; ++i)
                row.m_Choices.push_back(Cut(choices->m_Choices[i]));
        break;
    case qoPROPERTY_EDIT_FILE:
        row.m_Kind = pfDesktopPropertyGrid::Kind::File;
        break;
    default:
        row.m_Kind = pfDesktopPropertyGrid::Kind::Text;
        break;
    }
    row.m_Hint = hint;
    m_List->AddRow(row);
    m_Items.push_back(item);
    Layout();
    return true;
}

void qoPropertyList::DeleteAllItems()
{
    m_Editing = false;
    m_EditedIndex = -1;
    m_List->DeleteAllRows();
    m_Items.clear();
    Layout();
}

void qoPropertyList::UpdateValues()
{
    if (m_Editing)
        return;
    for (size_t i = 0; i < m_Items.size(); ++i)
        m_List->SetRowValue(i, Cut(m_Items[i]->m_Value));
}

void qoPropertyList::Move(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_Editing)
        EndEdit(m_List->GetEditor() != pfDesktopPropertyGrid::Editor::None);
    m_List->Move(x, y, width, height);
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    Layout();
}

void qoPropertyList::Layout()
{
    // The Name column keeps its width; the Value column takes the rest, less the scroll bar when rows
    // overflow the page.
    if (m_NameWidth < m_Width - 53)
    {
        m_ValueWidth = m_Width - m_NameWidth - 4;
        if (static_cast<int32_t>(m_Items.size()) > m_List->GetCountPerPage())
            m_ValueWidth -= pfDesktopPropertyGrid::ScrollBarWidth;
    }
    m_List->SetColumnWidths(m_NameWidth, m_ValueWidth);
}

void qoPropertyList::StartEdit()
{
    const int32_t row = m_List->GetSelection();
    if (row < 0 || row >= static_cast<int32_t>(m_Items.size()))
        return;
    qoPropertyListItem* item = m_Items[static_cast<size_t>(row)];
    if ((item->m_Flags & qoPROPERTY_READ_ONLY) != 0)
        return;
    const std::string current = Cut(item->m_Value);
    m_Editing = true;
    m_EditedIndex = row;
    const qkCLocaleScope numbers;
    char low[64] = {};
    char high[64] = {};
    switch (item->m_EditorType)
    {
    case qoPROPERTY_EDIT_INT:
        if (const auto* bounds = static_cast<const qoPropertyListIntBounds*>(item->m_EditorData))
        {
            std::snprintf(low, sizeof(low), "Min:%d", bounds->m_Min);
            std::snprintf(high, sizeof(high), "Max:%d", bounds->m_Max);
        }
        m_List->OpenTextEditor(static_cast<size_t>(row), current, low, high);
        break;
    case qoPROPERTY_EDIT_REAL:
        if (const auto* bounds = static_cast<const qoPropertyListRealBounds*>(item->m_EditorData))
        {
            std::snprintf(low, sizeof(low), "Min:%.2f", static_cast<double>(bounds->m_Min));
            std::snprintf(high, sizeof(high), "Max:%.2f", static_cast<double>(bounds->m_Max));
        }
        m_List->OpenTextEditor(static_cast<size_t>(row), current, low, high);
        break;
    case qoPROPERTY_EDIT_CHOICE: {
        std::vector<std::string> choices;
        int32_t selected = -1;
        if (const auto* data = static_cast<const qoPropertyListChoices*>(item->m_EditorData))
            for (int32_t i = 0; i < data->m_Count && data->m_Choices != nullptr; ++i)
            {
                choices.push_back(Cut(data->m_Choices[i]));
                if (selected < 0 && choices.back() == current)
                    selected = i;
            }
        m_List->OpenChoiceEditor(static_cast<size_t>(row), choices, selected);
        break;
    }
    case qoPROPERTY_EDIT_FILE: {
        const auto* data = static_cast<const qoPropertyListFileData*>(item->m_EditorData);
        pfDesktopFileRequest request;
        request.m_Title = "Select File";
        if (data != nullptr)
        {
            request.m_Filters = Filters(data->m_Filters);
            request.m_Folder = data->m_BaseFolder != nullptr ? data->m_BaseFolder : "";
        }
        request.m_FilterIndex = 0;
        request.m_MustExist = true;
        request.m_Owner = m_List;
        std::vector<std::string> paths;
        if (pfDesktopFileDialog::Show(request, paths) && !paths.empty())
        {
            const std::string value = FileValue(paths.front(), data != nullptr ? data->m_BaseFolder : nullptr,
                                                data != nullptr && data->m_StripExtension);
            CopyInto(m_EditBuffer, value);
            EndEdit(true);
        }
        else
            EndEdit(false);
        break;
    }
    default:
        m_List->OpenTextEditor(static_cast<size_t>(row), current);
        break;
    }
}

void qoPropertyList::EndEdit(bool commit)
{
    m_Editing = false;
    const int32_t row = m_EditedIndex;
    m_EditedIndex = -1;
    if (row < 0 || row >= static_cast<int32_t>(m_Items.size()))
    {
        m_List->CloseEditor();
        return;
    }
    qoPropertyListItem* item = m_Items[static_cast<size_t>(row)];
    // A file row's buffer already holds the chosen value.
    if (item->m_EditorType != qoPROPERTY_EDIT_FILE)
        CopyInto(m_EditBuffer,
                 m_List->GetEditor() != pfDesktopPropertyGrid::Editor::None ? m_List->GetEditorText() : std::string());
    m_List->CloseEditor();
    const qkCLocaleScope numbers;
    if (item->m_EditorType == qoPROPERTY_EDIT_INT)
    {
        int32_t value = std::atoi(m_EditBuffer);
        if (const auto* bounds = static_cast<const qoPropertyListIntBounds*>(item->m_EditorData))
            value = std::max(bounds->m_Min, std::min(value, bounds->m_Max));
        std::snprintf(m_EditBuffer, sizeof(m_EditBuffer), "%d", value);
    }
    else if (item->m_EditorType == qoPROPERTY_EDIT_REAL)
    {
        float value = static_cast<float>(std::atof(m_EditBuffer));
        if (const auto* bounds = static_cast<const qoPropertyListRealBounds*>(item->m_EditorData))
            value = std::max(bounds->m_Min, std::min(value, bounds->m_Max));
        std::snprintf(m_EditBuffer, sizeof(m_EditBuffer), "%.2f", static_cast<double>(value));
    }
    if (commit && item->m_Value != nullptr && std::strcmp(m_EditBuffer, Cut(item->m_Value).c_str()) != 0)
    {
        CopyInto(item->m_Value, m_EditBuffer);
        m_List->SetRowValue(static_cast<size_t>(row), m_EditBuffer);
        Notify(NotifyValueChanged, row);
    }
}

void qoPropertyList::EndEditAndFocus(bool commit)
{
    const int32_t row = m_EditedIndex;
    EndEdit(commit);
    m_List->SetFocus();
    if (row >= 0)
        m_List->Select(row);
}

void qoPropertyList::Notify(uint32_t code, int32_t row)
{
    if (m_NotifyHandler)
        m_NotifyHandler(*this, code, row);
}

std::string qoPropertyList::FileValue(const std::string& chosen, const char* baseFolder, bool stripExtension)
{
    std::string value = chosen;
    if (baseFolder != nullptr && *baseFolder != '\0')
    {
        const std::string path = Normalised(chosen);
        const std::string base = Normalised(baseFolder);
        if (base == "/")
            value = path.substr(1);
        else if (path.size() > base.size() + 1 && path[base.size()] == '/' &&
                 strncasecmp(path.c_str(), base.c_str(), base.size()) == 0)
            value = path.substr(base.size() + 1);
    }
    if (stripExtension)
    {
        const size_t name = value.find_last_of("/\\");
        const size_t point = value.rfind('.');
        if (point != std::string::npos && (name == std::string::npos || point > name))
            value.erase(point);
    }
    return value;
}
