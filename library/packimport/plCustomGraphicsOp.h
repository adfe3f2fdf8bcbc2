// plCustomGraphicsOp: the operation that merges customization records of the pack into the custom-graphics file.
#pragma once

#include "CustomizeTemplateFile.h"
#include "plImportOperation.h"
#include "qkVString.h"

// The operation that merges customization records of the pack into the custom-graphics file (kind CG). The whole file
// and every record of the pack are read and checked first; any fault refuses the operation (1) with the file as it
// was. Pack records replace the file's of the same name (a later element an earlier one); the records are written
// sorted by name, through a temporary file and a rename, after a copy of the old file to "<name>.bak".
class plCustomGraphicsOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

    const qkVString& GetElements() const { return m_Elements; }
    // Stores the record (the table owns it then) under the lower-cased name, replacing and deleting a record of
    // that name.
    void AddRecord(const qkString& name, CustomizeRepro* record);
    const CustomizeTemplateFile::Templates& GetRecords() const { return m_Records; }

    // The largest custom-graphics file or record file read.
    static constexpr uint32_t s_MaxFileBytes = 64u << 20;

private:
    qkVString m_Elements;
    CustomizeTemplateFile::Templates m_Records{100};
};
