// simDifficulty: the 47 difficulty settings of the city, read from Difficulty.ini, and their block.
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// The difficulty settings, each with one value per difficulty (easy, medium, hard): 27 numbers and 20 flags,
// made in a fixed order. The loader reads their values from Difficulty.ini (a section per setting, keys EASY,
// MEDIUM and HARD) and then the difficulty block from player.ini. The one instance is published through a
// global pointer while it lives.
class simDifficulty
{
public:
    static constexpr uint32_t SETTING_COUNT = 47;
    static constexpr uint32_t NUMBER_COUNT = 27;
    static constexpr uint32_t FLAG_COUNT = 20;
    // The value a missing number reads as.
    static constexpr float MISSING_NUMBER = 999999.0f;

    // One setting: its key and display text, its three values and the two fields of its block.
    struct Setting
    {
        qkString m_Key;
        qkString m_Text;
        // The localised label, looked up under the key when the settings are named.
        qkUniString m_Label;
        bool m_IsFlag = false;
        float m_Numbers[3] = {};
        bool m_Flags[3] = {};
        uint8_t m_BlockByte = 1;
        uint32_t m_BlockWord = 1;
    };

    simDifficulty();
    ~simDifficulty();
    simDifficulty(const simDifficulty&) = delete;
    simDifficulty& operator=(const simDifficulty&) = delete;

    // The published instance, or null.
    static simDifficulty* Get();

    // Registers the settings under their keys and reads the two files (a path that is null or does not open
    // is skipped: every number then reads as missing, every flag as true). True when Difficulty.ini was read.
    bool Load(const char* difficultyFile, const char* playerFile);
    // Load with the files of the virtual file table.
    bool LoadDefault();

    // The difficulty block: written with the version word 0 and the game mode's suspend flag; on reading, a
    // non-zero word or byte ends the block, and a setting's tag other than 0 and 1 ends it too. False when the
    // stream ended inside it.
    bool Serialize(qkStreamIO& stream);

    // The key of the setting of that index (0 to 46, in the order of construction), and whether it is a flag.
    static qkString SettingKey(uint32_t index);
    static bool IsFlagSetting(uint32_t index);

    uint32_t GetSettingCount() const { return static_cast<uint32_t>(m_Settings.size()); }
    const Setting* GetSetting(uint32_t index) const { return index < m_Settings.size() ? &m_Settings[index] : nullptr; }
    const Setting* FindSetting(const char* key) const;
    // The value of a number or flag for difficulty 0 (easy) to 2 (hard); the default for an unknown key.
    float GetNumber(const char* key, int32_t difficulty, float defaultValue) const;
    bool GetFlag(const char* key, int32_t difficulty, bool defaultValue) const;
    // The current difficulty level (0 easy, 1 medium, 2 hard), which the record carries; a level outside 0 to 2
    // keeps 1.
    uint32_t GetLoaderWord() const { return m_LoaderWord; }
    int32_t GetLevel() const { return int32_t(m_LoaderWord); }
    void SetLevel(int32_t level) { m_LoaderWord = level >= 0 && level <= 2 ? uint32_t(level) : 1u; }
    // The value of a setting at the current level.
    float GetCurrentNumber(const char* key, float defaultValue) const
    {
        return GetNumber(key, GetLevel(), defaultValue);
    }
    bool GetCurrentFlag(const char* key, bool defaultValue) const { return GetFlag(key, GetLevel(), defaultValue); }

private:
    bool ReadDifficultyFile(const char* path);
    void ReadPlayerFile(const char* path);

    qkVector<Setting> m_Settings;
    // The current level, which the loader sets to 1 (medium).
    uint32_t m_LoaderWord = 1;
};
