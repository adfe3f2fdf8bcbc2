// SimEvents: the city events, read from the event files of the data folder.
#include "SimEvents.h"

#include "qkFileSystem.h"

namespace {

SimEvents* s_Instance = nullptr;

} // namespace

SimEvents::SimEvents()
{
    s_Instance = this;
}

SimEvents::~SimEvents()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

SimEvents* SimEvents::Get()
{
    return s_Instance;
}

uint32_t SimEvents::LoadEventFiles(const char* folder)
{
    m_Files.clear();
    qkListFiles(m_Files, qkString(folder), qkString("*.evt"), false, true, false);
    return static_cast<uint32_t>(m_Files.size());
}
