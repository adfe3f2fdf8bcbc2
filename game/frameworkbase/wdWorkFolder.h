// wdWorkFolder: the situation work folder, where files written beside a situation's blocks are collected.
#pragma once

#include "qkString.h"
#include "qkVirtualBase.h"

class qkFileZipDir;

// Controllers that write files of their own during a save put them into the folder "__MLTempory"; the
// game-mode interface then adds them to the situation archive. The folder's absolute path is fixed when
// the object is made (the current folder at start-up), so that a later change of the current folder
// cannot make it empty another folder. Emptying deletes the files inside the folder and its subfolders
// and nothing else: symbolic links are deleted as links, never followed, and a folder that is itself a
// link is left alone.
class wdWorkFolder : public qkVirtualBase
{
public:
    wdWorkFolder();
    // A work folder at the given absolute path (tests and tools).
    explicit wdWorkFolder(const qkString& absolutePath);
    // Empties the folder.
    ~wdWorkFolder() override;
    wdWorkFolder(const wdWorkFolder&) = delete;
    wdWorkFolder& operator=(const wdWorkFolder&) = delete;

    // The program's work folder: Create makes it when there is none (the mount step does), Destroy empties
    // and deletes it.
    static wdWorkFolder* Get();
    static wdWorkFolder* Create();
    static void Destroy();

    // Empties the folder, then remembers the archive (a situation load begins).
    void Bind(qkFileZipDir* archive);
    // Forgets the archive.
    void Unbind();
    // Adds every file directly inside the folder to the archive under its file name, in name order; a file
    // that cannot be read is skipped. The number of files added.
    uint32_t AddAllFiles(qkFileZipDir& archive);
    // Deletes every file inside the folder and its subfolders; the number of files deleted.
    uint32_t Empty();

    const qkString& GetPath() const { return m_Path; }
    qkFileZipDir* GetArchive() const { return m_Archive; }

private:
    qkString m_Path;
    qkFileZipDir* m_Archive = nullptr;
};
