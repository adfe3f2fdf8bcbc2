// shdFXDefines: the preprocessor defines handed to the effect compiler.
#pragma once

#include "qkVector.h"

#include <utility>

// (name, value) pairs of texts the list does not own, always closed by the empty pair (none, none).
class shdFXDefines
{
public:
    using Define = std::pair<const char*, const char*>;

    shdFXDefines() { m_Defines.push_back(Define(nullptr, nullptr)); }
    // Writes the pair over the closing one and closes the list again.
    void Add(const char* name, const char* value)
    {
        m_Defines.back() = Define(name, value);
        m_Defines.push_back(Define(nullptr, nullptr));
    }
    const Define* GetDefines() const { return m_Defines.data(); }
    uint32_t GetCount() const { return uint32_t(m_Defines.size()) - 1; }

private:
    qkVector<Define> m_Defines;
};
