// plCustomGraphicsOp: the operation that merges customization records of the pack into the custom-graphics file.
#pragma once

#include "plImportOperation.h"
#include "qkVString.h"

// The operation that merges customization records of the pack into the custom-graphics file (kind CG). Its keys are
// read and checked here; applying it reports that its body is still to come, and fails without writing.
class plCustomGraphicsOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

    const qkVString& GetElements() const { return m_Elements; }

private:
    qkVString m_Elements;
};
