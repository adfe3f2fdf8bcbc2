// qpMultipleVariable: the variable of a merged property whose value lives in several objects.
#pragma once

#include "qkVector.h"
#include "qpIterator.h"
#include "qpVariable.h"

#include <cstdint>

// Holds one registered iterator per object that has the property. It shows a value only when all the
// objects agree, and a value written to it is written to every object. An object that dies invalidates its
// iterator, and the merged node then gives this variable out no more.
class qpMultipleVariable : public qpVariable
{
public:
    qpMultipleVariable();
    ~qpMultipleVariable() override;

    uint32_t GetType() const override;
    uint32_t GetElementType() const override;
    bool IsMultiple() const override;
    uint32_t GetStorage() const override;
    const char* GetTypeName() const override;
    qpVariable* GetElement(uint32_t index) override;
    bool GetEnumValuesByName(qkEnum::NameMap::const_iterator& begin, qkEnum::NameMap::const_iterator& end) override;
    bool GetEnumNamesByValue(qkEnum::ValueMap::const_iterator& begin, qkEnum::ValueMap::const_iterator& end) override;
    void Serialize(qkStreamIO& stream) override;
    void SetInstancePtr(void* instance) override;
    bool NeedsInstance() const override;
    bool FromString(const qkString& text) override;
    bool ToString(qkString& out) override;
    bool ToInteger(int32_t& out) override;
    qpVariable* Clone() override;
    qpVariable* CloneAsPointer() override;
    qpVariable* CloneAsValue() override;
    bool Assign(qpVariable& source) override;
    bool IsEqual(qpVariable& other) override;
    bool IsSameBinding(qpVariable& other) override;

    // Adds the object of the iterator; false, with nothing changed, when its variable has another type.
    bool AddObject(const qpIterator& iterator);
    // True when every held object has a variable with the first object's value.
    bool AllValuesEqual();
    qpVariable* CloneFirst();
    // Destroys the iterator copies (each unregisters from its object).
    void RemoveObjects();
    uint32_t GetObjectCount() const { return static_cast<uint32_t>(m_Objects.size()); }
    // The variable of each held object, bound to it, or null.
    qpVariable* GetObjectVariable(uint32_t index);

    // The common value of a multi-object source, for the copies between variables.
    static qpVariable* FindCommonValue(qpVariable& multiple);

private:
    qpVariable* First();
    qpVariable* FirstUnbound() const;

    qkVector<qpIterator*> m_Objects;
};
