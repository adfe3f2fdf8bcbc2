// lcDataHandlerL: loading, finding and editing the localised texts of the loaded files.
#include "lcDataHandlerL.h"

#include "qkFileSystem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkVString.h"

#include <new>

// Turns paths into files held in m_Files, and keys into entries of those files. Paths are compared
// by the identity lcFileL::MakeIdentity builds, so loading a path again replaces the file in its
// place, and m_Current is an index because the vector may move its files. Lookups try the current
// file before the list, and the text getters fall back to empty members so that they can return
// references. LoadLanguage loads the whole set before it resolves references, since a text may
// name a key of a file that comes later.
lcDataHandlerL::lcDataHandlerL() = default;

lcDataHandlerL::~lcDataHandlerL() = default;

bool lcDataHandlerL::AddFile(const char* path)
{
    if (path == nullptr)
        return false;
    const qkString fullPath(path);
    qkString directory;
    qkString fileName;
    qkString name;
    qkString extension;
    qkGetDirectory(directory, fullPath);
    qkGetFileName(fileName, fullPath);
    qkRemoveExtension(name, fileName);
    qkGetExtension(extension, fullPath);
    const int32_t index = FindFile(path);
    try
    {
        if (index >= 0)
        {
            // A reload goes through a separate object because Load keeps the entries it read
            // before an error; copying only after success leaves the old file whole.
            lcFileL file(name, extension, directory);
            if (!file.Load())
                return false;
            m_Files[index] = file;
            return true;
        }
        // A new file is read where it will stay, which spares copying its table.
        m_Files.emplace_back(name, extension, directory);
        if (!m_Files.back().Load())
        {
            // The failed file may hold some entries already, so it is taken out again and the list
            // is as before.
            m_Files.pop_back();
            return false;
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        qkREPORT(qkERR_FAILED, "No memory to add the localisation file '%s'", path);
        return false;
    }
}

bool lcDataHandlerL::LoadFile(const char* path)
{
    if (!AddFile(path))
        return false;
    // Looked up again because AddFile does not tell whether it replaced a file or appended one. A
    // failed load never gets here and keeps the former current file.
    m_Current = FindFile(path);
    return true;
}

int32_t lcDataHandlerL::FindFile(const char* path) const
{
    if (path == nullptr)
        return -1;
    qkString wanted;
    lcFileL::MakeIdentity(wanted, qkString(path));
    qkString identity;
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        // Names and extensions are stored in their own case, so the identity of each file is made
        // here rather than comparing GetPath directly.
        lcFileL::MakeIdentity(identity, m_Files[i].GetPath());
        if (identity.IsEqual(wanted.c_str()))
            return static_cast<int32_t>(i);
    }
    return -1;
}

lcFileL* lcDataHandlerL::GetFile(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < m_Files.size() ? &m_Files[index] : nullptr;
}

bool lcDataHandlerL::SetCurrentFile(const char* path)
{
    // An unknown path gives -1, which also drops the former current file.
    m_Current = FindFile(path);
    return m_Current >= 0;
}

lcFileL* lcDataHandlerL::GetCurrentFile()
{
    return CurrentFile();
}

lcFileL* lcDataHandlerL::CurrentFile() const
{
    return m_Current >= 0 && static_cast<size_t>(m_Current) < m_Files.size() ? const_cast<lcFileL*>(&m_Files[m_Current])
                                                                             : nullptr;
}

lcTextEntry* lcDataHandlerL::FindTableEntry(const qkString& tableKey, bool allFiles) const
{
    const lcFileL* current = CurrentFile();
    if (current != nullptr)
        if (lcTextEntry* entry = current->FindTableKey(tableKey))
            return entry;
    if (!allFiles)
        return nullptr;
    // This passes over the current file a second time, which changes nothing as it had no match.
    // When several other files have the key, the one loaded first wins.
    for (const lcFileL& file : m_Files)
        if (lcTextEntry* entry = file.FindTableKey(tableKey))
            return entry;
    return nullptr;
}

lcTextEntry* lcDataHandlerL::FindEntry(const qkUniString& key, bool allFiles) const
{
    qkString tableKey;
    lcTextTable::MakeTableKey(tableKey, key);
    return FindTableEntry(tableKey, allFiles);
}

lcTextEntry* lcDataHandlerL::FindEntry(const char* key, bool allFiles) const
{
    const lcFileL* current = CurrentFile();
    if (current != nullptr)
        if (lcTextEntry* entry = current->FindKey(key))
            return entry;
    if (!allFiles)
        return nullptr;
    for (const lcFileL& file : m_Files)
        if (lcTextEntry* entry = file.FindKey(key))
            return entry;
    return nullptr;
}

const qkUniString& lcDataHandlerL::GetText(const qkUniString& key) const
{
    const lcTextEntry* entry = FindEntry(key, true);
    return entry != nullptr ? entry->m_Text : m_DefaultText;
}

const qkUniString& lcDataHandlerL::GetText(const char* key) const
{
    const lcTextEntry* entry = FindEntry(key, true);
    return entry != nullptr ? entry->m_Text : m_DefaultText;
}

const qkString& lcDataHandlerL::GetSourceFile(const char* key) const
{
    if (key == nullptr)
        return m_DefaultSourceFile;
    const lcTextEntry* entry = FindEntry(key, true);
    return entry != nullptr ? entry->m_SourceFile : m_DefaultSourceFile;
}

bool lcDataHandlerL::SetText(const char* path, const char* key, const qkUniString& text)
{
    // A null or unloaded path gives index -1, which GetFile turns into null, so one test covers
    // both.
    lcFileL* file = GetFile(FindFile(path));
    if (file == nullptr)
    {
        qkREPORT(qkERR_FAILED, "Le fichier de loc %s n'a pas été ouvert", path != nullptr ? path : "");
        return false;
    }
    file->SetText(key, text);
    return true;
}

void lcDataHandlerL::ResolveReferences(bool allFiles)
{
    if (allFiles)
    {
        // Texts are changed in place, file by file, so a later file that refers to an earlier one
        // takes a text already resolved.
        for (lcFileL& file : m_Files)
            file.ResolveReferences(true, this);
        return;
    }
    if (lcFileL* current = CurrentFile())
        current->ResolveReferences(false, nullptr);
}

void lcDataHandlerL::Clear()
{
    m_Files.clear();
    m_Current = -1;
}

uint32_t lcDataHandlerL::LoadLanguage(const qkString& textsFolder, const qkString& language)
{
    qkString pattern("*_");
    pattern.Append(language);
    pattern.Append(".loc");
    qkVString paths;
    qkListFiles(paths, textsFolder, pattern, true, true, false);
    // Each successful load makes its file the current one, so the last file loaded is current in
    // the end. A file that fails is passed over and not counted.
    uint32_t loaded = 0;
    for (const qkString& path : paths)
        if (LoadFile(path.c_str()))
            ++loaded;
    ResolveReferences(true);
    return loaded;
}

uint32_t lcDataHandlerL::ReloadLanguage(const qkString& textsFolder, const qkString& language)
{
    Clear();
    return LoadLanguage(textsFolder, language);
}
