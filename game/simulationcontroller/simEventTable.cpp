// simEventTable: the city events, read from the event files of the data folder.
#include "simEventTable.h"

#include "qkFileSystem.h"

namespace {

simEventTable* s_Instance = nullptr;

} // namespace

simEventTable::simEventTable()
{
    s_Instance = this;
}

simEventTable::~simEventTable()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simEventTable* simEventTable::Get()
{
    return s_Instance;
}

uint32_t simEventTable::LoadEventFiles(const char* folder)
{
    m_Files.clear();
    qkListFiles(m_Files, qkString(folder), qkString("*.evt"), false, true, false);
    return static_cast<uint32_t>(m_Files.size());
}
