// qsSoundDatabaseElement: a named entry of the sound database: its settings, its file and the file's image.
#pragma once

#include "qkString.h"
#include "qsSoundSettings.h"

#include <cstdint>

class qkINI;
class qsSoundDatabase;

// Read from one section of the sound definition file. The file image is loaded by the first sound that needs
// it and freed when the last one goes, unless KEEP_IN_MEMORY holds it until the database lets everything go.
class qsSoundDatabaseElement
{
public:
    explicit qsSoundDatabaseElement(qsSoundDatabase* owner) : m_Owner(owner) {}
    ~qsSoundDatabaseElement();
    qsSoundDatabaseElement(const qsSoundDatabaseElement&) = delete;
    qsSoundDatabaseElement& operator=(const qsSoundDatabaseElement&) = delete;

    // The largest file image and start delay an entry takes.
    static constexpr int64_t MAX_IMAGE_SIZE = 64 * 1024 * 1024;
    static constexpr int32_t MAX_START_DELAY = 60000;

    // Reads the keys and checks them: a priority or volume outside 0 to 100, a start delay neither -1 nor 0 to
    // 60,000, 3-D distances that are not finite with 0 < minimum <= maximum take the default, told.
    void ReadFromINI(qkINI& file, const qkString& section);
    // A 3-D stream entry, which the database does not take.
    bool IsRefused() const;
    // A streaming entry of the file name with every other setting at its default.
    void SetUpStream(const qkString& fileName);
    void Load();
    void AddRef() { ++m_UseCount; }
    void Release();
    bool IsReady() const { return m_Settings.m_Streaming != 0 || m_Image != nullptr; }
    void FreeImage();
    // The playlist plays its tracks once each.
    void SetLoop(bool loop) { m_Settings.m_Loop = loop ? 1 : 0; }

    int32_t GetUseCount() const { return m_UseCount; }
    const uint8_t* GetImage() const { return m_Image; }
    int32_t GetImageSize() const { return m_ImageSize; }
    const qkString& GetName() const { return m_Name; }
    const qkString& GetFileName() const { return m_FileName; }
    const qsSoundSettings& GetSettings() const { return m_Settings; }
    qsSoundDatabase* GetOwner() const { return m_Owner; }

private:
    void CheckSettings();

    int32_t m_UseCount = 0;
    uint8_t* m_Image = nullptr;
    int32_t m_ImageSize = 0;
    qsSoundDatabase* m_Owner;
    qkString m_Name;
    qsSoundSettings m_Settings;
    qkString m_FileName = "NULL";
};
