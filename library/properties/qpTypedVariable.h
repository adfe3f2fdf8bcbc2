// qpTypedVariable: the operations that every variable of one value type shares, whatever its storage.
#pragma once

#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qpRestriction.h"
#include "qpSerializeHeader.h"
#include "qpValueTraits.h"
#include "qpVariable.h"

#include <cstdint>
#include <type_traits>
#include <utility>

template <class T> class qpValueVariable;
template <class T> class qpPointerVariable;
template <class T> class qpMemberVariable;
template <class C, class T, class Getter, class Setter> class qpAccessorVariable;

// The variable of value type T: its identifier and name, text and stream forms, comparison, copying and the
// store check. The storage classes add where the value lives (GetValuePtr, SetValue), the binding and the
// clones. Variables of two enumerations share the identifier of "Enum" and exchange their numbers.
template <class T> class qpTypedVariable : public qpVariable
{
public:
    using Traits = qpValueTraits<T>;
    using ValueType = T;

    using qpVariable::qpVariable;

    uint32_t GetType() const override { return Traits::s_Type; }
    const char* GetTypeName() const override { return Traits::Name(); }

    qpVariable* GetElement(uint32_t index) override
    {
        if constexpr (qpIsVectorType(Traits::s_Type))
        {
            T* vector = GetValuePtr();
            if (vector == nullptr || index >= vector->size())
                return nullptr;
            using E = typename Traits::Element;
            return qkNEW(qkMEM_CAT_PROPERTIES, qpPointerVariable<E>, &(*vector)[index], uint8_t{0});
        }
        else
        {
            (void)index;
            return nullptr;
        }
    }

    bool GetEnumValuesByName(qkEnum::NameMap::const_iterator& begin, qkEnum::NameMap::const_iterator& end) override
    {
        if constexpr (std::is_enum_v<T>)
        {
            const qkEnum* descriptor = Traits::Descriptor();
            if (descriptor == nullptr)
                return false;
            begin = descriptor->NamesBegin();
            end = descriptor->NamesEnd();
            return true;
        }
        else
        {
            (void)begin;
            (void)end;
            return false;
        }
    }

    bool GetEnumNamesByValue(qkEnum::ValueMap::const_iterator& begin, qkEnum::ValueMap::const_iterator& end) override
    {
        if constexpr (std::is_enum_v<T>)
        {
            const qkEnum* descriptor = Traits::Descriptor();
            if (descriptor == nullptr)
                return false;
            begin = descriptor->ValuesBegin();
            end = descriptor->ValuesEnd();
            return true;
        }
        else
        {
            (void)begin;
            (void)end;
            return false;
        }
    }

    // One block: start tag, version 0, the end offset, the type identifier, the value, the end tag. Reading
    // a block of another type reports it and moves to the block's end; reading stores the value past the
    // restriction and the read-only flag and leaves every flag as it was.
    void Serialize(qkStreamIO& stream) override
    {
        qpSerializeHeader header(stream, 0);
        if (stream.GetMode() == qkSTREAM_MODE_READ)
        {
            uint32_t end = 0;
            uint32_t type = 0;
            if (stream.Serialize32(&end) != 1 || stream.Serialize32(&type) != 1)
                return;
            if (type != GetType())
            {
                qkReportError(qkERR_CORRUPT_DATA, "qpVariable", 119, nullptr,
                              "Type is incompatible. Expecting %d, found %d", static_cast<int32_t>(GetType()),
                              static_cast<int32_t>(type));
                stream.Seek(static_cast<int32_t>(end), qkSEEK_SET);
                return;
            }
            T* current = GetValuePtr();
            if (current == nullptr)
                return;
            T copy = *current;
            Traits::Transfer(copy, stream);
            const LiftedChecks lifted(*this);
            SetValue(&copy);
            return;
        }
        const uint32_t start = stream.Tell();
        uint32_t end = start;
        stream.Serialize32(&end);
        uint32_t type = GetType();
        stream.Serialize32(&type);
        T* current = GetValuePtr();
        T copy = current != nullptr ? *current : T();
        Traits::Transfer(copy, stream);
        end = stream.Tell();
        stream.Seek(static_cast<int32_t>(start), qkSEEK_SET);
        stream.Serialize32(&end);
        stream.Seek(static_cast<int32_t>(end), qkSEEK_SET);
    }

    // The readers of points and colours keep what they cannot read: the value they fill starts at zero.
    bool FromString(const qkString& text) override
    {
        T value{};
        if (!Traits::FromText(text, value))
            return false;
        return SetValue(&value);
    }

    bool ToString(qkString& out) override
    {
        T* value = GetValuePtr();
        if (value == nullptr)
            return false;
        Traits::ToText(*value, out);
        return true;
    }

    bool ToInteger(int32_t& out) override
    {
        if constexpr (std::is_enum_v<T>)
        {
            T* value = GetValuePtr();
            if (value == nullptr)
                return false;
            out = static_cast<int32_t>(*value);
            return true;
        }
        else
            return qpVariable::ToInteger(out);
    }

    bool Assign(qpVariable& source) override
    {
        if (source.GetType() != GetType())
            return false;
        qpVariable* from = FindCommonSource(source);
        if (from == nullptr)
            return false;
        T copy{};
        if (!ValueOf(*from, copy) || !SetValue(&copy))
            return false;
        return qpVariable::Assign(source);
    }

    bool IsEqual(qpVariable& other) override
    {
        if (other.GetType() != GetType())
            return false;
        if (other.IsMultiple())
            return other.IsEqual(*this);
        T* mine = GetValuePtr();
        if (mine == nullptr)
            return false;
        if (auto* typed = dynamic_cast<qpTypedVariable<T>*>(&other))
        {
            T* theirs = typed->GetValuePtr();
            return theirs != nullptr && Traits::Equal(*mine, *theirs);
        }
        T theirs{};
        return ValueOf(other, theirs) && Traits::Equal(*mine, theirs);
    }

    // Where the value is (an Accessor's own buffer filled by its getter); null for an unbound variable.
    virtual T* GetValuePtr() = 0;
    // Checks and stores a new value; false, with nothing changed, when the check refuses. The given value
    // is never changed: a restriction corrects a copy, and the copy is stored.
    virtual bool SetValue(const T* value) = 0;

protected:
    // The store of every kind that keeps its value at an address: false without an address or when the check
    // refused the value; what it accepted is stored unless it is already the target's own value.
    bool CheckThenStoreAt(T* target, const T* value)
    {
        if (target == nullptr)
            return false;
        T scratch{};
        const T* accepted = CheckStore(value, scratch);
        if (accepted == nullptr)
            return false;
        if (accepted != target)
            *target = *accepted;
        return true;
    }

    // The store check: null when refused, else what to store (the value, or its correction in scratch).
    // Clears qpEFlag_INHERITED on acceptance.
    const T* CheckStore(const T* value, T& scratch)
    {
        if (value == nullptr || (m_Flags & qpEFlag_READONLY) != 0)
            return nullptr;
        using R = typename Traits::Restricted;
        if constexpr (!std::is_void_v<R> && !qpIsVectorType(Traits::s_Type))
        {
            const qpRestriction* own = GetRestrictionObject();
            if (own != nullptr && own->GetType() == GetElementType())
            {
                const auto* restriction = dynamic_cast<const qpTypedRestriction<R>*>(own);
                if (restriction != nullptr)
                {
                    R checked = static_cast<R>(*value);
                    if (!restriction->IsOk(&checked))
                    {
                        if (!restriction->Correct(&checked))
                            return nullptr;
                        scratch = static_cast<T>(checked);
                        value = &scratch;
                    }
                }
            }
        }
        m_Flags = static_cast<uint8_t>(m_Flags & ~qpEFlag_INHERITED);
        return value;
    }

    // The restriction reference and flags of this variable on a new clone.
    template <class V> V* WithState(V* clone) const
    {
        if (clone != nullptr)
        {
            clone->SetFlags(m_Flags);
            clone->SetRestriction(GetRestriction());
        }
        return clone;
    }

    // A new Value variable with a copy of the value, or with the type's default when there is none to copy.
    qpVariable* NewValueClone(const T* value) const
    {
        return WithState(value != nullptr ? qkNEW(qkMEM_CAT_PROPERTIES, qpValueVariable<T>, *value, uint8_t{0})
                                          : qkNEW(qkMEM_CAT_PROPERTIES, qpValueVariable<T>, T{}, uint8_t{0}));
    }

private:
    // The value of another variable of this type: its own value, or for two enumerations the number.
    static bool ValueOf(qpVariable& other, T& out)
    {
        if (auto* typed = dynamic_cast<qpTypedVariable<T>*>(&other))
        {
            T* value = typed->GetValuePtr();
            if (value == nullptr)
                return false;
            out = *value;
            return true;
        }
        if constexpr (std::is_enum_v<T>)
        {
            int32_t number = 0;
            if (!other.ToInteger(number))
                return false;
            out = static_cast<T>(number);
            return true;
        }
        return false;
    }
};
