// qpRestrictionLimit: the kinds, names and the XML and registry forms of the range restrictions.
#include "qpRestrictionLimit.h"

#include "qkString.h"
#include "qkXMLNode.h"
#include "qpValueText.h"
#include "qpValueTypes.h"

#include <type_traits>

template <class T> uint32_t qpRestrictionLimit<T>::GetType() const
{
    if constexpr (std::is_same_v<T, float>)
        return qpTYPE_F32;
    else if constexpr (std::is_same_v<T, int32_t>)
        return qpTYPE_S32;
    else
        return qpTYPE_U32;
}

template <class T> uint32_t qpRestrictionLimit<T>::GetKind() const
{
    if constexpr (std::is_same_v<T, float>)
        return qpRESTRICTION_LIMIT_F32;
    else if constexpr (std::is_same_v<T, int32_t>)
        return qpRESTRICTION_LIMIT_S32;
    else
        return qpRESTRICTION_LIMIT_U32;
}

template <class T> const char* qpRestrictionLimit<T>::GetName() const
{
    if constexpr (std::is_same_v<T, float>)
        return "Limit_f32";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "Limit_s32";
    else
        return "Limit_u32";
}

// Float limits are written in the shortest form that reads back to the same float.
template <class T> void qpRestrictionLimit<T>::Format(T value, qkString& out)
{
    if constexpr (std::is_same_v<T, float>)
    {
        out.Assign("");
        qpAppendFloat(out, value);
    }
    else if constexpr (std::is_same_v<T, int32_t>)
        out.Sprintf("%d", value);
    else
        out.Sprintf("%u", value);
}

// The unsigned limit keeps the 32 bits of the signed number read; a text without a number changes nothing.
template <class T> void qpRestrictionLimit<T>::Parse(const qkString& text, T& value)
{
    uint32_t position = 0;
    if constexpr (std::is_same_v<T, float>)
        qpReadFloat(text, position, value);
    else
    {
        int32_t read = 0;
        if (text.qkParseNextInt(read, position))
            value = static_cast<T>(read);
    }
}

template <class T> bool qpRestrictionLimit<T>::SerializeXML(qkXMLNode& node, int32_t mode)
{
    qpRestriction::SerializeXML(node, mode);
    qkString text;
    if (mode == qpRESTRICTION_WRITE)
    {
        Format(m_Min, text);
        node.XML_AddAttribute("Min", text.c_str());
        Format(m_Max, text);
        node.XML_AddAttribute("Max", text.c_str());
    }
    else if (mode == qpRESTRICTION_READ)
    {
        qkString maxText;
        if (!qpRestriction::ReadAttribute(node, "Min", text) || !qpRestriction::ReadAttribute(node, "Max", maxText))
            return false;
        Parse(text, m_Min);
        Parse(maxText, m_Max);
    }
    return true;
}

template <class T> bool qpRestrictionLimit<T>::SerializeRegistry(const pfRegKey& key, int32_t mode)
{
    if (!qpRestriction::SerializeRegistry(key, mode))
        return false;
    qkString text;
    if (mode == qpRESTRICTION_WRITE)
    {
        Format(m_Min, text);
        if (!qpRestriction::WriteRegistryText(key, "Min", text.c_str()))
            return false;
        Format(m_Max, text);
        return qpRestriction::WriteRegistryText(key, "Max", text.c_str());
    }
    if (mode == qpRESTRICTION_READ)
    {
        if (!qpRestriction::ReadRegistryText(key, "Min", text))
            return false;
        Parse(text, m_Min);
        if (!qpRestriction::ReadRegistryText(key, "Max", text))
            return false;
        Parse(text, m_Max);
    }
    return true;
}

template class qpRestrictionLimit<float>;
template class qpRestrictionLimit<int32_t>;
template class qpRestrictionLimit<uint32_t>;
