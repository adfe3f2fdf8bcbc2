// plLargeBuildingsOp: the operation that adds buildings to the large-buildings list.
#pragma once

#include "plImportOperation.h"
#include "qkVString.h"

// The operation that adds buildings to the large-buildings list (kind LargeBuildings). Its keys are read and checked
// here; applying it reports that its body is still to come, and fails without writing.
class plLargeBuildingsOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

    const qkVString& GetElements() const { return m_Elements; }

private:
    qkVString m_Elements;
};
