// qiKeyTranslator: the names of the virtual keys and the per-scan-code table read from key files.
#pragma once

#include "qkString.h"

#include <cstdint>

// Keeps a name for every virtual-key code (read back by the input bindings to find keys by name) and, per
// scan code, a description, a flag and three characters loaded from key files.
class qiKeyTranslator
{
public:
    enum : uint32_t
    {
        KeyCount = 256,
        SpaceScanCode = 57,
    };

    qiKeyTranslator();
    virtual ~qiKeyTranslator();
    qiKeyTranslator(const qiKeyTranslator&) = delete;
    qiKeyTranslator& operator=(const qiKeyTranslator&) = delete;

    // Makes the program's one translator, publishes it, registers it as a singleton of the core and registers
    // the console instruction "qiKeyLoad" (when the instruction registry exists).
    static qiKeyTranslator* Create();
    static qiKeyTranslator* Get() { return s_Translator; }

    // Every name "-", then the named codes.
    void BuildKeyNames();
    // The first code from 0 to 254 whose name equals the name without regard to case; 255 when none does.
    uint8_t FindKeyByName(const char* name) const;
    // Reads a key file into the scan-code tables; false when the file cannot be read.
    bool LoadKeyFile(const char* path);

    const qkString& GetKeyName(uint8_t code) const { return m_KeyNames[code]; }
    const qkString& GetDescription(uint8_t scanCode) const { return m_Descriptions[scanCode]; }
    uint8_t GetFlag(uint8_t scanCode) const { return m_Flags[scanCode]; }
    // The first, second or third character (index 0 to 2) of a scan code.
    uint8_t GetCharacter(uint8_t scanCode, uint32_t index) const { return m_Characters[index % 3][scanCode]; }

private:
    static qiKeyTranslator* s_Translator;

    qkString m_Descriptions[KeyCount];
    uint8_t m_Flags[KeyCount] = {};
    uint8_t m_Characters[3][KeyCount] = {};
    qkString m_KeyNames[KeyCount];
};
