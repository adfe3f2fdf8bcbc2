// plTreeRootOp: the operation that adds a prototype to a section of a construction-tree list.
#pragma once

#include "plImportOperation.h"

// The operation that adds a prototype to a section of a construction-tree list (kind TreeRoot): the first free key
// prototype<n> of the section, unless a key of the run names the prototype already.
class plTreeRootOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

    const qkString& GetIniSection() const { return m_IniSection; }
    const qkString& GetAddPrototype() const { return m_AddPrototype; }

protected:
    int32_t EditIni(qkIniEditable& ini, bool& save) override;

private:
    qkString m_IniSection;
    qkString m_AddPrototype;
};
