// qpRestrictionFile: the existence test of a file value and the XML and registry forms of its folder.
#include "qpRestrictionFile.h"

#include "pfDiskPath.h"
#include "qkFileSystem.h"
#include "qkPath.h"
#include "qkXMLNode.h"
#include "qpRestrictionManager.h"
#include "qpValueTypes.h"

#include <cstring>

// Accepts a value when a matching file is found on disk, and keeps its folder and extensions as
// "Path" and "Ext" in XML or the registry. Reading either form ends in FetchShared, which looks up
// the manager's record for that folder and those extensions and takes over its data, so that equal
// restrictions can share one file list.
qpRestrictionFile::qpRestrictionFile(const char* folder, const qkVString& extensions,
                                     const boost::shared_ptr<qpFileList>& list)
    : m_Folder(folder), m_Extensions(extensions), m_List(list)
{
}

uint32_t qpRestrictionFile::GetType() const
{
    return qpTYPE_STRING;
}

uint32_t qpRestrictionFile::GetKind() const
{
    return qpRESTRICTION_FILE;
}

const char* qpRestrictionFile::GetName() const
{
    return "File";
}

// Tries the cheapest reading of the value first: empty, then the value as given, then below the
// folder, then below the folder with each extension in turn. The first hit ends the search.
bool qpRestrictionFile::IsOk(const qkString* value) const
{
    if (value->IsEmpty())
        return true;
    if (qkFileExists(*value, true))
        return true;
    // The disk is asked for these exact names (no wildcard is expanded).
    qkString path(m_Folder);
    path.Append("/");
    path.Append(*value);
    if (pfDiskPathExists(path.c_str()))
        return true;
    for (const qkString& extension : m_Extensions)
    {
        // Only the part from the last dot is appended, so the value "level1" with the extension
        // "*.map" is looked up as level1.map. An extension without a dot is appended whole.
        const char* dot = std::strrchr(extension.c_str(), '.');
        path.Assign(m_Folder.c_str());
        path.Append("\\");
        path.Append(*value);
        path.Append(dot != nullptr ? dot : extension.c_str());
        if (pfDiskPathExists(path.c_str()))
            return true;
    }
    return false;
}

void qpRestrictionFile::JoinExtensions(qkString& out) const
{
    // An empty list is written as "*"; two extensions come out as "*.a;*.b".
    out.Assign(m_Extensions.empty() ? "*" : "");
    for (size_t i = 0; i < m_Extensions.size(); ++i)
    {
        if (i > 0)
            out.Append(";");
        out.Append(m_Extensions[i]);
    }
}

void qpRestrictionFile::FetchShared()
{
    qpRestrictionManager* manager = qpRestrictionManager::Get();
    if (manager == nullptr)
        return;
    // The lookup uses a normalized copy, so differently written forms of a folder can reach the
    // same record; m_Folder itself changes only once a record is found.
    qkString folder(m_Folder);
    qkNormalizePath(folder);
    const boost::shared_ptr<qpRestrictionFile> record = manager->CreateFileRestriction(folder.c_str(), m_Extensions);
    if (!record)
        return;
    m_Folder = record->m_Folder;
    m_Extensions = record->m_Extensions;
    m_List = record->m_List;
}

bool qpRestrictionFile::SerializeXML(qkXMLNode& node, int32_t mode)
{
    qpRestriction::SerializeXML(node, mode);
    qkString text;
    if (mode == qpRESTRICTION_WRITE)
    {
        node.XML_AddAttribute("Path", m_Folder.c_str());
        JoinExtensions(text);
        node.XML_AddAttribute("Ext", text.c_str());
    }
    else if (mode == qpRESTRICTION_READ)
    {
        qkString extensions;
        // Both attributes are read into locals first, so a missing one leaves the folder and
        // extensions as they were.
        if (!ReadAttribute(node, "Path", text) || !ReadAttribute(node, "Ext", extensions))
            return false;
        m_Folder = text;
        m_Extensions.Split(extensions, 0, ';');
        FetchShared();
    }
    return true;
}

bool qpRestrictionFile::SerializeRegistry(const pfRegKey& key, int32_t mode)
{
    if (!qpRestriction::SerializeRegistry(key, mode))
        return false;
    qkString text;
    if (mode == qpRESTRICTION_WRITE)
    {
        if (!WriteRegistryText(key, "Path", m_Folder.c_str()))
            return false;
        JoinExtensions(text);
        return WriteRegistryText(key, "Ext", text.c_str());
    }
    if (mode == qpRESTRICTION_READ)
    {
        if (!ReadRegistryText(key, "Path", text))
            return false;
        // The folder must be stored before "Ext" is read, because the same local receives both
        // texts.
        m_Folder = text;
        if (!ReadRegistryText(key, "Ext", text))
            return false;
        m_Extensions.Split(text, 0, ';');
        // Comes last because the lookup needs both the folder and the extensions.
        FetchShared();
    }
    return true;
}
