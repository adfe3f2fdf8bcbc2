// plCulturesOp: the operation that adds a word to a culture list.
#pragma once

#include "plImportOperation.h"

// The operation that adds a word to a culture list (kind Cultures). Its keys are read and checked here; applying it
// reports that its body is still to come, and fails without writing.
class plCulturesOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

    const qkString& GetIniSection() const { return m_IniSection; }
    const qkString& GetField() const { return m_Field; }
    const qkString& GetAddPrototype() const { return m_AddPrototype; }

private:
    qkString m_IniSection;
    qkString m_Field;
    qkString m_AddPrototype;
};
