// plLargeBuildingsOp: the operation that adds buildings to the large-buildings list.
#pragma once

#include "plImportOperation.h"
#include "qkVString.h"

// The operation that adds buildings to the large-buildings list (kind LargeBuildings): each element not
// listed yet (in any case) under a free key Keep<n> of the section LARGEBUILDINGS.
class plLargeBuildingsOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

    const qkVString& GetElements() const { return m_Elements; }

protected:
    int32_t EditIni(qkIniEditable& ini, bool& save) override;

private:
    qkVString m_Elements;
};
