// qpRestrictionManager: the shared file and folder lists and the restrictions made over them.
#include "qpRestrictionManager.h"

#include "qkMem.h"
#include "qkPath.h"
#include "qpRestrictionDirectory.h"
#include "qpRestrictionFile.h"
#include "qpStringPool.h"

#include <cstring>

namespace {
qpRestrictionManager* s_Manager = nullptr;

void ReduceDoubledBackslashes(qkString& text)
{
    const qkString doubled("\\\\");
    const qkString single("\\");
    while (text.Find(doubled) != 0xFFFFFFFFu)
        qkReplaceAll(text, doubled, single);
}
} // namespace

qpRestrictionManager::qpRestrictionManager(qpStringPool* pool) : m_Pool(pool) {}

qpRestrictionManager::~qpRestrictionManager()
{
    if (s_Manager == this)
        s_Manager = nullptr;
}

qpRestrictionManager* qpRestrictionManager::Get()
{
    return s_Manager;
}

void qpRestrictionManager::Publish(qpRestrictionManager* manager)
{
    s_Manager = manager;
}

void qpRestrictionManager::NormalizeFolder(qkString& folder, bool dropTrailing)
{
    if (folder.GetLength() > 2 && folder[1] == ':')
        qkCanonicalizePath(folder);
    qkNormalizePath(folder);
    ReduceDoubledBackslashes(folder);
    if (dropTrailing && folder.GetLength() > 0 && folder[folder.GetLength() - 1] == '\\')
        folder.Remove(folder.GetLength() - 1, 1);
}

boost::shared_ptr<qpFileList> qpRestrictionManager::ListFor(ListMap& map, const qkString& key)
{
    const qkString* pooled = m_Pool != nullptr ? m_Pool->Intern(key.c_str()) : nullptr;
    if (pooled == nullptr)
        return qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpFileList);
    boost::shared_ptr<qpFileList>& list = map[pooled];
    if (!list)
        list = qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpFileList);
    return list;
}

boost::shared_ptr<qpRestrictionFile> qpRestrictionManager::CreateFileRestriction(const char* folder,
                                                                                 const qkVString& extensions)
{
    m_Components.resize(3);
    m_Components[1].Assign(folder);
    qkVString patterns;
    qkString& patternText = m_Components[2];
    patternText.Assign(extensions.empty() ? "*.*" : "");
    for (const qkString& extension : extensions)
    {
        const char* text = extension.c_str();
        const char* dot = std::strrchr(text, '.');
        qkString pattern;
        if (dot == nullptr)
            pattern = qkString("*.") + extension;
        else if (dot == text)
            pattern = qkString("*") + extension;
        else
            pattern = extension;
        if (!patterns.empty())
            patternText.Append(";");
        patternText.Append(pattern);
        patterns.push_back(pattern);
    }
    qkString normal(m_Components[1]);
    NormalizeFolder(normal, true);
    qkString& key = m_Components[0];
    key.Sprintf("%s\\%s", normal.c_str(), patternText.c_str());
    const boost::shared_ptr<qpFileList> list = ListFor(m_FileLists, key);
    return qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionFile, normal.c_str(), patterns, list);
}

boost::shared_ptr<qpRestrictionDirectory> qpRestrictionManager::CreateFolderRestriction(const char* folder)
{
    qkString text;
    text.Sprintf("%s\\", folder != nullptr ? folder : "");
    if (!text.IsEqual(".\\"))
        NormalizeFolder(text, false);
    else
        ReduceDoubledBackslashes(text);
    qkString key;
    key.Sprintf("%s\\*.*", text.c_str());
    const boost::shared_ptr<qpFileList> list = ListFor(m_FolderLists, key);
    return qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionDirectory, folder != nullptr ? folder : "", list);
}
