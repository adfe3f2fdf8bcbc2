// qpRestrictionManager: the shared file and folder lists and the restrictions made over them.
#include "qpRestrictionManager.h"

#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qpRestriction.h"
#include "qpRestrictionDirectory.h"
#include "qpRestrictionFile.h"
#include "qpStringPool.h"
#include "qpUtils.h"
#include "qpVariable.h"

#include <cstring>
#include <strings.h>

namespace {
qpRestrictionManager* s_RestrictionManager = nullptr;

void ReduceDoubledBackslashes(qkString& text)
{
    const qkString doubled("\\\\");
    const qkString single("\\");
    while (text.Find(doubled) != 0xFFFFFFFFu)
        qkReplaceAll(text, doubled, single);
}
} // namespace

qkString qpRestrictionManager::FolderListKey(const char* folder, qkString& text)
{
    text.Sprintf("%s\\", folder != nullptr ? folder : "");
    if (!text.IsEqual(".\\"))
        NormalizeFolder(text, false);
    else
        ReduceDoubledBackslashes(text);
    qkString key;
    key.Sprintf("%s\\*.*", text.c_str());
    return key;
}

qpRestrictionManager::qpRestrictionManager(qpStringPool* pool) : m_Pool(pool) {}

qpRestrictionManager::~qpRestrictionManager()
{
    if (s_RestrictionManager == this)
        s_RestrictionManager = nullptr;
}

qpRestrictionManager* qpRestrictionManager::Get()
{
    return s_RestrictionManager;
}

void qpRestrictionManager::Publish(qpRestrictionManager* manager)
{
    s_RestrictionManager = manager;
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
    const qkString key = FolderListKey(folder, text);
    const boost::shared_ptr<qpFileList> list = ListFor(m_FolderLists, key);
    return qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionDirectory, folder != nullptr ? folder : "", list);
}

const qpRestrictionManager::Node* qpRestrictionManager::FindIn(const qkVector<Node>& nodes, const qkString* name)
{
    for (const Node& node : nodes)
    {
        const bool bothEmpty =
            (node.m_Name == nullptr || node.m_Name->IsEmpty()) && (name == nullptr || name->IsEmpty());
        if (bothEmpty || (node.m_Name != nullptr && name != nullptr && *node.m_Name == *name))
            return &node;
    }
    return nullptr;
}

qpRestrictionManager::Node* qpRestrictionManager::FindIn(qkVector<Node>& nodes, const qkString* name)
{
    return const_cast<Node*>(FindIn(static_cast<const qkVector<Node>&>(nodes), name));
}

qpRestrictionManager::PooledRange qpRestrictionManager::Pool(const qkVString& components)
{
    if (m_Pool != nullptr)
        m_Pool->InternAll(components, m_PooledComponents);
    else
        m_PooledComponents.clear();
    const qkString* const* first = m_PooledComponents.data();
    return PooledRange(first, first + m_PooledComponents.size());
}

boost::shared_ptr<qpRestriction> qpRestrictionManager::FindRestriction(PooledRange components) const
{
    if (components.first == components.second)
        return boost::shared_ptr<qpRestriction>();
    const qkVector<Node>* level = &m_Tree;
    const Node* node = nullptr;
    for (const qkString* const* c = components.first; c != components.second; ++c)
    {
        node = FindIn(*level, *c);
        if (node == nullptr)
            return boost::shared_ptr<qpRestriction>();
        level = &node->m_Sons;
    }
    return node->m_Restriction;
}

boost::shared_ptr<qpRestriction> qpRestrictionManager::FindRestriction(const char* path)
{
    if (!qpUtils::s_BuildPath(path, m_Components))
        return boost::shared_ptr<qpRestriction>();
    return FindRestriction(Pool(m_Components));
}

bool qpRestrictionManager::AttachRestriction(const qkVString& components, qpVariable& variable)
{
    const boost::shared_ptr<qpRestriction> restriction = FindRestriction(Pool(components));
    if (!restriction || restriction->GetType() != variable.GetElementType())
        return false;
    variable.SetRestriction(restriction);
    return true;
}

bool qpRestrictionManager::AddRestriction(PooledRange components, const boost::shared_ptr<qpRestriction>& restriction)
{
    if (components.first == components.second)
        return false;
    qkVector<Node>* level = &m_Tree;
    Node* node = nullptr;
    for (const qkString* const* c = components.first; c != components.second; ++c)
    {
        node = FindIn(*level, *c);
        if (node == nullptr)
        {
            level->emplace_back();
            node = &level->back();
            node->m_Name = *c;
        }
        level = &node->m_Sons;
    }
    node->m_Restriction = restriction;
    if (m_ChangeHook != nullptr)
        m_ChangeHook(components);
    return true;
}

bool qpRestrictionManager::AddRestriction(const char* path, const boost::shared_ptr<qpRestriction>& restriction)
{
    if (!qpUtils::s_BuildPath(path, m_Components))
        return false;
    return AddRestriction(Pool(m_Components), restriction);
}

bool qpRestrictionManager::AddRestriction(const qkVString& components,
                                          const boost::shared_ptr<qpRestriction>& restriction)
{
    // The components may be the manager's own scratch; pooling reads them before anything changes them.
    return AddRestriction(Pool(components), restriction);
}

void qpRestrictionManager::RegisterRestrictionKinds()
{
    uint32_t count = 0;
    const qpRestrictionFactoryEntry* entries = qpGetRestrictionFactories(count);
    for (uint32_t i = 0; i < count; ++i)
        RegisterRestrictionKind(entries[i].m_Name, entries[i].m_Factory);
}

void qpRestrictionManager::RegisterRestrictionKind(const char* name, qpRestrictionFactory factory)
{
    m_KindMap[qkString(name)] = factory;
}

boost::shared_ptr<qpRestriction> qpRestrictionManager::CreateRestriction(const char* kindName) const
{
    const auto found = m_KindMap.find(qkString(kindName != nullptr ? kindName : ""));
    if (found == m_KindMap.end() || found->second == nullptr)
        return boost::shared_ptr<qpRestriction>();
    qpRestriction* restriction = found->second();
    if (restriction == nullptr)
        return boost::shared_ptr<qpRestriction>();
    return qkAdoptShared(restriction);
}

boost::shared_ptr<qpFileList> qpRestrictionManager::ExistingList(ListMap& map, const qkString& key)
{
    if (m_Pool == nullptr)
        return boost::shared_ptr<qpFileList>();
    const auto found = map.find(m_Pool->Intern(key.c_str()));
    return found != map.end() ? found->second : boost::shared_ptr<qpFileList>();
}

void qpRestrictionManager::RefreshFileList(const char* folder, const qkVString& patterns)
{
    qkString normal(folder != nullptr ? folder : "");
    NormalizeFolder(normal, false);
    qkString patternText;
    for (const qkString& pattern : patterns)
    {
        if (!patternText.IsEmpty())
            patternText.Append(";");
        patternText.Append(pattern);
    }
    if (patterns.empty())
        patternText.Assign("*.*");
    qkString key;
    key.Sprintf("%s\\%s", normal.c_str(), patternText.c_str());
    const boost::shared_ptr<qpFileList> list = ExistingList(m_FileLists, key);
    if (!list)
        return;
    qkVString found;
    qkListFilesRecursiveToVector(found, normal, patternText, false);
    list->m_Entries.clear();
    list->m_Scanned = true;
    qkString prefix(normal);
    if (prefix.GetLength() > 0 && prefix[prefix.GetLength() - 1] != '\\')
        prefix.Append("\\");
    for (qkString& entry : found)
    {
        if (qkIsDirectoryPath(entry))
            continue;
        qkString relative(entry);
        if (relative.GetLength() >= prefix.GetLength() &&
            strncasecmp(relative.c_str(), prefix.c_str(), prefix.GetLength()) == 0)
            relative.Remove(0, prefix.GetLength());
        if (patterns.size() == 1)
        {
            const char* text = relative.c_str();
            const char* dot = std::strrchr(text, '.');
            if (dot != nullptr)
                relative.Remove(static_cast<uint32_t>(dot - text),
                                relative.GetLength() - static_cast<uint32_t>(dot - text));
        }
        list->m_Entries.push_back(relative);
    }
}

void qpRestrictionManager::RefreshFolderList(const char* folder)
{
    qkString text;
    const qkString key = FolderListKey(folder, text);
    const boost::shared_ptr<qpFileList> list = ExistingList(m_FolderLists, key);
    if (!list)
        return;
    qkVString found;
    qkListFilesRecursiveToVector(found, text, qkString("*.*"), true);
    list->m_Entries.clear();
    list->m_Scanned = true;
    for (qkString& entry : found)
    {
        qkString relative(entry);
        if (relative.GetLength() >= text.GetLength() &&
            strncasecmp(relative.c_str(), text.c_str(), text.GetLength()) == 0)
            relative.Remove(0, text.GetLength());
        list->m_Entries.push_back(relative);
    }
}
