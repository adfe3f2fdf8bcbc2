// genModuleScript: the editor's script projects: the projects of the script folder, the current project's files
// and the compile list a situation keeps.
#include "genModuleScript.h"

#include "pfDesktopFileDialog.h"
#include "pfFile.h"
#include "qkCString.h"
#include "qkReportError.h"
#include "qseMain.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The script folder, from the program's folder.
const char* const s_ProjectFolder = "../DATA/General/Script";

// Cuts the last four characters without looking at them, so a caller passes names whose extension
// is a dot and three letters. The threshold decides about a bare extension: with 3, ".spj" becomes
// an empty name; with 4, ".scp" stays whole.
qkString NameWithoutExtension(const std::string& name, size_t longerThan)
{
    return qkString(name.size() > longerThan ? name.substr(0, name.size() - 4).c_str() : name.c_str());
}

// The name with the extension added unless its fourth character from the end is already '.' (and, for a
// source, only when it is longer than four characters).
std::string WithExtension(std::string name, const char* extension, size_t longerThan)
{
    // The size test comes first so that size() - 4 cannot wrap below zero. With ".spj" and 0, "ab"
    // becomes "ab.spj", "town.txt" stays as it is because only the dot is looked at, and an empty
    // name stays empty.
    if (name.size() > longerThan && (name.size() < 4 || name[name.size() - 4] != '.'))
        name += extension;
    return name;
}

// The one path a file dialog of the script folder chose; false when it was cancelled.
bool AskPath(bool save, const char* title, const char* description, const char* pattern, std::string& path)
{
    pfDesktopFileRequest request;
    request.m_Title = title;
    request.m_Filters.push_back({description, pattern});
    request.m_Folder = s_ProjectFolder;
    request.m_Save = save;
    // Only a save asks before overwriting. On a false return the caller's path is left untouched.
    request.m_OverwritePrompt = save;
    std::vector<std::string> paths;
    if (!pfDesktopFileDialog::Show(request, paths) || paths.empty() || paths.front().empty())
        return false;
    path = paths.front();
    return true;
}

} // namespace

void genModuleScript::Reset()
{
    // The projects come first: ListProjectFiles finds its file through the project names listed
    // here.
    ListProjects();
    ListProjectFiles();
}

void genModuleScript::CreateProject()
{
    std::string path;
    if (!AskPath(true, "New script project", "Script projects", "*.spj", path))
        return;
    path = WithExtension(path, ".spj", 0);
    // The projects are listed from the script folder alone: a file elsewhere would never be seen again.
    std::error_code error;
    // Both sides are made canonical so that "..", links and relative parts compare equal, and the
    // weak form accepts a file that does not exist yet. The parent must equal the folder, so a
    // subfolder is refused too, as ListProjects does not descend.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(s_ProjectFolder, error);
    if (std::filesystem::weakly_canonical(path, error).parent_path() != folder)
    {
        qkREPORT(qkERR_WARNING, "genModuleScript: %s is not in the script folder", path.c_str());
        return;
    }
    // A new project is empty.
    if (pfReplaceFile(path.c_str(), "", 0) != pfREPLACE_DONE)
        qkREPORT(qkERR_FILE_WRITE, "genModuleScript: cannot write the project %s", path.c_str());
    ListProjects();
}

std::string genModuleScript::GetCurrentProjectPath() const
{
    // The empty string stands for "no current project", and the callers test for it. An index left
    // beyond the end of the names counts as none.
    if (m_CurrentProject < 0 || size_t(m_CurrentProject) >= m_ProjectNames.size())
        return std::string();
    // The names are kept without their extension, so it is put back: "town" gives
    // "../DATA/General/Script/town.spj".
    return std::string(s_ProjectFolder) + "/" + m_ProjectNames[size_t(m_CurrentProject)].c_str() + ".spj";
}

bool genModuleScript::WriteProjectFile() const
{
    // The whole file is rewritten from the lines in memory, each ended by a newline; no lines give
    // an empty file. The path is not checked here, so callers must first make sure that a project
    // is current.
    std::string text;
    for (const qkString& line : m_ProjectFilePaths)
        text.append(line.c_str()).append("\n");
    const std::string path = GetCurrentProjectPath();
    if (pfReplaceFile(path.c_str(), text.data(), uint32_t(text.size())) == pfREPLACE_DONE)
        return true;
    qkREPORT(qkERR_FILE_WRITE, "genModuleScript: cannot write the project %s", path.c_str());
    return false;
}

void genModuleScript::AddFileToProject()
{
    if (GetCurrentProjectPath().empty())
        return;
    std::string chosen;
    if (!AskPath(false, "Add a script to the project", "Scripts", "*.scp", chosen))
        return;
    chosen = WithExtension(chosen, ".scp", 4);
    // The project keeps the path relative to the script folder, as its other lines are; a file outside the
    // folder could not be read back from it.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(s_ProjectFolder, error);
    const std::filesystem::path file = std::filesystem::weakly_canonical(chosen, error);
    // lexically_relative compares the text of the paths only, which is why both were made
    // canonical. A file "quests/a.scp" below the folder becomes the line "quests\a.scp"; a file on
    // another drive gives an empty line and is refused below.
    std::string line = file.lexically_relative(folder).string();
    std::replace(line.begin(), line.end(), '/', '\\');
    if (line.empty() || !IsProjectLine(qkString(line.c_str())))
    {
        qkREPORT(qkERR_WARNING, "genModuleScript: %s is not in the script folder", chosen.c_str());
        return;
    }
    std::string name = file.filename().string();
    // Duplicates are found by the bare name without regard to case: once "quests\a.scp" is listed,
    // "town\A.scp" counts as present and nothing is added.
    const qkString listed = NameWithoutExtension(name, 4);
    for (const qkString& known : m_ProjectFileNames)
        if (qkStrICmp(known.c_str(), listed.c_str()) == 0)
            return;
    // WriteProjectFile writes m_ProjectFilePaths, so the line must be in before that call. Paths
    // and names run in parallel: one index means the same file in both.
    m_ProjectFilePaths.push_back(qkString(line.c_str()));
    m_ProjectFileNames.push_back(listed);
    // A name typed for a script that is not found creates it empty; the content of an existing one
    // is not touched.
    pfFileInfo info;
    if (!pfGetFileInfo(file.string().c_str(), &info) && pfReplaceFile(file.string().c_str(), "", 0) != pfREPLACE_DONE)
        qkREPORT(qkERR_FILE_WRITE, "genModuleScript: cannot write the script %s", file.string().c_str());
    WriteProjectFile();
    // Read back from the disk, so the lists show what the project file holds, whatever the write
    // did.
    ListProjectFiles();
}

void genModuleScript::RemoveFileFromProject()
{
    if (GetCurrentProjectPath().empty() || m_CurrentFile < 0 || size_t(m_CurrentFile) >= m_ProjectFilePaths.size())
        return;
    // Both lists lose the same index to stay parallel. Only the project's line goes; the script
    // itself stays on the disk.
    m_ProjectFilePaths.erase(m_ProjectFilePaths.begin() + m_CurrentFile);
    m_ProjectFileNames.erase(m_ProjectFileNames.begin() + m_CurrentFile);
    // The old index would now mean the following file, or lie past the end.
    m_CurrentFile = -1;
    WriteProjectFile();
}

void genModuleScript::OpenProjectInEditor()
{
    const std::string path = GetCurrentProjectPath();
    if (path.empty() || qseMain::Get() == nullptr)
        return;
    qseMain::OpenProject(path.c_str());
    if (!IsScriptEditorOpen())
        ShowEditor(true);
}

void genModuleScript::OpenFileInEditor()
{
    if (m_CurrentFile < 0 || size_t(m_CurrentFile) >= m_ProjectFilePaths.size() || qseMain::Get() == nullptr)
        return;
    // The lines hold backslashes, so the joined path is turned to forward slashes: "quests\a.scp"
    // opens "../DATA/General/Script/quests/a.scp".
    std::string path = std::string(s_ProjectFolder) + "/" + m_ProjectFilePaths[size_t(m_CurrentFile)].c_str();
    std::replace(path.begin(), path.end(), '\\', '/');
    qseMain::OpenFile(path.c_str());
    if (!IsScriptEditorOpen())
        ShowEditor(true);
}

void genModuleScript::ListProjects()
{
    m_ProjectNames.clear();
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a missing folder gives an empty walk and no exception, and the list
    // simply stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(s_ProjectFolder, error))
    {
        const std::string name = entry.path().filename().string();
        // The length test keeps the pointer to the last four characters inside the name.
        if (entry.is_regular_file(error) && name.size() >= 4 && qkStrICmp(name.c_str() + name.size() - 4, ".spj") == 0)
            names.push_back(name);
    }
    // A directory walk has no fixed order. The sort goes by character value, so "Zoo.spj" stands
    // before "area.spj".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        m_ProjectNames.push_back(NameWithoutExtension(name, 3));
    m_ProjectsListed = true;
}

void genModuleScript::ListProjectFiles()
{
    m_ProjectFileNames.clear();
    m_ProjectFilePaths.clear();
    const std::string path = GetCurrentProjectPath();
    // Without a current project both lists stay empty, yet they count as listed.
    if (!path.empty())
    {
        qkVString lines;
        ReadProjectLines(path.c_str(), lines);
        for (const qkString& line : lines)
        {
            std::string name = line.c_str();
            // Either kind of slash ends the folder part; "quests\a.scp" is shown as "a" while its
            // path keeps the whole line.
            const size_t slash = name.find_last_of("/\\");
            if (slash != std::string::npos)
                name = name.substr(slash + 1);
            m_ProjectFilePaths.push_back(line);
            m_ProjectFileNames.push_back(NameWithoutExtension(name, 4));
        }
    }
    m_FilesListed = true;
}

void genModuleScript::SelectProject(int32_t project)
{
    // Choosing the same project again does not read its file again.
    if (project == m_CurrentProject)
        return;
    m_CurrentProject = project;
    // The file index belonged to the previous project's list.
    m_CurrentFile = -1;
    ListProjectFiles();
}

void genModuleScript::SetCompiledProject()
{
    // Without a current project the list is only emptied.
    m_CompileList.clear();
    if (m_CurrentProject < 0 || size_t(m_CurrentProject) >= m_ProjectNames.size())
        return;
    qkString entry = m_ProjectNames[size_t(m_CurrentProject)];
    entry.Append(".spj");
    m_CompileList.push_back(entry);
    // Reached only with a project on the list; the early return leaves the flag as it was.
    m_RunInitScripts = true;
}

void genModuleScript::RemoveProjectFromCompileList(const qkString& name)
{
    qkString entry = name;
    entry.Append(".spj");
    // The name comes without its extension, and case does not count. Only the first match is
    // removed, and the return keeps the walk from using an erased iterator.
    for (auto it = m_CompileList.begin(); it != m_CompileList.end(); ++it)
        if (qkStrICmp(it->c_str(), entry.c_str()) == 0)
        {
            m_CompileList.erase(it);
            return;
        }
}
