// qsSoundDatabaseElement: an entry's keys, and its file image read through the runtime's file calls.
#include "qsSoundDatabaseElement.h"

#include "pfSoundDriver.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qsSoundEngine.h"
#include "qsSoundWave.h"

#include <cstring>

qsSoundDatabaseElement::~qsSoundDatabaseElement()
{
    FreeImage();
}

void qsSoundDatabaseElement::ReadFromINI(qkINI& file, const qkString& section)
{
    const char* name = section.c_str();
    m_Name = section;
    file.GetValue(name, "FILENAME", "NULL");
    m_FileName = file.GetCurrentValue();
    m_Settings.m_UserParam = file.GetInt(name, "USER_PARAM", -1);
    m_Settings.m_Priority = file.GetInt(name, "PRIORITY", 100);
    m_Settings.m_StartDelay = file.GetInt(name, "START_DELAY", -1);
    m_Settings.m_Category = file.GetInt(name, "CATEGORY", -1);
    m_Settings.m_Streaming = file.GetBool(name, "USE_STREAMING", false) ? 1 : 0;
    m_Settings.m_Is3D = file.GetBool(name, "USE_3D", false) ? 1 : 0;
    m_Settings.m_Loop = file.GetBool(name, "LOOP", false) ? 1 : 0;
    m_Settings.m_KeepInMemory = file.GetBool(name, "KEEP_IN_MEMORY", false) ? 1 : 0;
    m_Settings.m_Volume = file.GetInt(name, "VOLUME", 100);
    if (m_Settings.m_Is3D != 0)
    {
        m_Settings.m_MinDistance = file.GetFloat(name, "3D_MIN_DISTANCE", 1.0f);
        m_Settings.m_MaxDistance = file.GetFloat(name, "3D_MAX_DISTANCE", 1000000000.0f);
    }
    else
        m_Settings.m_MinDistance = m_Settings.m_MaxDistance = 0.0f;
}

void qsSoundDatabaseElement::SetUpStream(const qkString& fileName)
{
    m_Name = fileName;
    m_FileName = fileName;
    m_Settings = qsSoundSettings();
    m_Settings.m_Streaming = 1;
}

void qsSoundDatabaseElement::Load()
{
    pfSoundDriver* driver = qsGetSoundDriver();
    const int64_t size = driver != nullptr ? driver->FileSize(m_FileName.c_str()) : -1;
    if (size < 0)
    {
        qkREPORT(qkERR_FAILED, "qsSoundDatabaseElement::Load () : cannot find file %s", m_FileName.c_str());
        return;
    }
    // Images above 2 GiB do not fit the entry's size; a sample that long is no sample.
    if (size > 0x7FFFFFFF)
    {
        qkREPORT(qkERR_FAILED, "qsSoundDatabaseElement::Load () : file too large %s", m_FileName.c_str());
        return;
    }
    FreeImage();
    uint8_t* image = static_cast<uint8_t*>(qkMALLOC(qsSoundEngine::MEM_CATEGORY, size_t(size > 0 ? size : 1)));
    if (image == nullptr)
        return;
    std::memset(image, 0, size_t(size > 0 ? size : 1));
    if (!driver->FileRead(m_FileName.c_str(), image, size))
    {
        qkFREE(image);
        qkREPORT(qkERR_FAILED, "qsSoundDatabaseElement::Load () : cannot find file %s", m_FileName.c_str());
        return;
    }
    m_Image = image;
    m_ImageSize = int32_t(size);
}

void qsSoundDatabaseElement::Release()
{
    const int32_t before = m_UseCount--;
    if (before == 1 && m_Settings.m_KeepInMemory == 0)
        FreeImage();
}

void qsSoundDatabaseElement::FreeImage()
{
    if (m_Image != nullptr)
        qkFREE(m_Image);
    m_Image = nullptr;
    m_ImageSize = 0;
}
