// qpRestrictionDirectory: the "Directory" restriction, a value that names an existing folder.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qpFileList.h"
#include "qpRestriction.h"

// A text value must name an existing file or folder as it stands, or a folder below the base folder; nothing
// corrects it. The list of subfolders is shared through the restriction manager.
class qpRestrictionDirectory : public qpTypedRestriction<qkString>
{
public:
    qpRestrictionDirectory() = default;
    qpRestrictionDirectory(const char* folder, const boost::shared_ptr<qpFileList>& list);

    uint32_t GetType() const override;
    uint32_t GetKind() const override;
    const char* GetName() const override;
    bool SerializeXML(qkXMLNode& node, int32_t mode) override;
    bool SerializeRegistry(const pfRegKey& key, int32_t mode) override;
    bool IsOk(const qkString* value) const override;
    bool Correct(qkString*) const override { return false; }

    const qkString& GetFolder() const { return m_Folder; }
    const boost::shared_ptr<qpFileList>& GetList() const { return m_List; }
    void SetFolder(const char* folder) { m_Folder.Assign(folder); }

private:
    void FetchShared();

    qkString m_Folder;
    boost::shared_ptr<qpFileList> m_List;
};

qkSHARED_DECLARE(qpRestrictionDirectory);
