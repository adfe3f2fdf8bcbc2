// qpRestrictionDirectory: the existence test of a folder value and the forms of its base folder.
#include "qpRestrictionDirectory.h"

#include "qkFileSystem.h"
#include "qkXMLNode.h"
#include "qpRestrictionManager.h"
#include "qpValueTypes.h"

// Accepts a value that names something on disk, either as it stands or below the base folder, and
// stores that base folder as "Path" in XML or the registry. After either form has been read,
// FetchShared trades the folder and the list for those of the manager's record, so restrictions on
// one folder can share a list.
qpRestrictionDirectory::qpRestrictionDirectory(const char* folder, const boost::shared_ptr<qpFileList>& list)
    : m_Folder(folder), m_List(list)
{
}

uint32_t qpRestrictionDirectory::GetType() const
{
    return qpTYPE_STRING;
}

uint32_t qpRestrictionDirectory::GetKind() const
{
    return qpRESTRICTION_DIRECTORY;
}

const char* qpRestrictionDirectory::GetName() const
{
    return "Directory";
}

bool qpRestrictionDirectory::IsOk(const qkString* value) const
{
    if (value->IsEmpty() || qkFileExists(*value, true))
        return true;
    // Without a base folder the joined path would begin with "/" and point at the root, so the
    // value is tested alone. With the base "data", the value "maps" is tested as "data/maps".
    if (m_Folder.IsEmpty())
        return qkIsDirectoryPath(*value);
    qkString path(m_Folder);
    path.Append("/");
    path.Append(*value);
    return qkIsDirectoryPath(path);
}

// Needs m_Folder to be set already, since it is the key of the lookup. Without a manager or a
// record, the folder just read and the former list stay.
void qpRestrictionDirectory::FetchShared()
{
    qpRestrictionManager* manager = qpRestrictionManager::Get();
    if (manager == nullptr)
        return;
    const boost::shared_ptr<qpRestrictionDirectory> record = manager->CreateFolderRestriction(m_Folder.c_str());
    if (!record)
        return;
    m_Folder = record->m_Folder;
    m_List = record->m_List;
}

bool qpRestrictionDirectory::SerializeXML(qkXMLNode& node, int32_t mode)
{
    qpRestriction::SerializeXML(node, mode);
    if (mode == qpRESTRICTION_WRITE)
        node.XML_AddAttribute("Path", m_Folder.c_str());
    else if (mode == qpRESTRICTION_READ)
    {
        if (!ReadAttribute(node, "Path", m_Folder))
            return false;
        FetchShared();
    }
    return true;
}

bool qpRestrictionDirectory::SerializeRegistry(const pfRegKey& key, int32_t mode)
{
    if (!qpRestriction::SerializeRegistry(key, mode))
        return false;
    if (mode == qpRESTRICTION_WRITE)
        return WriteRegistryText(key, "Path", m_Folder.c_str());
    if (mode == qpRESTRICTION_READ)
    {
        if (!ReadRegistryText(key, "Path", m_Folder))
            return false;
        FetchShared();
    }
    return true;
}
