// pfRegistry: the user-specific registry values of the platform, kept in a settings file of the user.
#pragma once

#include <cstdint>
#include <string>

// Value types and the write flag that the registry functions take (the numbers of the system they replace).
enum : uint32_t
{
    pfREG_NONE = 0,
    pfREG_SZ = 1,
    pfSHREGSET_FORCE_HKCU = 0x00000002,
};

// Results of the registry functions: 0 is success, as on the system they replace.
enum : int32_t
{
    pfREG_OK = 0,
    pfREG_NOT_FOUND = 2,
    pfREG_WRITE_FAULT = 29,
    pfREG_MORE_DATA = 234,
};

// The setting that moves the settings file (tests point it at a temporary file).
#define pfREGISTRY_SETTING "VH_REGISTRY_FILE"

// An open user-specific key: a path of names separated by '\' (or '/'), compared without regard to case.
// Opening never touches the file; a key exists in the file once a value has been written under it.
class pfRegKey
{
public:
    explicit pfRegKey(const char* path);
    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Path;
};

// The settings file: the setting VH_REGISTRY_FILE when it is set and not empty, else "Varnholm/registry.ini"
// in the user's configuration folder ($XDG_CONFIG_HOME, else $HOME/.config).
std::string pfRegistryFilePath();

// Writes the value under the key into the user's file (the only place values are kept, so every write is a
// write of the user's own value). The file is rewritten whole through a temporary file and a rename, so that
// a failed write leaves the old file. pfREG_OK, or pfREG_WRITE_FAULT when the file cannot be written.
int32_t pfRegWriteUSValue(const pfRegKey& key, const char* name, uint32_t type, const void* data, uint32_t size,
                          uint32_t flags);

// Reads the value under the key: its type (when type is not null), and up to *size bytes into data, *size
// then holding the value's byte count. pfREG_MORE_DATA when the buffer is too small (the first *size bytes
// are copied, *size becomes the full count); pfREG_NOT_FOUND when the value does not exist, in which case a
// default given (not null) is copied instead and the result is pfREG_OK. ignoreUser is accepted for the
// shape of the call; all values are the user's.
int32_t pfRegQueryUSValue(const pfRegKey& key, const char* name, uint32_t* type, void* data, uint32_t* size,
                          bool ignoreUser, const void* defaultData, uint32_t defaultSize);
