// vhTempFolder: a fresh folder under the system's temporary folder for one test, removed with all it holds.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Tests write real files into a folder of their own, so that they never see each other's files; the folder
// goes when the test ends, also after a test took the write permission away from it.
class vhTempFolder
{
public:
    vhTempFolder() = default;
    ~vhTempFolder() { Remove(); }
    vhTempFolder(const vhTempFolder&) = delete;
    vhTempFolder& operator=(const vhTempFolder&) = delete;

    // Makes "<temporary folder>/<stem>.XXXXXX" with a unique ending; false when it could not be made.
    bool Make(const char* stem)
    {
        Remove();
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + ".XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            return false;
        m_Path = pattern;
        return true;
    }

    void Remove()
    {
        if (m_Path.empty())
            return;
        std::error_code ignored;
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_Path, ignored);
        m_Path.clear();
    }

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};
