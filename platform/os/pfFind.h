// pfFind: enumerating the entries of a folder, one at a time.
#pragma once

#include <string>

// A walk over the entries of one folder whose names match a pattern, in the order of the disk, without "."
// and "..". The pattern is a path whose last component holds the wildcards ("data\maps\*.*"); the folder
// part goes through pfDiskPath, and names are matched as pfPathMatchSpec does.
class pfFind
{
public:
    pfFind() = default;
    ~pfFind();
    pfFind(const pfFind&) = delete;
    pfFind& operator=(const pfFind&) = delete;

    // Starts the walk and moves to the first matching entry; false when the folder cannot be read or holds
    // no matching entry.
    bool First(const char* pattern);
    // Moves to the next matching entry; false at the end.
    bool Next();
    void Close();

    // The current entry's name as found on the disk, and whether it is a folder (following links).
    const std::string& GetName() const { return m_Name; }
    bool IsFolder() const { return m_IsFolder; }
    // Whether the entry is a symbolic link (a walk down the tree does not follow them).
    bool IsLink() const { return m_IsLink; }

private:
    void* m_Dir = nullptr;
    std::string m_Folder;
    std::string m_Pattern;
    std::string m_Name;
    bool m_IsFolder = false;
    bool m_IsLink = false;
};
