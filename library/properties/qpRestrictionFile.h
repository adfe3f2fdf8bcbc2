// qpRestrictionFile: the "File" restriction, a value that names an existing file below a folder.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkVString.h"
#include "qpFileList.h"
#include "qpRestriction.h"

// A text value must name an existing file: as it stands, or below the folder, or below the folder with one of
// the extensions; nothing corrects it. The list of the folder's files is shared through the restriction
// manager, which the editor's file field fills on request.
class qpRestrictionFile : public qpTypedRestriction<qkString>
{
public:
    qpRestrictionFile() = default;
    qpRestrictionFile(const char* folder, const qkVString& extensions, const boost::shared_ptr<qpFileList>& list);

    uint32_t GetType() const override;
    uint32_t GetKind() const override;
    const char* GetName() const override;
    bool SerializeXML(qkXMLNode& node, int32_t mode) override;
    bool SerializeRegistry(const pfRegKey& key, int32_t mode) override;
    // An empty value, a file found directly (also in the mounted archives), the folder + "/" + value, or the
    // folder + "\" + value + the part of an extension from its last '.'. Names are looked up as they stand:
    // wildcards are no patterns here, so "*" or "*.dds" names no existing file.
    bool IsOk(const qkString* value) const override;
    bool Correct(qkString*) const override { return false; }

    const qkString& GetFolder() const { return m_Folder; }
    const qkVString& GetExtensions() const { return m_Extensions; }
    const boost::shared_ptr<qpFileList>& GetList() const { return m_List; }
    void SetFolder(const char* folder) { m_Folder.Assign(folder); }
    void SetExtensions(const qkVString& extensions) { m_Extensions = extensions; }

private:
    // The extensions joined with ';', or "*" without any.
    void JoinExtensions(qkString& out) const;
    // After a read: takes the folder, extensions and list of the restriction manager's record for the folder.
    void FetchShared();

    qkString m_Folder;
    qkVString m_Extensions;
    boost::shared_ptr<qpFileList> m_List;
};

qkSHARED_DECLARE(qpRestrictionFile);
