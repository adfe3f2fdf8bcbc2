// plOverlayOp: reading and checking the operation that adds a widget section to an overlay file.
#include "plOverlayOp.h"

#include "plImportOp.h"
#include "qkINI.h"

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
    return CheckTarget();
}

int32_t plOverlayOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return NotYetApplied("plOverlayOp::Apply");
}
