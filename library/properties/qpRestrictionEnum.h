// qpRestrictionEnum: the "Enum" restriction, a closed list of allowed texts.
#pragma once

#include "qkSTLAllocator.h"
#include "qkString.h"
#include "qpRestriction.h"

#include <set>

// A text value must be one of the allowed texts, compared without regard to case; nothing corrects it. The
// texts are kept in the order of qkString (empty first, then case-insensitive), and the XML and registry
// forms join them with '|' in "Vals".
class qpRestrictionEnum : public qpTypedRestriction<qkString>
{
public:
    using TextSet = std::set<qkString, qkStringLess, qkSTLAllocator<qkString>>;

    uint32_t GetType() const override;
    uint32_t GetKind() const override;
    const char* GetName() const override;
    bool SerializeXML(qkXMLNode& node, int32_t mode) override;
    bool SerializeRegistry(const pfRegKey& key, int32_t mode) override;
    bool IsOpen() const override { return false; }
    bool IsOk(const qkString* value) const override { return m_Values.count(*value) != 0; }
    bool Correct(qkString*) const override { return false; }

    // Adds one allowed text (texts equal without regard to case count once).
    void AddValue(const char* text) { m_Values.insert(qkString(text)); }
    const TextSet& GetValues() const { return m_Values; }
    // The texts joined with '|', in set order.
    void JoinValues(qkString& out) const;
    // Empties the set and fills it from a "Vals" text: each text after a '|', from the last one back (an
    // empty text too), then what is left before the first '|' when it is not empty.
    void SplitValues(const qkString& text);

private:
    TextSet m_Values;
};
