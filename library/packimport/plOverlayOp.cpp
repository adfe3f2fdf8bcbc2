// plOverlayOp: reading and checking the operation that adds a widget section to an overlay file.
#include "plOverlayOp.h"

#include "plImportOp.h"
#include "qkINI.h"
#include "qkIniEditable.h"

// Adds one widget section to an overlay file, with its values taken from the pack's Main.ini. Read
// collects them with defaults, Check vets the target first and then each value that will be
// written, and Apply runs the base's ApplyIniEdit, which calls EditIni on the loaded file. EditIni
// relies on Check having passed and tests no value again.
void plOverlayOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
    m_IniSection = ReadText(ini, section, "Section", "");
    m_Height = ini.GetInt(section.c_str(), "HEIGHT", 56);
    m_Width = ini.GetInt(section.c_str(), "WIDTH", 56);
    m_X = ini.GetInt(section.c_str(), "X", 0);
    m_Y = ini.GetInt(section.c_str(), "Y", 0);
    m_SkipList = ReadText(ini, section, "SKIP_LIST", "");
    m_ObjectCount = ini.GetInt(section.c_str(), "NB_OBJECTS", 1);
    m_FileName = ReadText(ini, section, "FILENAME", "");
}

int32_t plOverlayOp::Check()
{
    const int32_t result = CheckTarget();
    if (result != plResult_Success)
        return result;
    // IsSafeValue accepts an empty text, but a section needs a name, hence the second test. The
    // skip list and file name may be empty.
    if (!IsSafeValue(m_IniSection) || m_IniSection.IsEmpty())
        return RefuseValue("Section", m_IniSection);
    if (!IsSafeValue(m_SkipList))
        return RefuseValue("SKIP_LIST", m_SkipList);
    if (!IsSafeValue(m_FileName))
        return RefuseValue("FILENAME", m_FileName);
    // 0 and 4096 pass, -1 and 4097 don't. The report names all five keys, since the loop knows
    // only the number.
    const int32_t numbers[] = {m_Height, m_Width, m_X, m_Y, m_ObjectCount};
    for (const int32_t number : numbers)
        if (!IsSafeNumber(number))
        {
            qkString text;
            text.Sprintf("%d", number);
            return RefuseValue("HEIGHT, WIDTH, X, Y or NB_OBJECTS", text);
        }
    return plResult_Success;
}

int32_t plOverlayOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return ApplyIniEdit();
}

int32_t plOverlayOp::EditIni(qkIniEditable& ini, bool& save)
{
    const char* section = m_IniSection.c_str();
    // A widget that is there already (a second import of the pack) is left as it is.
    if (ini.HasSection(section))
    {
        // ApplyIniEdit then returns success without saving, so the file and its backup stay
        // untouched.
        save = false;
        return plResult_Success;
    }
    ini.SetInt(section, "HEIGHT", m_Height);
    ini.SetInt(section, "WIDTH", m_Width);
    ini.SetInt(section, "X", m_X);
    ini.SetInt(section, "Y", m_Y);
    // An empty skip list leaves the key out, while FILENAME is written even when empty.
    if (!m_SkipList.IsEmpty())
        ini.SetString(section, "SKIP_LIST", m_SkipList);
    ini.SetInt(section, "NB_OBJECTS", m_ObjectCount);
    ini.SetString(section, "FILENAME", m_FileName);
    return plResult_Success;
}
