// qsSoundDatabaseElement: an entry's keys, and its file image read through the runtime's file calls.
#include "qsSoundDatabaseElement.h"

#include "pfSoundDriver.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qsSoundEngine.h"
#include "qsSoundWave.h"

#include <cmath>
#include <cstring>

// Fills an entry's settings from a section of the definition file or, for a stream, from a bare
// file name, and manages the file image held for its sounds. Settings read from a section pass a
// check that swaps values out of range for defaults; a 3-D stream is reported there and then
// dropped by the database. Load brings the image in through the sound driver, and the use count
// lets the last Release free it unless the entry keeps it in memory. Destruction frees the image
// whatever the count.
qsSoundDatabaseElement::~qsSoundDatabaseElement()
{
    FreeImage();
}

void qsSoundDatabaseElement::ReadFromINI(qkINI& file, const qkString& section)
{
    const char* name = section.c_str();
    m_Name = section;
    // GetCurrentValue picks up the result of the GetValue call before it, so the two lines must
    // stay together.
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
    // USE_3D must have been read by now. Without it the distance keys are ignored and both
    // distances are 0.
    if (m_Settings.m_Is3D != 0)
    {
        m_Settings.m_MinDistance = file.GetFloat(name, "3D_MIN_DISTANCE", 1.0f);
        m_Settings.m_MaxDistance = file.GetFloat(name, "3D_MAX_DISTANCE", 1000000000.0f);
    }
    else
        m_Settings.m_MinDistance = m_Settings.m_MaxDistance = 0.0f;
    CheckSettings();
}

bool qsSoundDatabaseElement::IsRefused() const
{
    return m_Settings.m_Is3D != 0 && m_Settings.m_Streaming != 0;
}

void qsSoundDatabaseElement::CheckSettings()
{
    // The rules of the update and the levels work in 0 ... 100, the volume is kept as a signed byte and the
    // distance volume divides by maximum - minimum: a value outside them takes the key's default, told once.
    const char* name = m_Name.c_str();
    // A definition file therefore cannot give an entry the 101 or more that MakeRoom passes over.
    if (m_Settings.m_Priority < 0 || m_Settings.m_Priority > 100)
    {
        qkREPORT(qkERR_WARNING, "SoundDB: [%s] PRIORITY %d is not 0 to 100; 100 is used", name, m_Settings.m_Priority);
        m_Settings.m_Priority = 100;
    }
    if (m_Settings.m_Volume < 0 || m_Settings.m_Volume > 100)
    {
        qkREPORT(qkERR_WARNING, "SoundDB: [%s] VOLUME %d is not 0 to 100; 100 is used", name, m_Settings.m_Volume);
        m_Settings.m_Volume = 100;
    }
    // The value -1 passes as it is, while -5 or 60001 becomes -1.
    if (m_Settings.m_StartDelay != -1 && (m_Settings.m_StartDelay < 0 || m_Settings.m_StartDelay > MAX_START_DELAY))
    {
        qkREPORT(qkERR_WARNING, "SoundDB: [%s] START_DELAY %d is neither -1 nor 0 to 60000; -1 is used", name,
                 m_Settings.m_StartDelay);
        m_Settings.m_StartDelay = -1;
    }
    if (m_Settings.m_Is3D != 0)
    {
        const float minimum = m_Settings.m_MinDistance, maximum = m_Settings.m_MaxDistance;
        // The two distances are replaced together: 5 and 2 become 1 and 1e9, while 3 and 3 pass.
        // The negated comparisons are also true for NaN.
        if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum > 0.0f) || !(minimum <= maximum))
        {
            qkREPORT(qkERR_WARNING,
                     "SoundDB: [%s] 3D distances %g and %g are not 0 < minimum <= maximum; 1 and 1e9 "
                     "are used",
                     name, double(minimum), double(maximum));
            m_Settings.m_MinDistance = 1.0f;
            m_Settings.m_MaxDistance = 1000000000.0f;
        }
    }
    if (IsRefused())
        qkREPORT(qkERR_WARNING, "SoundDB: [%s] USE_3D with USE_STREAMING is refused: 3-D streams do not exist", name);
}

void qsSoundDatabaseElement::SetUpStream(const qkString& fileName)
{
    m_Name = fileName;
    m_FileName = fileName;
    // The reset comes first, or it would wipe the streaming flag set below.
    m_Settings = qsSoundSettings();
    m_Settings.m_Streaming = 1;
}

void qsSoundDatabaseElement::Load()
{
    pfSoundDriver* driver = qsGetSoundDriver();
    // A missing driver is handled like a missing file, through the size -1.
    const int64_t size = driver != nullptr ? driver->FileSize(m_FileName.c_str()) : -1;
    if (size < 0)
    {
        qkREPORT(qkERR_FAILED, "qsSoundDatabaseElement::Load () : cannot find file %s", m_FileName.c_str());
        return;
    }
    // A sample image is held whole in memory: one above 64 MiB is no sample (and would not fit the entry's size).
    if (size > MAX_IMAGE_SIZE)
    {
        qkREPORT(qkERR_FAILED, "qsSoundDatabaseElement::Load () : file too large %s", m_FileName.c_str());
        return;
    }
    // Freed after the size checks, so a missing or oversized file leaves the earlier image in
    // place, while a failed allocation or read leaves none.
    FreeImage();
    // An empty file still gets one byte, so the image is not null and IsReady answers true, with
    // an image size of 0.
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
    // The count before the decrement is tested: going from 2 to 1 keeps the image, going from 1 to
    // 0 frees it. A Release without its AddRef takes the count below zero and frees nothing.
    const int32_t before = m_UseCount--;
    if (before == 1 && m_Settings.m_KeepInMemory == 0)
        FreeImage();
}

void qsSoundDatabaseElement::FreeImage()
{
    if (m_Image != nullptr)
        qkFREE(m_Image);
    // Clearing the pointer lets FreeImage run again without a second free, as when the destructor
    // follows the last Release.
    m_Image = nullptr;
    m_ImageSize = 0;
}
