// genModuleScript: the editor's script projects: the projects of the script folder, the current project's files
// and the compile list a situation keeps.
#include "genModuleScript.h"

#include "qkCString.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The script folder, from the program's folder.
const char* const s_ProjectFolder = "../DATA/scripts";

qkString NameWithoutExtension(const std::string& name, size_t longerThan)
{
    return qkString(name.size() > longerThan ? name.substr(0, name.size() - 4).c_str() : name.c_str());
}

} // namespace

void genModuleScript::ListProjects()
{
    m_ProjectNames.clear();
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(s_ProjectFolder, error))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.size() >= 4 && qkStrICmp(name.c_str() + name.size() - 4, ".spj") == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        m_ProjectNames.push_back(NameWithoutExtension(name, 3));
    m_ProjectsListed = true;
}

void genModuleScript::ListProjectFiles()
{
    m_ProjectFileNames.clear();
    m_ProjectFilePaths.clear();
    if (m_CurrentProject >= 0 && size_t(m_CurrentProject) < m_ProjectNames.size())
    {
        const std::string path =
            std::string(s_ProjectFolder) + "/" + m_ProjectNames[size_t(m_CurrentProject)].c_str() + ".spj";
        qkVString lines;
        ReadProjectLines(path.c_str(), lines);
        for (const qkString& line : lines)
        {
            std::string name = line.c_str();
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
    if (project == m_CurrentProject)
        return;
    m_CurrentProject = project;
    m_CurrentFile = -1;
    ListProjectFiles();
}

void genModuleScript::SetCompiledProject()
{
    if (m_CurrentProject < 0 || size_t(m_CurrentProject) >= m_ProjectNames.size())
        return;
    m_CompileList.clear();
    qkString entry = m_ProjectNames[size_t(m_CurrentProject)];
    entry.Append(".spj");
    m_CompileList.push_back(entry);
    m_RunInitScripts = true;
}

void genModuleScript::RemoveProjectFromCompileList(const qkString& name)
{
    qkString entry = name;
    entry.Append(".spj");
    for (auto it = m_CompileList.begin(); it != m_CompileList.end(); ++it)
        if (qkStrICmp(it->c_str(), entry.c_str()) == 0)
        {
            m_CompileList.erase(it);
            return;
        }
}
