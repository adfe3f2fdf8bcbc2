// plCopyFilesOp: the operation that copies files of the pack into a folder of the data folder.
#pragma once

#include "plImportOperation.h"
#include "qkVString.h"

#include <cstddef>
#include <cstdint>

// The operation that copies files of the pack into a folder of the data folder (kinds BuildingGraph, CustomizeGraph,
// IconGraph, BuildingXml and CustomizeXml). Each element (a plain relative name of the pack, kept in its case) goes
// below the target folder, which is made when missing; an element's own sub-folder is not made.
class plCopyFilesOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

    const qkVString& GetElements() const { return m_Elements; }

    static constexpr size_t s_MaxElementLength = 128;
    static constexpr uint32_t s_MaxElementBytes = 256u << 20;

private:
    qkVString m_Elements;
};
