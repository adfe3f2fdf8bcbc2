// qpVariable: the property system's handle on one typed value, with its flags and restriction.
#pragma once

#include "qkEnum.h"
#include "qkSharedRef.h"
#include "qpFlags.h"
#include "qpRestriction.h"
#include "qpValueTypes.h"

#include <cstdint>

class qkStreamIO;
class qkString;
class qkXMLNode;

// A typed value that lives in one of four places (an address, a member of an object, the variable itself, or
// behind a getter and a setter). It converts its value to and from text and the stream form, compares and
// copies values between variables of the same type, clones itself, and checks every new value against an
// optional restriction. The virtual operations keep this order; GetValuePtr and SetValue, which take the
// value type, are added by qpTypedVariable. Variables are allocated in the property system's memory category
// and destroyed by their owner through the virtual destructor.
class qpVariable
{
public:
    // Finds the common value of a multi-object variable: the variable of its first object when every object
    // holds an equal value, else null. Installed by the multi-object editor; without one a multi-object
    // source has no common value.
    using CommonValueFinder = qpVariable* (*)(qpVariable& multiple);

    explicit qpVariable(uint8_t flags = 0) : m_Flags(flags) {}
    qpVariable(const qpVariable&) = delete;
    qpVariable& operator=(const qpVariable&) = delete;

    virtual ~qpVariable();
    virtual uint32_t GetType() const = 0;
    // GetType without the vector bit.
    virtual uint32_t GetElementType() const;
    // Only the multi-object variable answers true.
    virtual bool IsMultiple() const;
    virtual uint32_t GetStorage() const = 0;
    virtual const char* GetTypeName() const = 0;
    // A vector's element as a new Pointer variable, null past the end and for every other type.
    virtual qpVariable* GetElement(uint32_t index) = 0;
    // An "Enum" variable's descriptor maps; false, outputs untouched, for every other type.
    virtual bool GetEnumValuesByName(qkEnum::NameMap::const_iterator& begin, qkEnum::NameMap::const_iterator& end) = 0;
    virtual bool GetEnumNamesByValue(qkEnum::ValueMap::const_iterator& begin,
                                     qkEnum::ValueMap::const_iterator& end) = 0;
    // Writes (mode 2) or reads (mode 1) the value's block: type identifier, end offset and value.
    virtual void Serialize(qkStreamIO& stream) = 0;
    // Binds a Member or Accessor variable to an object; nothing for the other kinds.
    virtual void SetInstancePtr(void* instance);
    virtual bool NeedsInstance() const = 0;
    // Parses the text and stores the value; false when the text holds no value or the store was refused.
    virtual bool FromString(const qkString& text) = 0;
    // Numbers, points, colours and vectors append their text; strings and enumeration names replace it.
    virtual bool ToString(qkString& out) = 0;
    // The integer that begins the value's text; an "Enum" variable gives its number.
    virtual bool ToInteger(int32_t& out);
    // A variable of the same type reaching the same storage; one reaching it without an instance; a Value
    // variable holding a copy. Each carries this variable's flags and restriction; the caller owns it.
    virtual qpVariable* Clone() = 0;
    virtual qpVariable* CloneAsPointer() = 0;
    virtual qpVariable* CloneAsValue() = 0;
    // Stores a copy of the source's value and takes its flags and restriction. False, with nothing changed,
    // for another type, a multi-object source without a common value, or a store that was refused.
    virtual bool Assign(qpVariable& source);
    virtual bool IsEqual(qpVariable& other) = 0;
    virtual bool IsSameBinding(qpVariable& other) = 0;

    uint8_t GetFlags() const { return m_Flags; }
    void SetFlags(uint8_t flags) { m_Flags = flags; }
    bool HasFlag(uint8_t flag) const { return (m_Flags & flag) != 0; }
    const boost::shared_ptr<qpRestriction>& GetRestriction() const { return m_Restriction.Get(); }
    void SetRestriction(const boost::shared_ptr<qpRestriction>& restriction) { m_Restriction.Set(restriction); }

    // The element form of the value: modes 2 and 3 write the text (3 with "Type", "Flag" and the
    // restriction's attributes), modes 0 and 1 read it with the restriction and read-only flag lifted.
    bool SerializeXML(qkXMLNode& element, int32_t mode);

    static void SetCommonValueFinder(CommonValueFinder finder);
    static CommonValueFinder GetCommonValueFinder();

protected:
    // Lifts the restriction and the read-only flag while a read stores what it read, and puts both back at
    // the end of its scope.
    class LiftedChecks
    {
    public:
        explicit LiftedChecks(qpVariable& variable);
        ~LiftedChecks();
        LiftedChecks(const LiftedChecks&) = delete;
        LiftedChecks& operator=(const LiftedChecks&) = delete;

    private:
        qpVariable& m_Variable;
        qkSharedSlot<qpRestriction> m_Restriction;
        uint8_t m_Flags;
    };

    // The restriction itself, or null when there is none.
    qpRestriction* GetRestrictionObject() const;
    // Follows a multi-object source down to the variable that holds its common value, or null.
    qpVariable* FindCommonSource(qpVariable& source);

    uint8_t m_Flags;
    // Held in a slot, so that this header, which every variable and property set includes, stays free of
    // Boost's headers.
    qkSharedSlot<qpRestriction> m_Restriction;
};

extern template class qkSharedSlot<qpRestriction>;
