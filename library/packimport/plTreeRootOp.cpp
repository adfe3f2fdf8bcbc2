// plTreeRootOp: reading and checking the operation that adds a prototype to a section of a construction-tree list.
#include "plTreeRootOp.h"

#include "plImportOp.h"
#include "qkINI.h"
#include "qkIniEditable.h"

#include <strings.h>

// Adds a prototype name to a numbered list of keys in one ini section, both names coming from the
// pack. Read stores them, and Check must accept them before Apply runs, because EditIni uses them
// as they stand. Apply hands over to ApplyIniEdit, and EditIni holds the edit itself.
void plTreeRootOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
    m_IniSection = ReadText(ini, section, "Section", "");
    m_AddPrototype = ReadText(ini, section, "AddPrototype", "");
}

int32_t plTreeRootOp::Check()
{
    const int32_t result = CheckTarget();
    if (result != plResult_Success)
        return result;
    if (!IsSafeValue(m_IniSection))
        return RefuseValue("Section", m_IniSection);
    if (!IsPlainName(m_AddPrototype))
        return RefuseValue("AddPrototype", m_AddPrototype);
    return plResult_Success;
}

int32_t plTreeRootOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return ApplyIniEdit();
}

int32_t plTreeRootOp::EditIni(qkIniEditable& ini, bool& save)
{
    const char* section = m_IniSection.c_str();
    if (!ini.HasSection(section))
        return plResult_CantFindIniSection;
    qkString key;
    // With prototype0, prototype1 and prototype3 present, the run ends at prototype2, which is
    // taken; prototype3 is not compared. GetCurrentValue names no key, so it has to follow HasKey
    // for the key in question.
    for (uint32_t n = 0;; ++n)
    {
        key.Sprintf("prototype%u", n);
        if (!ini.HasKey(section, key.c_str()))
            break;
        // Listed already (in any case): the file stays as it is.
        if (strcasecmp(ini.GetCurrentValue().c_str(), m_AddPrototype.c_str()) == 0)
        {
            save = false;
            return plResult_Success;
        }
    }
    ini.SetString(section, key.c_str(), m_AddPrototype);
    return plResult_Success;
}
