// plCulturesOp: reading and checking the operation that adds a word to a culture list.
#include "plCulturesOp.h"

#include "plImportOp.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkVString.h"

#include <strings.h>

// Adds one word to a word list kept under a key of an ini section. Read takes the section, key and
// word from the operation's own section, Check validates the target and then these values, and
// Apply goes through the base's ApplyIniEdit, while EditIni holds the change itself.
void plCulturesOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
    m_IniSection = ReadText(ini, section, "Section", "");
    m_Field = ReadText(ini, section, "Field", "");
    m_AddPrototype = ReadText(ini, section, "AddPrototype", "");
}

int32_t plCulturesOp::Check()
{
    const int32_t result = CheckTarget();
    if (result != plResult_Success)
        return result;
    if (!IsSafeValue(m_IniSection))
        return RefuseValue("Section", m_IniSection);
    if (!IsSafeValue(m_Field) || m_Field.IsEmpty())
        return RefuseValue("Field", m_Field);
    if (!IsPlainName(m_AddPrototype))
        return RefuseValue("AddPrototype", m_AddPrototype);
    return plResult_Success;
}

int32_t plCulturesOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return ApplyIniEdit();
}

int32_t plCulturesOp::EditIni(qkIniEditable& ini, bool& save)
{
    (void)save;
    const char* section = m_IniSection.c_str();
    // A section that is missing is an error and is not created.
    if (!ini.HasSection(section))
        return plResult_CantFindIniSection;
    qkVString words;
    ini.GetStringList(section, m_Field.c_str(), words);
    bool listed = false;
    // Case is ignored, so "Roman" counts as listed when "roman" is added, and the list's own
    // spelling stays.
    for (const qkString& word : words)
        listed = listed || strcasecmp(word.c_str(), m_AddPrototype.c_str()) == 0;
    if (!listed)
        words.push_back(m_AddPrototype);
    // Every word followed by one blank, also when nothing was added (the list's spacing made even).
    qkString value;
    // With "greek" and "roman" listed, adding "gaul" gives "greek roman gaul ", the last blank
    // included.
    for (const qkString& word : words)
    {
        value.Append(word);
        value.Append(" ");
    }
    ini.SetString(section, m_Field.c_str(), value);
    return plResult_Success;
}
