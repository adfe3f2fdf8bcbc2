// pfFolderFiles: the files of one folder, reached through the folder's own descriptor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Opens a folder once (created when asked and missing) and reaches its files only by a plain file name
// relative to that folder's descriptor: a name with a folder part, "." or "..", or one that is a symbolic link
// is refused, so nothing it does ever touches a file outside the folder, and the current folder of the process
// is never changed. The folder itself must not be a symbolic link.
class pfFolderFiles
{
public:
    pfFolderFiles() = default;
    ~pfFolderFiles();
    pfFolderFiles(const pfFolderFiles&) = delete;
    pfFolderFiles& operator=(const pfFolderFiles&) = delete;

    // The folder of the disk path; with create set, made (with its missing parents) when it does not exist.
    bool Open(const char* path, bool create);
    void Close();
    bool IsOpen() const { return m_Descriptor >= 0; }

    // Whether the name is a plain file name that the folder calls accept.
    static bool IsPlainName(const char* name);
    // Creates or replaces the file with the bytes; false for a refused name or a failed write.
    bool WriteFile(const char* name, const void* data, uint32_t size);
    // Reads a regular file of at most maxSize bytes; false for a refused name, a missing or larger file.
    bool ReadFile(const char* name, uint32_t maxSize, std::vector<uint8_t>& out);
    // The regular files of the folder, in byte order of their names.
    bool ListFiles(std::vector<std::string>& names);
    bool DeleteFile(const char* name);

private:
    int m_Descriptor = -1;
};
