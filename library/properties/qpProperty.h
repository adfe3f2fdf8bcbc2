// qpProperty: one node of a property tree, with its value, sons, name, description and cached path.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkString;
class qkVString;
class qkXMLNode;
class qpIterationFilter;
class qpVariable;

// A node named by one component of a slash-separated path. A node that carries a value owns a variable that
// knows where the value lives relative to an object; the object itself is only the instance handed to
// GetVariable. Names, descriptions and paths are pooled texts that the node never frees.
class qpProperty
{
public:
    using Sons = qkVector<qpProperty*>;

    qpProperty(qpProperty* parent, qpProperty* source);
    qpProperty(const qpProperty&) = delete;
    qpProperty& operator=(const qpProperty&) = delete;

    virtual ~qpProperty();
    virtual bool IsAggregated() const;
    // A new son of this node's class, named and appended.
    virtual qpProperty* AddSon(const char* name, qpProperty* source);
    // The instance as this node's variable must see it (the aggregation chain).
    virtual void* CorrectInstancePtr(void* instance);
    // The node's variable bound to the instance, or null.
    virtual qpVariable* GetVariable(void* instance);
    // The variable with its binding cleared, or null.
    virtual qpVariable* GetUnboundVariable();

    // Names the son and appends it; a son of the same name is destroyed and its place taken.
    qpProperty* AttachSon(qpProperty* son, const char* name);
    // Installs the variable and attaches the restriction registered for the components; returns the previous
    // variable, which the caller destroys.
    qpVariable* SetVariable(qpVariable* variable, const qkVString* components);
    void SetDescription(const char* text);

    qpProperty* FindInSons(const qkString& name, uint32_t* index = nullptr) const;
    // The position of the first son of that name, or the son count.
    uint32_t FindSonByName(const qkString& name) const;
    bool IndexOfSon(const qpProperty* son, uint32_t& index) const;
    bool GetPathNames(qkVector<const qkString*>& out) const;
    bool GetFullPath(qkString& out);
    // The pooled path ("SIM/TimeOnYear/"), built on the first request; null for the root.
    const qkString* GetPath();
    bool GetPathComponents(qkVString& out) const;
    bool HasSonForInstance(void* instance, qpIterationFilter* filter, uint32_t* index = nullptr);

    // The XML form of the node and its sons (modes 0 and 1 read, 2 and 3 write).
    bool SerializeXML(qkXMLNode& element, int32_t mode, void* instance);

    qpVariable* GetVariableField() const { return m_Variable; }
    qpProperty* GetSource() const { return m_Source; }
    void SetSource(qpProperty* source) { m_Source = source; }
    qpProperty* GetParent() const { return m_Parent; }
    const qkString* GetName() const { return m_Name; }
    const qkString* GetDescription() const { return m_Description; }
    uint32_t GetSonCount() const { return m_Sons != nullptr ? static_cast<uint32_t>(m_Sons->size()) : 0; }
    qpProperty* GetSon(uint32_t index) const { return index < GetSonCount() ? (*m_Sons)[index] : nullptr; }
    bool HasSons() const { return GetSonCount() > 0; }

protected:
    // Makes the son that an XML element names, with its variable and restriction (reading mode 1).
    qpProperty* CreateFromElement(qkXMLNode& child, const qkString& name);
    // Names the son with the pooled name and appends it, replacing a son of the same name.
    void PlaceSon(qpProperty* son, const char* name);

    qpVariable* m_Variable = nullptr;
    qpProperty* m_Source = nullptr;
    Sons* m_Sons = nullptr;
    qpProperty* m_Parent = nullptr;
    const qkString* m_Description = nullptr;
    const qkString* m_Name = nullptr;
    const qkString* m_Path = nullptr;
};

// Whether two pooled names are equal: null and empty names equal each other, others compare without case.
bool qpNamesEqual(const qkString* a, const qkString& b);
