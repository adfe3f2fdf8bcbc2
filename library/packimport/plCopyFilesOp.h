// plCopyFilesOp: the operation that copies files of the pack into a folder of the data folder.
#pragma once

#include "plImportOperation.h"
#include "qkVString.h"

// The operation that copies files of the pack into a folder of the data folder (kinds BuildingGraph, CustomizeGraph,
// IconGraph, BuildingXml and CustomizeXml). Its keys are read and checked here; applying it reports that its body is
// still to come, and fails without writing.
class plCopyFilesOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

    const qkVString& GetElements() const { return m_Elements; }

private:
    qkVString m_Elements;
};
