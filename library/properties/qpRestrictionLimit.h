// qpRestrictionLimit: the range restrictions "Limit_f32", "Limit_s32" and "Limit_u32".
#pragma once

#include "qpRestriction.h"

#include <cstdint>

// A closed range [Min, Max] of one number type; values outside are clamped into it (a float NaN is never
// inside and stays a NaN). The XML and registry forms hold "Min" and "Max" as number text.
template <class T> class qpRestrictionLimit : public qpTypedRestriction<T>
{
public:
    qpRestrictionLimit() = default;
    qpRestrictionLimit(T minimum, T maximum) : m_Min(minimum), m_Max(maximum) {}

    uint32_t GetType() const override;
    uint32_t GetKind() const override;
    const char* GetName() const override;
    bool SerializeXML(qkXMLNode& node, int32_t mode) override;
    bool SerializeRegistry(const pfRegKey& key, int32_t mode) override;
    bool IsOk(const T* value) const override { return m_Min <= *value && *value <= m_Max; }
    // Below Min becomes Min, above Max becomes Max; with Min above Max every value not below Min becomes Max.
    bool Correct(T* value) const override
    {
        if (*value < m_Min)
            *value = m_Min;
        else if (*value > m_Max || m_Min > m_Max)
            *value = m_Max;
        return true;
    }

    T GetMin() const { return m_Min; }
    T GetMax() const { return m_Max; }
    void SetRange(T minimum, T maximum)
    {
        m_Min = minimum;
        m_Max = maximum;
    }

private:
    // The text of one limit, and the limit read from a text (unchanged when the text holds no number).
    static void Format(T value, qkString& out);
    static void Parse(const qkString& text, T& value);

    T m_Min = 0;
    T m_Max = 0;
};

using qpRestrictionLimitF32 = qpRestrictionLimit<float>;
using qpRestrictionLimitS32 = qpRestrictionLimit<int32_t>;
using qpRestrictionLimitU32 = qpRestrictionLimit<uint32_t>;

extern template class qpRestrictionLimit<float>;
extern template class qpRestrictionLimit<int32_t>;
extern template class qpRestrictionLimit<uint32_t>;
