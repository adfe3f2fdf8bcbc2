// smoMobilierSet: the street furniture of one road segment, so far the flag that tells the furniture manager
// to refill it.
#pragma once

#include <cstdint>

// The furniture of one segment. The segment raises the changed flag when an entity is linked to or unlinked
// from it; the furniture manager reads and clears it.
class smoMobilierSet
{
public:
    void MarkChanged() { m_bChanged = 1; }
    bool IsChanged() const { return m_bChanged != 0; }
    void ClearChanged() { m_bChanged = 0; }

private:
    uint8_t m_bChanged = 0;
};
