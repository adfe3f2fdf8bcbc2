// qpRestriction: the abstract value restriction and the typed base that checks and corrects one value type.
#pragma once

#include <cstdint>

class pfRegKey;
class qkString;
class qkXMLNode;

// Restriction kinds, the numbers the editor's property grid switches on (there is no kind 7).
enum : uint32_t
{
    qpRESTRICTION_FILE = 1,
    qpRESTRICTION_ENUM = 2,
    qpRESTRICTION_LIMIT_F32 = 3,
    qpRESTRICTION_LIMIT_S32 = 4,
    qpRESTRICTION_LIMIT_U32 = 5,
    qpRESTRICTION_ENUM_BITFIELD = 6,
    qpRESTRICTION_DIRECTORY = 8,
};

// Serialization modes of the XML and registry forms: 1 reads, 3 writes, every other mode does nothing.
enum : int32_t
{
    qpRESTRICTION_READ = 1,
    qpRESTRICTION_WRITE = 3,
};

// Limits the values a variable accepts: every store into a restricted variable asks IsOk and, when that
// fails, Correct. A restriction also keeps its settings as attributes of an XML node or as values under a
// registry key. Restrictions live in shared references and are not changed once attached, except by a read.
class qpRestriction
{
public:
    virtual ~qpRestriction();
    // The value type of the values it restricts (qpValueTypes.h).
    virtual uint32_t GetType() const = 0;
    virtual uint32_t GetKind() const = 0;
    // The kind name: "File", "Enum", "Limit_f32", "Limit_s32", "Limit_u32", "EnumBitField", "Directory".
    virtual const char* GetName() const = 0;
    // Mode 3 writes the attribute "Restriction" = kind name (the kinds add their own after it); mode 1 reads
    // nothing here (the reader of property trees reads "Restriction" to choose the kind). True.
    virtual bool SerializeXML(qkXMLNode& node, int32_t mode);
    // The same under an open registry key; false when the write fails.
    virtual bool SerializeRegistry(const pfRegKey& key, int32_t mode);
    // True for every kind except "Enum", whose list of texts is closed.
    virtual bool IsOpen() const { return true; }

protected:
    // Registry helpers of the kinds: a text value written with its terminating zero; a text value read
    // (false when it is missing). A value longer than the 512-byte read buffer is read whole.
    static bool WriteRegistryText(const pfRegKey& key, const char* name, const char* text);
    static bool ReadRegistryText(const pfRegKey& key, const char* name, qkString& out);
    // The attribute's text, the empty text when it has none; false when the node lacks the attribute.
    static bool ReadAttribute(const qkXMLNode& node, const char* name, qkString& out);
};

// The check and the correction of one value type ("f32", "s32" and "Enum" as 32-bit integers, "u32",
// "qkString"). The caller passes its own copy of the value; Correct may change it in place.
template <class T> class qpTypedRestriction : public qpRestriction
{
public:
    virtual bool IsOk(const T* value) const = 0;
    virtual bool Correct(T* value) const = 0;
};
