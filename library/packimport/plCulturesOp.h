// plCulturesOp: the operation that adds a word to a culture list.
#pragma once

#include "plImportOperation.h"

// The operation that adds a word to a culture list (kind Cultures): the word list under the key Field of the
// section, rewritten as every word followed by one blank, the new word last when it was not listed.
class plCulturesOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

    const qkString& GetIniSection() const { return m_IniSection; }
    const qkString& GetField() const { return m_Field; }
    const qkString& GetAddPrototype() const { return m_AddPrototype; }

protected:
    int32_t EditIni(qkIniEditable& ini, bool& save) override;

private:
    qkString m_IniSection;
    qkString m_Field;
    qkString m_AddPrototype;
};
