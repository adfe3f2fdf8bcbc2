// qseMain: script projects and the deferred compile requests.
#include "qseMain.h"

#include "coTools.h"
#include "pfFile.h"
#include "qscRuntime.h"
#include "qseEditorHost.h"

#include <string>

namespace {

// Brings a path to one form, lower case with backslashes, so that MakeProjectLine can compare two
// paths character by character. Null gives an empty string.
qkString Lowered(const char* text)
{
    qkString result(text != nullptr ? text : "");
    for (uint32_t i = 0; i < result.GetLength(); ++i)
        if (result[i] == '/')
            result[i] = '\\';
    result.MakeLower();
    return result;
}

// True only for something that exists and is no folder; a path without file information counts as
// no file.
bool IsFile(const char* path)
{
    pfFileInfo info;
    return pfGetFileInfo(path, &info) && !info.m_IsFolder;
}

} // namespace

// Each line of the project file is one script path. An empty name or an unreadable file returns
// before BeginProject, so functions, views and output rows stay as they were.
void qseMain::CompileProject(const char* path)
{
    qkString name(path != nullptr ? path : "");
    for (uint32_t i = 0; i < name.GetLength(); ++i)
        if (name[i] == '/')
            name[i] = '\\';
    qkString text;
    if (name.IsEmpty() || !coReadTextFile(text, name))
        return;
    qscCompilator& compiler = m_Runtime.m_Compiler;
    std::string all = text.c_str();
    compiler.BeginProject();
    size_t start = 0;
    // The last line needs no line feed: with "a.s\nb.s" (7 characters) the second search finds
    // none, end becomes 7 and start 8, which ends the loop.
    while (start <= all.size())
    {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        // An empty line would name the current folder itself, which is no script.
        if (line.empty())
            continue;
        const qkString file = qscCompilator::NormalizeCompilePath(line.c_str());
        // An entry that is missing or is a folder is passed over without an output row, and the
        // lines after it still compile.
        if (!IsFile(file.c_str()))
            continue;
        AddOutputRow(false, file.c_str(), 1, "Compiled");
        compiler.Compile(file.c_str());
    }
    compiler.EndProject();
    m_Runtime.m_BreakPoints.ReapplyBreakPoints();
    RefreshViews(false);
    m_ChangedFiles.clear();
}

// Writes entry relative to currentFolder, in lower case. From "c:\game" the entry "C:/Game/ai/x.s"
// shares 7 characters, leaves "\ai", loses the leading backslash and becomes "ai\x.s"; a file in
// the folder itself becomes its bare name.
qkString qseMain::MakeProjectLine(const char* currentFolder, const char* entry)
{
    const qkString folder = Lowered(currentFolder);
    const qkString path = Lowered(entry);
    // The entry's folder and file name.
    int32_t last = -1;
    for (uint32_t i = 0; i < path.GetLength(); ++i)
        if (path[i] == '\\')
            last = static_cast<int32_t>(i);
    qkString entryFolder;
    qkString fileName = path;
    if (last >= 0)
    {
        entryFolder.AssignRange(path, 0, static_cast<uint32_t>(last));
        fileName.AssignRange(path, static_cast<uint32_t>(last) + 1, path.GetLength());
    }
    // Paths that differ in their first character, such as "c:" and "d:", have no relative form, so
    // the whole path is returned. The same goes for an entry without a folder.
    if (folder.IsEmpty() || entryFolder.IsEmpty() || folder[0] != entryFolder[0])
        return path;
    uint32_t i = 0;
    while (i < folder.GetLength() && i < entryFolder.GetLength() && folder[i] == entryFolder[i])
        ++i;
    // A common part that ends inside a folder name is no common folder: go back to its start.
    const bool folderEnds = i == folder.GetLength() || folder[i] == '\\';
    const bool entryEnds = i == entryFolder.GetLength() || entryFolder[i] == '\\';
    // With "c:\game\ai" and "c:\game\air" the first 10 characters agree, but the second goes on
    // with "r", so i returns to 8, just after "c:\game\".
    if (!folderEnds || !entryEnds)
        while (i > 0 && folder[i - 1] != '\\')
            --i;
    uint32_t ups = 0;
    for (uint32_t k = i; k < folder.GetLength(); ++k)
        ups += folder[k] == '\\' ? 1 : 0;
    if (ups == 0 && i < folder.GetLength())
        ups = 1;
    std::string line;
    for (uint32_t k = 0; k < ups; ++k)
        line += "..\\";
    line += entryFolder.c_str() + std::min(i, entryFolder.GetLength());
    if (!line.empty() && line[0] == '\\')
        line.erase(0, 1);
    // Added only when there is a folder part, since a lone backslash before the name would point
    // at the root of the drive.
    if (!line.empty() && line.back() != '\\')
        line += '\\';
    line += fileName.c_str();
    return qkString(line.c_str());
}

// The lines are relative to the current folder, not to the folder in which SaveProject puts the
// file.
qkString qseMain::BuildProject() const
{
    const qkString folder = CurrentFolder();
    qkString text;
    for (const qkString& entry : m_Runtime.m_BreakPoints.GetScriptFiles())
    {
        text.Append(MakeProjectLine(folder.c_str(), entry.c_str()));
        text.Append("\n");
    }
    return text;
}

// A cancelled dialog or an empty path writes nothing. Unlike SaveAs, this leaves m_CurrentFile
// alone, because the project is not the text being edited.
void qseMain::SaveProject()
{
    const qkString folder = CurrentFileFolder();
    qkString path;
    if (!m_Host->AskSavePath(folder.c_str(), path) || path.IsEmpty())
        return;
    const qkString text = BuildProject();
    pfReplaceFile(path.c_str(), text.c_str(), text.GetLength());
}

// Only notes the request; CompileRequested does the work later. While a script is stopped, OnBreak
// sees m_CompileRequested after handling the message and abandons the run.
void qseMain::RequestCompile(bool all)
{
    m_StoppedLine = 0;
    m_MarginRepaint = true;
    m_CompileRequested = true;
    if (all)
    {
        // A later request for one file does not clear this flag, so a pending recompile of all
        // files stays one.
        m_RecompileAllRequested = true;
        if (m_WaitMode)
            m_Runtime.m_Runner.RequestStop();
    }
    else
        m_Runtime.m_Runner.SetStopRequested(m_WaitMode);
}

void qseMain::CompileRequested()
{
    // Never from inside a script run (the break loop runs inside the interpreter), and only once the
    // runner has carried out its stop request.
    if (!m_CompileRequested || m_BreakDepth > 0 || m_Runtime.m_Runner.IsStopRequested())
        return;
    // Cleared before the work, so one request compiles once; with no file open the request is
    // simply dropped below.
    m_CompileRequested = false;
    qscBreakPointsCtrl& breakPoints = m_Runtime.m_BreakPoints;
    qscCompilator& compiler = m_Runtime.m_Compiler;
    if (m_RecompileAllRequested)
    {
        m_RecompileAllRequested = false;
        // Saved first because the compiler is given file names, not the text in the control.
        Save();
        ClearOutput();
        const qkVString files = breakPoints.GetScriptFiles();
        compiler.BeginProject();
        for (const qkString& file : files)
        {
            AddOutputRow(false, file.c_str(), 1, "Compiled");
            compiler.Compile(file.c_str());
        }
        compiler.EndProject();
        breakPoints.ReapplyBreakPoints();
        m_ChangedFiles.clear();
        RefreshViews(false);
        if (s_AfterRecompileAll != nullptr)
            s_AfterRecompileAll();
        return;
    }
    if (m_CurrentFile.IsEmpty())
        return;
    ClearOutput();
    Save();
    AddOutputRow(false, m_CurrentFile.c_str(), 1, "Compiled");
    compiler.Compile(m_CurrentFile.c_str());
    RefreshViews(false);
    breakPoints.ReapplyBreakPoints();
    // Only the file just compiled leaves the list; the others keep RunSelectedFunction warning
    // about uncompiled changes. The break matters, as the erase shifts the entries behind i.
    for (size_t i = 0; i < m_ChangedFiles.size(); ++i)
        if (SamePath(m_ChangedFiles[i].c_str(), m_CurrentFile.c_str()))
        {
            m_ChangedFiles.erase(m_ChangedFiles.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}
