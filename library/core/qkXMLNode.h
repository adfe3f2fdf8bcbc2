// qkXMLNode: one element of an XML document, with its attributes, children and inherited values.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qkXMLChunkPool.h"

#include <cstdint>
#include <deque>
#include <utility>

class qkXMLAttribute;

// What every node of one document shares: whether the document inherits from a base file (which turns on
// the merge rules), whether a parse error happened, and the text of the last one.
struct qkXMLSettings
{
    bool m_Overloading = false;
    bool m_Error = false;
    qkString m_LastError;
};

// One XML element: an interned name and value, owned attributes and children in order, and the inheritance
// level it was read at (0 for the document's own elements, n for the n-th base file up the chain). When a
// nearer file overrides an inherited value the old one is kept in the value history, so that removing the
// override brings it back. qkXML derives from it as the invisible top node.
class qkXMLNode
{
public:
    using NodeList = qkVector<qkXMLNode*, qkXMLAllocator<qkXMLNode*>>;
    using AttributeList = qkVector<qkXMLAttribute*, qkXMLAllocator<qkXMLAttribute*>>;
    using HistoryEntry = std::pair<const qkString*, uint8_t>;
    using ValueHistory = std::deque<HistoryEntry, qkXMLAllocator<HistoryEntry>>;

    qkXMLNode() = default;
    qkXMLNode(const qkXMLNode&) = delete;
    qkXMLNode& operator=(const qkXMLNode&) = delete;

    // Sets the value; an inherited element records its old value and becomes, with its ancestors, part of
    // the document (level 0).
    virtual void XML_SetValue(const char* text);
    virtual ~qkXMLNode();
    // Appends the names from the top-level element down to this one, joined by "/".
    virtual bool GetPath(qkString& out) const;
    // Empties the element: value, level, links, attributes, children and history; the name stays.
    virtual void XML_NodeReset();

    // Programmatic building: a new child, or (while the document inherits) the existing child of that name
    // with its value replaced.
    qkXMLNode* XML_AddElement(const char* name, const char* value = nullptr);
    // Adds a copy of the model as a child read at the given inheritance level, merging it into an existing
    // child of the same name while the document inherits.
    qkXMLNode* XML_InternalAddElement(qkXMLNode& model, uint8_t level);
    // The child at the path (components separated by '/' or '\\', names compared ignoring case), or null;
    // position receives the child's index among its parent's children.
    qkXMLNode* XML_FindChildElem(const char* path, uint32_t* position = nullptr) const;
    bool XML_RemoveElement(const char* path);
    bool RemoveChild(qkXMLNode* child);

    // Appends an attribute (duplicates are allowed) and marks the attributes to be written.
    qkXMLAttribute* XML_AddAttribute(const char* name, const char* value);
    qkXMLAttribute* XML_AddAttribute(const char* name, uint32_t nameLength, const char* value, uint32_t valueLength);
    // The first attribute of the name from index *position on (from the first without a position); the
    // position is then set past it, so that calling again finds the next attribute of that name.
    qkXMLAttribute* XML_FindAttribute(const char* name, uint32_t* position = nullptr) const;
    bool XML_RemoveAttribute(const char* name);

    // Stores the interned text as the value and nothing else.
    void SetRawValue(const char* text);
    void SetRawValue(const char* text, uint32_t length);
    void SetName(const char* text);
    void SetName(const char* text, uint32_t length);

    qkXMLNode* GetFirstChild() const;
    qkXMLNode* GetNextSibling() const { return m_NextSibling; }
    qkXMLNode* GetParent() const { return m_Parent; }
    // True when this element or a descendant has a non-empty value of its own (level 0).
    bool HasOwnContent() const;

    // Appends the element's text form at the depth (a tab per level); false when the text cannot be built.
    bool XML_SaveNode(qkString& out, bool inheritsMode, uint32_t depth, bool compact) const;

    const char* GetName() const;
    const char* GetValue() const;
    const qkString* GetNameEntry() const { return m_Name; }
    const qkString* GetValueEntry() const { return m_Value; }
    uint8_t GetLevel() const { return m_Level; }
    void SetLevel(uint8_t level) { m_Level = level; }
    bool IsSaveAttributes() const { return m_SaveAttributes; }
    uint32_t GetChildCount() const;
    qkXMLNode* GetChild(uint32_t index) const;
    uint32_t GetAttributeCount() const;
    qkXMLAttribute* GetAttribute(uint32_t index) const;
    // The value history, oldest entry first; null while nothing was recorded.
    const ValueHistory* GetHistory() const { return m_History; }

protected:
    friend class qkXML;
    friend class qkXMLParser;

    // XML_InternalAddElement; with takeAttributes a new element takes over the model's attribute records
    // instead of copies (the parser's scratch element, which is reset next).
    qkXMLNode* InternalAdd(qkXMLNode& model, uint8_t level, bool takeAttributes);
    // Frees the attributes and their list.
    void FreeAttributes();
    // Destroys the children with their subtrees and the list.
    void FreeChildren();
    qkXMLNode* NewChild(const qkString* name, uint8_t level);
    // Merges the model's attributes into this element's (values set by name, new names appended).
    void MergeAttributes(const qkXMLNode& model);
    void CopyAttributes(const qkXMLNode& model);

    const qkString* m_Name = nullptr;
    const qkString* m_Value = nullptr;
    NodeList* m_Children = nullptr;
    AttributeList* m_Attributes = nullptr;
    qkXMLNode* m_Parent = nullptr;
    qkXMLNode* m_NextSibling = nullptr;
    uint8_t m_Level = 0;
    ValueHistory* m_History = nullptr;
    qkXMLSettings* m_Settings = nullptr;
    bool m_SaveAttributes = false;
};
