// qseMain: the layout, the eight lists and their refresh, the output rows, row clicks and the report files.
#include "qseMain.h"

#include "pfDebugOutput.h"
#include "pfFile.h"
#include "qscReport.h"
#include "qscRuntime.h"
#include "qseEditorHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The folder and the file name of a path with '\' separators.
void SplitPath(const qkString& path, qkString& folder, qkString& name)
{
    // Stays -1 while no separator is found, which tells a bare name from a path whose separator is
    // at index 0.
    int32_t last = -1;
    for (uint32_t i = 0; i < path.GetLength(); ++i)
        if (path[i] == '\\' || path[i] == '/')
            last = static_cast<int32_t>(i);
    if (last < 0)
    {
        folder = "";
        name = path;
        return;
    }
    // The separator goes to neither part: "c:\game\ai.s" gives "c:\game" and "ai.s".
    folder.AssignRange(path, 0, static_cast<uint32_t>(last));
    name.AssignRange(path, static_cast<uint32_t>(last) + 1, path.GetLength());
}

void Backslashes(qkString& text)
{
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        if (text[i] == '/')
            text[i] = '\\';
}

qkString Number(int64_t value)
{
    qkString text;
    text.Sprintf("%lld", static_cast<long long>(value));
    return text;
}

// An invalid type gives an empty string, not null, so callers can append the result without a
// test.
const char* TypeName(const qscTypeCtrl& types, int32_t type)
{
    return types.IsValidType(type) ? types.GetTypeName(type).c_str() : "";
}

} // namespace

// Stacks the shown views in the left third and gives the rest to the text, with the output below
// it. For 1200 by 800 with two views, w is 397 and h is 366; the text starts at x 417, 774 wide
// and 560 high, and the output at x 397, y 560, 173 high. Must run again whenever a view is shown
// or hidden.
void qseMain::Layout()
{
    const int32_t W = m_Window.m_Width;
    const int32_t H = m_Window.m_Height;
    int32_t n = 0;
    for (bool shown : m_ViewShown)
        n += shown ? 1 : 0;
    const int32_t outputY = static_cast<int32_t>(0.7f * static_cast<float>(H));
    const int32_t outputH = static_cast<int32_t>(0.3f * static_cast<float>(H)) - 67;
    // Besides choosing the arrangement, this keeps n from being zero in the division for h.
    if (n > 0)
    {
        const int32_t w = W / 3 - 3;
        const int32_t h = (H - 67) / n;
        int32_t y = 0;
        for (uint32_t view = 0; view < qseVIEW_COUNT; ++view)
        {
            qseListModel& list = m_Lists[view];
            list.SetVisible(m_ViewShown[view]);
            if (!m_ViewShown[view])
                continue;
            list.SetRect({0, y, w, h});
            // Moved on only for a shown view, so hidden ones leave no gap in the stack.
            y += h;
            switch (view)
            {
            case qseLIST_LOCALS:
            case qseLIST_GLOBALS:
            case qseLIST_BREAKPOINTS:
                list.SetColumnWidth(0, static_cast<int32_t>(0.42f * static_cast<float>(w)));
                list.SetColumnWidth(1, 2 * w);
                break;
            case qseLIST_FILES:
                list.SetColumnWidth(0, 2 * w);
                break;
            default:
                list.SetColumnWidth(0, w);
                break;
            }
        }
        m_Lists[qseLIST_OUTPUT].SetRect({w, outputY, W - w - 9, outputH});
        m_TextRect = {W / 3 + 17, 0, W - w - 29, outputY};
    }
    else
    {
        for (uint32_t view = 0; view < qseVIEW_COUNT; ++view)
            m_Lists[view].SetVisible(false);
        m_Lists[qseLIST_OUTPUT].SetRect({0, outputY, W - 9, outputH});
        m_TextRect = {20, 0, W - 29, outputY};
    }
    // The call handler follows the visibility of the historic view, and OnCall records calls only
    // while m_CallHandler is set.
    SetCallHandler(m_ViewShown[qseLIST_HISTORIC]);
    m_Lists[qseLIST_OUTPUT].SetColumnWidth(0, static_cast<int32_t>(1.5f * static_cast<float>(W)));
    // The margin's line pitch is 16 pixels; the text control shows as many lines as fit.
    m_Text.SetVisibleLineCount(static_cast<uint32_t>(std::max(1, m_TextRect.m_Height / 16)));
}

// Below 400 in either direction the size is raised to 400, stored in m_Window, and false is
// returned without a layout. Height is tested first and its branch also raises a small width, so
// both limits hold whichever branch is taken.
bool qseMain::OnSize(int32_t width, int32_t height)
{
    if (height < 400)
    {
        m_Window.m_Width = std::max(width, 400);
        m_Window.m_Height = 400;
        return false;
    }
    if (width < 400)
    {
        m_Window.m_Width = 400;
        m_Window.m_Height = height;
        return false;
    }
    m_Window.m_Width = width;
    m_Window.m_Height = height;
    Layout();
    // The height is cut to whole lines of 16 pixels, 805 becoming 800, and the layout is done
    // again since its rectangles came from the uncut height.
    if (height % 16 != 0)
    {
        m_Window.m_Height = height - height % 16;
        Layout();
    }
    PaintStatusAndMargin();
    return true;
}

// Gives "type name(arg,arg)" for a script function, and an empty string for an index out of range,
// a native function or one with an unresolved type. RunSelectedFunction takes this text apart
// again: it puts a space before the last two characters and expects three words ending in "()".
// The single space and the closing "()" are therefore part of the format, and functions with
// arguments cannot be run from the list.
qkString qseMain::GetSignature(int32_t function) const
{
    const qscFunctionCtrl& functions = m_Runtime.m_Functions;
    if (function < 0 || function >= functions.GetFunctionCount())
        return qkString();
    const qscFunctionInfo& info = functions.GetInfo(function);
    if (info.m_Native != nullptr || info.m_ReturnType < 0)
        return qkString();
    for (int32_t type : info.m_ArgTypes)
        if (type < 0)
            return qkString();
    const qscTypeCtrl& types = m_Runtime.m_Types;
    qkString text(TypeName(types, info.m_ReturnType));
    text.Append(" ");
    text.Append(info.m_Name);
    text.Append("(");
    for (size_t i = 0; i < info.m_ArgTypes.size(); ++i)
    {
        if (i > 0)
            text.Append(",");
        text.Append(TypeName(types, info.m_ArgTypes[i]));
    }
    text.Append(")");
    return text;
}

// At a stop only the variables are read anew; the function and file lists are left alone and so
// keep their rows and selection.
void qseMain::RefreshViews(bool stopped)
{
    if (!stopped)
    {
        // With the filter per file on, RebuildFileView builds this view a second time, because the
        // filter reads the selected row of the file list.
        RebuildFunctionView();
        RebuildFileView();
    }
    FillGlobals();
    FillLocals();
}

// values, names and types are parallel and must have equal lengths, since one index reads all
// three.
void qseMain::FillVariableRows(qseListModel& list, const qkVector<void*>& values, const qkVString& names,
                               const qkVector<int32_t>& types, bool sorted)
{
    const qscTypeCtrl& typeCtrl = m_Runtime.m_Types;
    // Indices are sorted instead of the names, so each name keeps its own value and type.
    qkVector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The sort is stable: variables of equal name, such as locals of nested scopes, stay in the
    // order they were given.
    if (sorted)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
    uint32_t row = 0;
    for (size_t k : order)
    {
        qkString label(TypeName(typeCtrl, types[k]));
        label.Append(" ");
        label.Append(names[k]);
        qkString value;
        // The value stays blank when the type is invalid, has no text form or the variable has no
        // storage; the row itself is still shown.
        if (typeCtrl.IsValidType(types[k]) && typeCtrl.GetTextForm(types[k]) != nullptr && values[k] != nullptr)
            typeCtrl.GetTextForm(types[k])(values[k], value);
        // Existing rows are written over and new ones added only when the list is too short.
        // Filling three variables into five rows leaves rows 3 and 4 to be emptied below.
        if (row >= list.GetRowCount())
            list.AddRow("");
        list.SetItemText(row, 0, label.c_str());
        list.SetItemText(row, 1, value.c_str());
        ++row;
    }
    // Rows left over from a longer list are emptied, never deleted.
    for (; row < list.GetRowCount(); ++row)
    {
        list.SetItemText(row, 0, "");
        list.SetItemText(row, 1, "");
    }
}

void qseMain::FillGlobals()
{
    const qscGlobalVariableCtrl& globals = m_Runtime.m_Globals;
    qkVector<void*> values;
    qkVString names;
    qkVector<int32_t> types;
    for (int32_t i = 0; i < globals.GetCount(); ++i)
    {
        values.push_back(globals.GetStorage(i));
        names.push_back(globals.GetName(i));
        types.push_back(globals.GetType(i));
    }
    FillVariableRows(m_Lists[qseLIST_GLOBALS], values, names, types, m_GlobalsSorted);
}

void qseMain::FillLocals()
{
    qkVector<void*> values;
    qkVString names;
    qkVector<int32_t> types;
    m_Runtime.m_Runner.ListLocals(values, names, types);
    FillVariableRows(m_Lists[qseLIST_LOCALS], values, names, types, m_LocalsSorted);
}

// Fills the list together with m_FunctionRows, which holds the function index for each row.
// HandleRowClicks finds the clicked function through it, so both must keep the same length and
// order.
void qseMain::RebuildFunctionView()
{
    qseListModel& view = m_Lists[qseLIST_FUNCTIONS];
    view.Clear();
    m_FunctionRows.clear();
    const qseListModel& files = m_Lists[qseLIST_FILES];
    // With nothing selected the first file serves as the filter.
    const int32_t selected = files.GetSelection() >= 0 ? files.GetSelection() : 0;
    std::string fileText = files.GetItemText(static_cast<uint32_t>(selected), 0).c_str();
    if (fileText.size() > 511)
        fileText.resize(511);
    const qscFunctionCtrl& functions = m_Runtime.m_Functions;
    qkVString rows;
    for (int32_t i = 0; i < functions.GetFunctionCount(); ++i)
    {
        if (!functions.IsScriptFunction(i))
            continue;
        if (m_FunctionsPerFile)
        {
            qkString file;
            int32_t line = 0;
            m_Runtime.m_BreakPoints.GetFunctionPlace(i, file, line);
            // Only the function's path is lowered; the row's text is compared as it stands, so it
            // has to be in lower case to match.
            file.MakeLower();
            if (!qkStrEqual(file.c_str(), fileText.c_str()))
                continue;
        }
        m_FunctionRows.push_back(i);
        // A function whose signature is empty still gets a row, which keeps the rows in step with
        // m_FunctionRows.
        rows.push_back(GetSignature(i));
    }
    if (m_FunctionsSorted)
    {
        // Passes over adjacent pairs until one swaps nothing: the order is byte-wise on the whole signature.
        bool swapped = true;
        while (swapped)
        {
            swapped = false;
            for (size_t i = 0; i + 1 < rows.size(); ++i)
                if (std::strcmp(rows[i].c_str(), rows[i + 1].c_str()) > 0)
                {
                    std::swap(rows[i], rows[i + 1]);
                    // Swapped along with the text; otherwise a click on a sorted row would open
                    // another function.
                    std::swap(m_FunctionRows[i], m_FunctionRows[i + 1]);
                    swapped = true;
                }
        }
    }
    for (const qkString& row : rows)
        view.AddRow(row.c_str());
}

void qseMain::RebuildFileView()
{
    qseListModel& view = m_Lists[qseLIST_FILES];
    // Taken before Clear and kept as a row number, not a name: if files were added or the order
    // changed, the same row may now hold another file.
    const int32_t selected = view.GetSelection();
    view.Clear();
    qkVString files = m_Runtime.m_BreakPoints.GetScriptFiles();
    if (m_ScriptsSorted)
        std::stable_sort(files.begin(), files.end(),
                         [](const qkString& a, const qkString& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    for (const qkString& file : files)
        view.AddRow(file.c_str());
    view.Select(selected);
    // Comes after Select because the function view filters by the selected file.
    if (m_FunctionsPerFile)
        RebuildFunctionView();
}

// Lists the latent functions with a valid index. When the same functions are there in the same
// order the list is not touched, so repeated calls do not disturb it.
void qseMain::UpdateProcessView()
{
    qkVector<int32_t> roots;
    for (int32_t function : m_Runtime.m_Runner.GetLatentFunctions())
        if (function >= 0)
            roots.push_back(function);
    if (roots == m_ProcessRows)
        return;
    qseListModel& view = m_Lists[qseLIST_PROCESSES];
    view.Clear();
    m_ProcessRows = roots;
    for (int32_t function : roots)
        view.AddRow(GetSignature(function).c_str());
}

void qseMain::AddBreakPointRow(const char* file, uint32_t line)
{
    qkString path(file);
    Backslashes(path);
    qkString folder;
    qkString name;
    SplitPath(path, folder, name);
    qkString text = name + " " + folder;
    qseListModel& view = m_Lists[qseLIST_BREAKPOINTS];
    const uint32_t row = view.AddRow(Number(line).c_str());
    view.SetItemText(row, 1, text.c_str());
}

// Compares the texts exactly, case included, so the file must be spelled as it was when the row
// was added. No match leaves the list unchanged.
void qseMain::RemoveBreakPointRow(const char* file, uint32_t line)
{
    qkString path(file);
    Backslashes(path);
    qkString folder;
    qkString name;
    SplitPath(path, folder, name);
    const qkString text = name + " " + folder;
    const qkString number = Number(line);
    qseListModel& view = m_Lists[qseLIST_BREAKPOINTS];
    for (uint32_t row = 0; row < view.GetRowCount(); ++row)
        if (qkStrEqual(view.GetItemText(row, 0).c_str(), number.c_str()) &&
            qkStrEqual(view.GetItemText(row, 1).c_str(), text.c_str()))
        {
            // At most one row goes, and the loop ends here because the rows behind it move up.
            view.DeleteRow(row);
            return;
        }
}

void qseMain::ClearBreakPointView()
{
    m_Lists[qseLIST_BREAKPOINTS].Clear();
}

// The paths and lines are looked up by output row, so they are emptied with the list. Forgetting
// the duplicate messages starts the count of repeated declarations afresh for the next compile.
void qseMain::ClearOutput()
{
    m_Lists[qseLIST_OUTPUT].Clear();
    m_OutputPaths.clear();
    m_OutputLines.clear();
    m_DuplicateMessages.clear();
}

// 9:05:07 becomes " __09h:05mn:07s__ ". The spaces at both ends separate it from the text that
// AddOutputRow and AddHistoricLine join to it.
qkString qseMain::TimeStamp() const
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    m_Host->GetLocalTime(hour, minute, second);
    qkString text;
    text.Sprintf(" __%02dh:%02dmn:%02ds__ ", hour, minute, second);
    return text;
}

// Static, so it reaches the editor through s_Editor; without an editor the message is dropped.
void qseMain::ErrorHandler(const char* file, int32_t line, const char* message)
{
    if (s_Editor != nullptr)
        s_Editor->AddOutputRow(true, file, line, message);
}

void qseMain::WarningHandler(const char* file, int32_t line, const char* message)
{
    if (s_Editor != nullptr)
        s_Editor->AddOutputRow(false, file, line, message);
}

// Reports one message to the debug output, to stdout and to the output list. The row reads "name
// Line:12 Error: message Dir: folder", and the path and line are stored beside it for
// HandleRowClicks.
void qseMain::AddOutputRow(bool error, const char* path, int32_t line, const char* message)
{
    if (path == nullptr)
        path = "";
    if (message == nullptr)
        message = "";
    qkString report;
    // What goes to the outputs a person reads names the file as the disk does; the row keeps the editor's form.
    report.Sprintf("%s(%d):%s\n", qscShownPath(path).c_str(), static_cast<int>(line), message);
    // Sent before duplicates are held back below, so the debug output and stdout receive those
    // messages too.
    pfDebugOutput(report.c_str());
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);

    qkString absolute = qscCompilator::NormalizeCompilePath(path);
    qkString folder;
    qkString name;
    SplitPath(absolute, folder, name);
    qkString text = name + " " + "Line:" + Number(line);
    if (error)
        text = text + " Error: " + message;
    else
    {
        const size_t length = std::strlen(message);
        // Ensures that the pointer to the last 13 characters does not start before the message.
        if (length >= 13)
        {
            // A function declared again: shown only when the same message comes a second time within one
            // compile command, since recompiling everything declares every function again.
            const std::string key = std::string(message, std::min<size_t>(9, length)) + (message + length - 13);
            // The key joins the first 9 and the last 13 characters and so skips the function's
            // name: "Fonction Foo deja declaree" gives "Fonction " and "deja declaree". Any
            // rewording of this message must be matched here.
            if (key == "Fonction deja declaree")
            {
                bool seen = false;
                for (const qkString& known : m_DuplicateMessages)
                    seen = seen || qkStrEqual(known.c_str(), message);
                if (!seen)
                {
                    // The first occurrence is only remembered. Returning before the row is added
                    // also skips its path and line, so the lists stay aligned.
                    m_DuplicateMessages.emplace_back(message);
                    return;
                }
            }
        }
        // This exact text is what the compile commands pass to announce a file, so it gets the
        // time in place of the word Warning.
        if (qkStrEqual(message, "Compiled"))
            text = text + TimeStamp() + message;
        else
            text = text + " Warning: " + message;
    }
    text = text + " Dir: " + folder;
    Backslashes(text);
    m_Lists[qseLIST_OUTPUT].AddRow(text.c_str());
    qkString stored(path);
    Backslashes(stored);
    // One path and one line for each row added, which makes the row number a valid index into both
    // vectors.
    m_OutputPaths.push_back(stored);
    m_OutputLines.push_back(line);
}

// The line is kept in m_Historic as well as in the list, and BuildHistoric writes the report from
// m_Historic alone.
void qseMain::AddHistoricLine(int32_t function, bool latent)
{
    qkString text = TimeStamp() + GetSignature(function) + " called";
    if (latent)
        text.Append(" as latent function");
    m_Historic.push_back(text);
    m_Lists[qseLIST_HISTORIC].AddRow(text.c_str());
}

// A file that is already open is not loaded again, so a click on one of its rows keeps the text
// and its unsaved changes.
void qseMain::OpenFromRow(const qkString& path)
{
    if (!path.IsEmpty() && !SamePath(path.c_str(), m_CurrentFile.c_str()))
        OpenOther(path.c_str());
}

// Serves the four clickable lists one after the other. Each flag is cleared before its row is
// handled, so one click acts once even when no valid row is selected.
void qseMain::HandleRowClicks()
{
    qseListModel& output = m_Lists[qseLIST_OUTPUT];
    if (output.m_Clicked)
    {
        output.m_Clicked = false;
        const int32_t r = output.GetSelection();
        // The selection is checked against the stored paths, not the row count, because it is used
        // as an index into them.
        if (r >= 0 && static_cast<size_t>(r) < m_OutputPaths.size())
        {
            OpenFromRow(m_OutputPaths[static_cast<size_t>(r)]);
            if (static_cast<size_t>(r) < m_OutputLines.size())
            {
                const int32_t line = m_OutputLines[static_cast<size_t>(r)] - 1;
                GoToLine(static_cast<uint32_t>(std::max(line, 0)));
            }
        }
    }
    qseListModel& breakPoints = m_Lists[qseLIST_BREAKPOINTS];
    if (breakPoints.m_Clicked)
    {
        breakPoints.m_Clicked = false;
        const int32_t r = breakPoints.GetSelection();
        if (r >= 0)
        {
            std::string column0 = breakPoints.GetItemText(static_cast<uint32_t>(r), 0).c_str();
            std::string column1 = breakPoints.GetItemText(static_cast<uint32_t>(r), 1).c_str();
            column0.resize(std::min<size_t>(column0.size(), 31));
            column1.resize(std::min<size_t>(column1.size(), 511));
            const size_t space = column1.find(' ');
            if (!column0.empty() && space != std::string::npos)
            {
                // The row shows "name folder": the path is built again from its two words.
                const std::string name = column1.substr(0, space);
                std::string folder = column1.substr(space + 1);
                folder = folder.substr(0, folder.find(' '));
                OpenFromRow(qkString((folder + "\\" + name).c_str()));
                const long line = std::strtol(column0.c_str(), nullptr, 10);
                // strtol gives 0 for text that is no number, in which case the caret stays where
                // it is.
                if (line > 0)
                    GoToLine(static_cast<uint32_t>(line));
            }
        }
    }
    qseListModel& functions = m_Lists[qseLIST_FUNCTIONS];
    if (functions.m_Clicked)
    {
        functions.m_Clicked = false;
        const int32_t r = functions.GetSelection();
        if (r >= 0 && static_cast<size_t>(r) < m_FunctionRows.size())
        {
            const int32_t function = m_FunctionRows[static_cast<size_t>(r)];
            qkString file;
            int32_t line = 0;
            m_Runtime.m_BreakPoints.GetFunctionPlace(function, file, line);
            // A function without a known file opens nothing, and without a known line the caret
            // does not move.
            if (!file.IsEmpty())
                OpenFromRow(file);
            if (line > 0)
            {
                GoToLine(static_cast<uint32_t>(line));
                const qkString& name = m_Runtime.m_Functions.GetName(function);
                // GoToLine sets the caret first, then the search runs back to the name. The
                // parenthesis keeps "Run" from matching "RunAll"; the bare name is the second try,
                // for a declaration written "Run (".
                if (!FindBackward((name + "(").c_str()))
                    FindBackward(name.c_str());
            }
        }
    }
    qseListModel& files = m_Lists[qseLIST_FILES];
    if (files.m_Clicked)
    {
        files.m_Clicked = false;
        const int32_t r = files.GetSelection();
        if (r >= 0)
        {
            std::string text = files.GetItemText(static_cast<uint32_t>(r), 0).c_str();
            text.resize(std::min<size_t>(text.size(), 511));
            if (!text.empty())
            {
                OpenFromRow(qkString(text.c_str()));
                // The selected file is the function view's filter, so the view is rebuilt even
                // when that file was already open.
                if (m_FunctionsPerFile)
                    RebuildFunctionView();
            }
        }
    }
}

// Lists types, native functions, script files, globals and script functions, in the order of their
// indices within each section. The text is only built here; WriteCompileInfo puts it on disk.
qkString qseMain::BuildCompileInfo() const
{
    const qscTypeCtrl& types = m_Runtime.m_Types;
    const qscFunctionCtrl& functions = m_Runtime.m_Functions;
    const qscGlobalVariableCtrl& globals = m_Runtime.m_Globals;
    auto heading = [](qkString& text, const char* title, bool first) {
        // The blank lines separate a section from the one before, so the first heading has none.
        // Titles bring their own line feed.
        if (!first)
            text.Append("\n\n\n");
        text.Append("*************************\n");
        text.Append(title);
        text.Append("*************************\n\n");
    };
    auto functionLine = [&](qkString& text, int32_t i) {
        // Not taken from GetSignature, which gives nothing for native functions or unresolved
        // types; here such a function is still listed, with an empty type name.
        const qscFunctionInfo& info = functions.GetInfo(i);
        text.Append(TypeName(types, info.m_ReturnType));
        text.Append(" ");
        text.Append(info.m_Name);
        text.Append("(");
        for (size_t k = 0; k < info.m_ArgTypes.size(); ++k)
        {
            if (k > 0)
                text.Append(",");
            text.Append(TypeName(types, info.m_ArgTypes[k]));
        }
        text.Append(")\n");
    };
    qkString text;
    heading(text, "** Types :\n", true);
    for (int32_t i = 0; i < types.GetTypeCount(); ++i)
    {
        text.Append(types.GetTypeName(i));
        text.Append("\n");
    }
    heading(text, "** Wrap Functions :\n", false);
    for (int32_t i = 0; i < functions.GetFunctionCount(); ++i)
        if (functions.GetInfo(i).m_Native != nullptr)
            functionLine(text, i);
    heading(text, "** Scipt files :\n", false);
    for (const qkString& file : m_Runtime.m_BreakPoints.GetScriptFiles())
    {
        text.Append(file);
        text.Append("\n");
    }
    heading(text, "** Globals :\n", false);
    for (int32_t i = 0; i < globals.GetCount(); ++i)
    {
        text.Append(TypeName(types, globals.GetType(i)));
        text.Append(" ");
        text.Append(globals.GetName(i));
        text.Append("\n");
    }
    heading(text, "** Script Functions :\n", false);
    // The opposite test to the one for wrap functions, so each function appears in exactly one of
    // the two sections.
    for (int32_t i = 0; i < functions.GetFunctionCount(); ++i)
        if (functions.GetInfo(i).m_Native == nullptr)
            functionLine(text, i);
    return text;
}

// One line for each recorded call, oldest first. With no calls recorded the report is just its
// heading.
qkString qseMain::BuildHistoric() const
{
    qkString text("***************************************************\n");
    text.Append("**       Functions called during log mode        **\n");
    text.Append("***************************************************");
    text.Append("\n\n\n\n");
    for (const qkString& line : m_Historic)
    {
        text.Append(line);
        text.Append("\n");
    }
    return text;
}

bool qseMain::WriteCompileInfo()
{
    // Written whole or not at all: a temporary file in the same folder is moved over the old report.
    const qkString text = BuildCompileInfo();
    // The name has no folder, so the report lands in the current folder. True is returned only
    // when the old file has been replaced.
    return pfReplaceFile("InfoScriptCompile.txt", text.c_str(), text.GetLength()) == pfREPLACE_DONE;
}

bool qseMain::WriteHistoric()
{
    const qkString text = BuildHistoric();
    return pfReplaceFile("ScriptExecHistoric.txt", text.c_str(), text.GetLength()) == pfREPLACE_DONE;
}
