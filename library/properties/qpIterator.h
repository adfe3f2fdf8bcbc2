// qpIterator: a cursor over the property tree of one set, bound to one object.
#pragma once

#include <cstdint>

class qpBasePropertySet;
class qpIterationFilter;
class qpIteratorMaster;
class qpProperty;
class qpVariable;

// A position (a parent node and the index of the current son) in a set's tree, with the instance whose
// values it reads. While it holds a valid position it is registered with the instance's iterator master,
// which invalidates it when the object dies; it always unregisters itself when it is invalidated or dies.
// Two iterators are equal when they walk the same set for the same instance.
class qpIterator
{
public:
    static constexpr uint32_t s_Invalid = 0xFFFFFFFFu;

    qpIterator(void* instance = nullptr, qpBasePropertySet* set = nullptr, qpProperty* parent = nullptr,
               uint32_t index = s_Invalid);
    qpIterator(const qpIterator& other);
    qpIterator& operator=(const qpIterator& other);

    virtual ~qpIterator();
    virtual bool IsVariableIterator() const;
    virtual bool MoveToNextSibling(qpIterationFilter* filter = nullptr);
    virtual bool MoveToPrevSibling(qpIterationFilter* filter = nullptr);
    virtual bool MoveToFirstSon(qpIterationFilter* filter = nullptr);
    virtual void Reset(qpIterationFilter* filter = nullptr);
    virtual bool IsValid(qpIterationFilter* filter = nullptr);
    virtual void Invalidate();
    virtual const char* GetName();
    virtual qpVariable* GetVariable();
    virtual qpVariable* GetUnboundVariable();
    virtual void Register();

    // Moves to the property of the path; false, without moving, when the iterator is invalid or nothing is
    // found there.
    bool FindAbsolute(const char* path);
    qpProperty* GetCurrentProperty() const;
    // The position alone: parent set, index in range.
    bool IsPositionValid() const;

    qpBasePropertySet* GetSet() const { return m_Set; }
    void* GetInstance() const { return m_Instance; }
    qpProperty* GetParent() const { return m_Parent; }
    uint32_t GetIndex() const { return m_Index; }
    bool IsRegistered() const { return m_Master != nullptr; }

    bool operator==(const qpIterator& other) const { return m_Set == other.m_Set && m_Instance == other.m_Instance; }
    bool operator<(const qpIterator& other) const;

protected:
    // Drops the position and the registration, without any virtual call (the destructors use it).
    void ClearPosition();
    void Unregister();

    qpBasePropertySet* m_Set;
    void* m_Instance;
    qpProperty* m_Parent;
    uint32_t m_Index;
    // The master this iterator is registered with, so that it unregisters from exactly that one even after its
    // position has become invalid.
    qpIteratorMaster* m_Master = nullptr;

    friend class qpIteratorMaster;
};

// An iterator that visits only properties with a value for the instance that pass the filter, and folders
// holding such properties.
class qpVariableIterator : public qpIterator
{
public:
    qpVariableIterator() = default;
    explicit qpVariableIterator(const qpIterator& source);
    qpVariableIterator(const qpVariableIterator& source);
    qpVariableIterator& operator=(const qpVariableIterator& source);
    ~qpVariableIterator() override;

    // Takes the source's set, instance and position, moving to the first qualifying node; mode 1 takes the
    // position as qualified without testing it.
    void Set(const qpIterator& source, qpIterationFilter* filter, uint8_t mode);

    bool IsVariableIterator() const override;
    bool MoveToNextSibling(qpIterationFilter* filter = nullptr) override;
    bool MoveToPrevSibling(qpIterationFilter* filter = nullptr) override;
    bool MoveToFirstSon(qpIterationFilter* filter = nullptr) override;
    void Reset(qpIterationFilter* filter = nullptr) override;
    bool IsValid(qpIterationFilter* filter = nullptr) override;
    void Invalidate() override;

    bool IsQualified() const { return m_Qualified; }

private:
    bool Qualifies(qpIterationFilter* filter);
    bool Move(int32_t step, qpIterationFilter* filter);

    bool m_Qualified = false;
};

// An iterator that never registers with a master: the intersector's work queue keeps these.
class qpDetachedIterator : public qpIterator
{
public:
    qpDetachedIterator() = default;
    qpDetachedIterator(const qpIterator& other);
    qpDetachedIterator(const qpDetachedIterator& other);
    qpDetachedIterator& operator=(const qpIterator& other);
    qpDetachedIterator& operator=(const qpDetachedIterator& other);
    ~qpDetachedIterator() override;

    void Invalidate() override;
    void Register() override;
};
