// qpAggregationAccessMethod: the way from an outer object to the member object whose properties it takes in.
#pragma once

// The access from an object to one of its member objects, shared by every node made from one aggregation.
class qpAccessMethod
{
public:
    virtual ~qpAccessMethod() = default;
    // The inner object of the outer one; null for a null outer object or a null pointer member.
    virtual void* Access(void* outer) const = 0;
};

// The member object of class Inner in an object of class Outer, bound by pointer to member: either an
// embedded member or a member pointer to the inner object.
template <class Outer, class Inner> class qpAggregationAccessMethod : public qpAccessMethod
{
public:
    explicit qpAggregationAccessMethod(Inner Outer::*embedded) : m_Embedded(embedded) {}
    explicit qpAggregationAccessMethod(Inner* Outer::*pointer) : m_Pointer(pointer) {}

    void* Access(void* outer) const override
    {
        if (outer == nullptr)
            return nullptr;
        Outer* object = static_cast<Outer*>(outer);
        if (m_Embedded != nullptr)
            return &(object->*m_Embedded);
        return m_Pointer != nullptr ? object->*m_Pointer : nullptr;
    }

private:
    Inner Outer::*m_Embedded = nullptr;
    Inner* Outer::*m_Pointer = nullptr;
};
