// plLargeBuildingsOp: reading and checking the operation that adds buildings to the large-buildings list.
#include "plLargeBuildingsOp.h"

#include "plImportOp.h"
#include "qkINI.h"
#include "qkIniEditable.h"

// Adds the pack's elements to the numbered Keep keys of a data file. Read lowers their case, Check
// vets the target and each element, and Apply hands over to the base's ApplyIniEdit, which calls
// EditIni on the loaded file.
void plLargeBuildingsOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
    m_Elements.clear();
    ini.GetStringList(section.c_str(), "Elements", m_Elements);
    for (qkString& element : m_Elements)
        element.MakeLower();
}

int32_t plLargeBuildingsOp::Check()
{
    const int32_t result = CheckTarget();
    if (result != plResult_Success)
        return result;
    for (const qkString& element : m_Elements)
        if (!IsSafeValue(element))
            return RefuseValue("Elements", element);
    return plResult_Success;
}

int32_t plLargeBuildingsOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return ApplyIniEdit();
}

int32_t plLargeBuildingsOp::EditIni(qkIniEditable& ini, bool& save)
{
    (void)save;
    // The section is never created here; without it the apply stops with 7 and the file stays
    // unsaved.
    if (!ini.HasSection("LARGEBUILDINGS"))
        return plResult_CantFindIniSection;
    qkString key;
    for (const qkString& element : m_Elements)
    {
        bool listed = false;
        uint32_t n = 0;
        // The first missing number ends the search and leaves its name in key. With Keep0 and
        // Keep1 holding other buildings, the element goes under Keep2.
        for (;; ++n)
        {
            key.Sprintf("Keep%u", n);
            if (!ini.GetValue("LARGEBUILDINGS", key.c_str(), nullptr))
                break;
            qkString value = ini.GetCurrentValue();
            value.MakeLower();
            if (value == element)
            {
                listed = true;
                break;
            }
        }
        if (!listed)
            ini.SetString("LARGEBUILDINGS", key.c_str(), element);
    }
    // Saved also when nothing was added.
    return plResult_Success;
}
