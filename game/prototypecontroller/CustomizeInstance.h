// CustomizeInstance: the customization graphics that one placed building drew from its template.
#pragma once

#include "CustomizePart.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

class CustomizeRepro;
class qkStreamIO;

// The parts of one placed building, each the graphic on one dummy of its model. Its entity owns it and
// registers it with the customizable graphics, which switch its parts between day and night. Its block is
// saved with the entity; the parts' scene objects are built again from the names and indices it keeps.
class CustomizeInstance
{
public:
    CustomizeInstance() = default;
    ~CustomizeInstance();
    CustomizeInstance(const CustomizeInstance&) = delete;
    CustomizeInstance& operator=(const CustomizeInstance&) = delete;

    // Destroys every part and empties the list.
    void Clear();
    // Appends to out each dummy name of the template's elements that contains the pattern (case-sensitive)
    // and that no part of the instance occupies (compared without regard to case); returns out's length.
    uint32_t FreeDummies(const char* pattern, const CustomizeRepro& repro, qkVString& out) const;
    // Removes every part of the decoration kind.
    void RemoveDecorationParts();
    // The instance block: a tagged section of version 0 with the part count and each part's record.
    // Reading replaces the parts only when the whole block was read; a count that cannot fit in what is left
    // of the stream is refused with a report. False on a cut or refused block.
    bool Serialize(qkStreamIO& stream);

    void AppendPart(const CustomizePart& part) { m_Parts.push_back(part); }
    uint32_t GetPartCount() const { return static_cast<uint32_t>(m_Parts.size()); }
    const CustomizePart& GetPart(uint32_t index) const { return m_Parts[index]; }

private:
    qkVector<CustomizePart> m_Parts;
};
