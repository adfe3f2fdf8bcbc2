// qkXMLNode: building, looking up, merging, removing and writing XML elements.
#include "qkXMLNode.h"

#include "qkAscii.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkXMLAttribute.h"
#include "qkXMLStringPool.h"

#include <cstring>

// Nodes, attributes, lists and histories are cut from the XML chunk pool.
#define qkXML_NEW(T, ...) ::qkXMLNew<T>(__VA_ARGS__)
// qkXMLDelete gives back sizeof(T) bytes for the pointer's static type, so an object has to be
// deleted through the same type it was created as. Null is accepted.
#define qkXML_DELETE(object) ::qkXMLDelete(object)

namespace {

inline bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

// Case-insensitive comparison of an interned name with the first length characters of a text.
bool NameEquals(const qkString* name, const char* text, uint32_t length)
{
    const char* stored = qkXMLStringPool::Text(name);
    // A null entry counts as length 0, so it matches an empty text and the loop below reads
    // nothing.
    const uint32_t storedLength = name != nullptr ? name->GetLength() : 0;
    if (storedLength != length)
        return false;
    // The text may be one component in the middle of a path, with no terminator after it. That is
    // why the length bounds the loop and has been compared beforehand.
    for (uint32_t i = 0; i < length; ++i)
        if (qkLowerAscii(stored[i]) != qkLowerAscii(text[i]))
            return false;
    return true;
}

// The growing text that writing builds before it hands the whole to the caller's string in one piece.
class SaveWriter
{
public:
    SaveWriter() = default;
    // The writer owns a raw buffer that its destructor frees, so a copy would free the same block
    // twice.
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;
    ~SaveWriter()
    {
        if (m_Data != nullptr)
            qkFREE(m_Data);
    }

    // A failure stays set and turns later appends into no-ops. Callers can therefore write a whole
    // tree and ask once at the end.
    bool IsFailed() const { return m_Failed; }
    const char* Text() const { return m_Data != nullptr ? m_Data : ""; }

    void Append(const char* text, size_t length)
    {
        if (length == 0 || m_Failed)
            return;
        // The extra byte is for the terminator. With a capacity of 4096, a total of 4095
        // characters still fits, while 4096 characters need 4097 bytes and make the buffer grow.
        if (m_Length + length + 1 > m_Capacity && !Grow(m_Length + length + 1))
            return;
        std::memcpy(m_Data + m_Length, text, length);
        m_Length += length;
        m_Data[m_Length] = 0;
    }
    void Append(const char* text) { Append(text, std::strlen(text)); }
    void Append(char c) { Append(&c, 1); }
    void AppendTabs(uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            Append('\t');
    }

    // Appends the text with the characters that would end it escaped, so that it reads back unchanged: in
    // element text '&', '<' and '>'; in attribute values also '"' (the value's quote).
    void AppendEscaped(const char* text, bool attribute)
    {
        // Plain characters are copied in runs: run marks the first one not yet written. For "a<b"
        // the loop writes "a", then "&lt;", moves run to "b", and the append after the loop writes
        // that remainder.
        const char* run = text;
        const char* p = text;
        for (; *p != 0; ++p)
        {
            const char* entity = nullptr;
            switch (*p)
            {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '"':
                entity = attribute ? "&quot;" : nullptr;
                break;
            default:
                break;
            }
            if (entity == nullptr)
                continue;
            Append(run, static_cast<size_t>(p - run));
            Append(entity);
            run = p + 1;
        }
        Append(run, static_cast<size_t>(p - run));
    }

private:
    bool Grow(size_t wanted)
    {
        // Doubling keeps the number of reallocations small for long texts: a first request for
        // 10000 bytes goes from 4096 through 8192 to 16384. As sizes are 4096 doubled, the largest
        // that passes the limit below is 2^31 bytes.
        size_t capacity = m_Capacity == 0 ? 4096 : m_Capacity;
        while (capacity < wanted)
            capacity *= 2;
        // The string that receives the text holds at most 2^32 - 1 characters.
        if (capacity > 0xFFFFFFFFu)
        {
            m_Failed = true;
            return false;
        }
        void* data = m_Data == nullptr ? qkMALLOC(qkMEM_CAT_DEFAULT, static_cast<uint32_t>(capacity))
                                       : qkREALLOC(qkMEM_CAT_DEFAULT, m_Data, static_cast<uint32_t>(capacity));
        // The result is checked before it reaches m_Data, so a refused request does not overwrite
        // the pointer that the destructor has to free.
        if (data == nullptr)
        {
            m_Failed = true;
            return false;
        }
        m_Data = static_cast<char*>(data);
        m_Capacity = capacity;
        return true;
    }

    char* m_Data = nullptr;
    // Counts the characters without the terminator, while m_Capacity counts the bytes of the
    // buffer including room for it.
    size_t m_Length = 0;
    size_t m_Capacity = 0;
    bool m_Failed = false;
};

// Writes one element and its subtree (see XML_SaveNode).
void SaveNodeTo(const qkXMLNode& node, SaveWriter& out, bool inheritsMode, uint32_t depth, bool compact);

} // namespace

// Children are deleted through their own destructors, so the whole subtree goes. The name and
// value belong to the string pool and are not freed. Neither the parent's list nor the previous
// sibling's link is touched here; RemoveChild mends both.
qkXMLNode::~qkXMLNode()
{
    FreeAttributes();
    FreeChildren();
    qkXML_DELETE(m_History);
    m_History = nullptr;
}

const char* qkXMLNode::GetName() const
{
    return qkXMLStringPool::Text(m_Name);
}

const char* qkXMLNode::GetValue() const
{
    return qkXMLStringPool::Text(m_Value);
}

uint32_t qkXMLNode::GetChildCount() const
{
    return m_Children != nullptr ? static_cast<uint32_t>(m_Children->size()) : 0;
}

qkXMLNode* qkXMLNode::GetChild(uint32_t index) const
{
    // Without a list the count is 0, so this one test covers both a missing list and an index past
    // the end.
    return index < GetChildCount() ? (*m_Children)[index] : nullptr;
}

uint32_t qkXMLNode::GetAttributeCount() const
{
    return m_Attributes != nullptr ? static_cast<uint32_t>(m_Attributes->size()) : 0;
}

qkXMLAttribute* qkXMLNode::GetAttribute(uint32_t index) const
{
    return index < GetAttributeCount() ? (*m_Attributes)[index] : nullptr;
}

qkXMLNode* qkXMLNode::GetFirstChild() const
{
    return m_Children != nullptr && !m_Children->empty() ? m_Children->front() : nullptr;
}

void qkXMLNode::SetRawValue(const char* text)
{
    m_Value = qkXMLStringPool::Get()->InternValue(text);
}

void qkXMLNode::SetRawValue(const char* text, uint32_t length)
{
    m_Value = qkXMLStringPool::Get()->InternValue(text, length);
}

void qkXMLNode::SetName(const char* text)
{
    m_Name = qkXMLStringPool::Get()->InternName(text);
}

void qkXMLNode::SetName(const char* text, uint32_t length)
{
    m_Name = qkXMLStringPool::Get()->InternName(text, length);
}

void qkXMLNode::XML_SetValue(const char* text)
{
    qkPROBASE_SCOPE("XML_SetValue");
    // A level other than 0 means that the value came from a base file. Setting "b" on an element
    // that holds "a" at level 2 appends ("a", 2) to the history and leaves the element at level 0
    // with "b".
    if (m_Level != 0)
    {
        if (m_History == nullptr)
            m_History = qkXML_NEW(ValueHistory);
        // This has to run before the loop clears m_Level and before m_Value is replaced, since
        // both old values go into the entry.
        m_History->emplace_back(m_Value, m_Level);
        // The climb ends at the first ancestor already at level 0. Ancestors change their level
        // without a history entry because their values stay the same.
        for (qkXMLNode* node = this; node != nullptr && node->m_Level != 0; node = node->m_Parent)
            node->m_Level = 0;
    }
    m_Value = qkXMLStringPool::Get()->InternValue(text);
}

bool qkXMLNode::GetPath(qkString& out) const
{
    // The parent writes its part first, so a chain a, b, c gives "a/b/c". The slash is skipped
    // while out is empty, which avoids a leading one; text already in out is kept and joined on,
    // so callers wanting just the path pass an empty string.
    if (m_Parent != nullptr)
        m_Parent->GetPath(out);
    if (!out.IsEmpty())
        out.Append("/");
    out.Append(GetName());
    return true;
}

void qkXMLNode::FreeAttributes()
{
    if (m_Attributes == nullptr)
        return;
    for (qkXMLAttribute* attribute : *m_Attributes)
        qkXML_DELETE(attribute);
    qkXML_DELETE(m_Attributes);
    m_Attributes = nullptr;
}

void qkXMLNode::FreeChildren()
{
    if (m_Children == nullptr)
        return;
    for (qkXMLNode* child : *m_Children)
        qkXML_DELETE(child);
    qkXML_DELETE(m_Children);
    // Cleared so that a later call, such as the destructor after XML_NodeReset, finds nothing to
    // free and NewChild starts a new list.
    m_Children = nullptr;
}

void qkXMLNode::XML_NodeReset()
{
    qkPROBASE_SCOPE("XML_NodeReset");
    // Runs while m_Level and m_Parent are still set, so resetting an inherited element also brings
    // its ancestors to level 0. The history entry this adds is dropped with the whole history
    // below.
    XML_SetValue("");
    m_Level = 0;
    m_Parent = nullptr;
    m_NextSibling = nullptr;
    FreeAttributes();
    FreeChildren();
    qkXML_DELETE(m_History);
    m_History = nullptr;
}

qkXMLNode* qkXMLNode::NewChild(const qkString* name, uint8_t level)
{
    qkPROBASE_SCOPE("XML_NodeCreation");
    if (m_Children == nullptr)
        m_Children = qkXML_NEW(NodeList);
    qkXMLNode* child = qkXML_NEW(qkXMLNode);
    child->m_Name = name;
    child->m_Level = level;
    child->m_Parent = this;
    child->m_Settings = m_Settings;
    // The previous last child is linked before the push; afterwards back() would be the new child,
    // which would then point at itself. Walking GetNextSibling must give the same order as the
    // list.
    if (!m_Children->empty())
        m_Children->back()->m_NextSibling = child;
    m_Children->push_back(child);
    return child;
}

qkXMLNode* qkXMLNode::XML_AddElement(const char* name, const char* value)
{
    qkPROBASE_SCOPE("XML_AddElement");
    if (m_Children == nullptr)
        m_Children = qkXML_NEW(NodeList);
    if (m_Settings != nullptr && m_Settings->m_Overloading)
    {
        qkXMLNode* existing = XML_FindChildElem(name);
        if (existing != nullptr)
        {
            // The level selects just the trace message. Both cases go through XML_SetValue, which
            // records the old value if it was inherited.
            if (existing->m_Level != 0)
                qkReportError(qkERR_TRACE, "qkXML", 435, nullptr,
                              "Element %s already exists in base file: Overloading value", existing->GetName());
            else
                qkReportError(qkERR_TRACE, "qkXML", 442, nullptr, "Element %s already exists: Replacing value",
                              existing->GetName());
            // A null value empties an existing element, whereas a new child created below with a
            // null value simply keeps its null m_Value.
            existing->XML_SetValue(value != nullptr ? value : "");
            return existing;
        }
    }
    qkXMLNode* child = NewChild(qkXMLStringPool::Get()->InternName(name), 0);
    if (value != nullptr)
        child->SetRawValue(value);
    return child;
}

// Creates new attribute records that share the model's pooled names and values, so the two
// elements can be freed independently. Names already present are not looked for, and
// m_SaveAttributes is left to the caller.
void qkXMLNode::CopyAttributes(const qkXMLNode& model)
{
    qkPROBASE_SCOPE("CopyAttributes");
    if (model.m_Attributes == nullptr)
        return;
    if (m_Attributes == nullptr)
        m_Attributes = qkXML_NEW(AttributeList);
    m_Attributes->reserve(m_Attributes->size() + model.m_Attributes->size());
    for (const qkXMLAttribute* source : *model.m_Attributes)
    {
        qkXMLAttribute* attribute = qkXML_NEW(qkXMLAttribute);
        attribute->m_Name = source->m_Name;
        attribute->m_Value = source->m_Value;
        m_Attributes->push_back(attribute);
    }
}

// The model must have an attribute list; InternalAdd checks this before calling. Merging b=3, c=4
// into a=1, b=2 gives a=1, b=3, c=4. Of several attributes with the same name, the first is the
// one updated.
void qkXMLNode::MergeAttributes(const qkXMLNode& model)
{
    qkPROBASE_SCOPE("Copy Attributes");
    if (m_Attributes == nullptr)
        m_Attributes = qkXML_NEW(AttributeList);
    // The flag covers the whole list, so inherited attributes that the model did not mention are
    // written along with the merged ones.
    m_SaveAttributes = true;
    for (const qkXMLAttribute* source : *model.m_Attributes)
    {
        qkXMLAttribute* existing = XML_FindAttribute(qkXMLStringPool::Text(source->m_Name));
        if (existing != nullptr)
            existing->m_Value = source->m_Value;
        else
        {
            qkXMLAttribute* attribute = qkXML_NEW(qkXMLAttribute);
            attribute->m_Name = source->m_Name;
            attribute->m_Value = source->m_Value;
            m_Attributes->push_back(attribute);
        }
    }
}

qkXMLNode* qkXMLNode::XML_InternalAddElement(qkXMLNode& model, uint8_t level)
{
    return InternalAdd(model, level, false);
}

// Adds or merges the element alone and never reads the model's children. The returned element, new
// or existing, is the place to add them.
qkXMLNode* qkXMLNode::InternalAdd(qkXMLNode& model, uint8_t level, bool takeAttributes)
{
    qkPROBASE_SCOPE("XML_InternalAddElement");
    // Levels add up along the chain: a model at level 1 added at level 1 counts as level 2. The
    // sum has to stay within 255 because levels are stored in 8 bits.
    const uint8_t c = static_cast<uint8_t>(level + model.m_Level);
    if (m_Children == nullptr)
        m_Children = qkXML_NEW(NodeList);
    qkXMLNode* existing = nullptr;
    // Without overloading no match is sought, so repeated names become separate children in
    // document order.
    if (m_Settings != nullptr && m_Settings->m_Overloading)
    {
        // Names are interned ignoring case, so a name equal to the model's is the model's entry.
        for (qkXMLNode* child : *m_Children)
            if (child->m_Name == model.m_Name)
            {
                existing = child;
                break;
            }
    }
    if (existing == nullptr)
    {
        qkPROBASE_SCOPE("Insert new node");
        qkXMLNode* child = NewChild(model.m_Name, c);
        child->m_Value = model.m_Value;
        if (model.m_Attributes != nullptr && !model.m_Attributes->empty())
        {
            // The parser resets its scratch element right after this, so its attribute records can move
            // into a list of the exact size; the scratch element keeps its list for the next element.
            if (takeAttributes)
            {
                child->m_Attributes = qkXML_NEW(AttributeList);
                child->m_Attributes->reserve(model.m_Attributes->size());
                child->m_Attributes->insert(child->m_Attributes->end(), model.m_Attributes->begin(),
                                            model.m_Attributes->end());
                // Emptying the model's list completes the handover. If the records stayed in both
                // lists, each would be deleted twice.
                model.m_Attributes->clear();
            }
            else
                child->CopyAttributes(model);
        }
        // Attributes from a base file are kept for lookups but not written with the document.
        child->m_SaveAttributes = (c == 0);
        return child;
    }

    qkPROBASE_SCOPE("Overloading");
    const bool modelHasAttributes = model.m_Attributes != nullptr && !model.m_Attributes->empty();
    if (model.m_Value == nullptr && existing->m_Value == nullptr)
    {
        // An element that only restates an inherited empty one becomes the document's own; the attributes
        // it gives replace the inherited ones, as they do for an element with a value.
        existing->m_Level = 0;
        if (modelHasAttributes)
            existing->MergeAttributes(model);
        return existing;
    }
    // Here the existing element has a value and the model has none. With children present, the
    // model is taken as a container for deeper elements, so the value stays. Without children, the
    // code goes on and the empty value can override.
    if (model.m_Value == nullptr && existing->m_Children != nullptr)
        return existing;
    const uint8_t d = existing->m_Level;
    // A lower level wins: a document element (c = 0) replaces a value from the first base file (d
    // = 1). An equal or lower existing level falls through to the duplicate report.
    if (d > c)
    {
        qkPROBASE_SCOPE("CopyOverloaded");
        if (existing->m_History == nullptr)
            existing->m_History = qkXML_NEW(ValueHistory);
        existing->m_History->emplace_back(existing->m_Value, d);
        // The model's own history follows, moved by the same level that was added to c: with level
        // 1, an entry recorded at 1 becomes 2.
        if (model.m_History != nullptr)
            for (const HistoryEntry& entry : *model.m_History)
                existing->m_History->emplace_back(entry.first, static_cast<uint8_t>(entry.second + level));
        // Set before the value is stored. With c = 0, XML_SetValue then finds level 0 and does not
        // record the old value a second time.
        existing->m_Level = c;
        // A base file's value is stored as it stands: recording it through XML_SetValue would make an
        // element of a base file part of the document whenever the chain is two files deep.
        if (c == 0)
            existing->XML_SetValue(qkXMLStringPool::Text(model.m_Value));
        else
            existing->m_Value = model.m_Value;
        // If the model gives no attributes, the inherited ones remain readable but are no longer
        // written.
        if (modelHasAttributes)
            existing->MergeAttributes(model);
        else if (existing->m_Attributes != nullptr)
            existing->m_SaveAttributes = false;
        return existing;
    }
    // The first element is returned unchanged and the model's value is dropped, so the caller
    // still has a valid element to go on with.
    qkReportError(qkERR_CORRUPT_DATA, "qkXML", 491, nullptr,
                  "XML Parse Error:\nA key with name %s was already found in this file\nTurn off overloading to "
                  "allow multiple key.",
                  model.GetName());
    return existing;
}

qkXMLNode* qkXMLNode::XML_FindChildElem(const char* path, uint32_t* position) const
{
    qkPROBASE_SCOPE("XML_FindChildElem");
    const qkXMLNode* node = this;
    if (path == nullptr)
        return nullptr;
    for (;;)
    {
        // Leading and doubled separators are skipped: "/a//b/" finds b under a. A path that is
        // empty or made of separators alone gives null, not this element.
        while (IsSlash(*path))
            ++path;
        if (*path == 0 || node->m_Children == nullptr)
            return nullptr;
        const char* end = path;
        while (*end != 0 && !IsSlash(*end))
            ++end;
        const uint32_t length = static_cast<uint32_t>(end - path);
        qkXMLNode* found = nullptr;
        uint32_t index = 0;
        // The first child with the name is taken and there is no way back: if two children are
        // named a, "a/b" is searched in the first one only.
        for (; index < node->m_Children->size(); ++index)
            if (NameEquals((*node->m_Children)[index]->m_Name, path, length))
            {
                found = (*node->m_Children)[index];
                break;
            }
        if (found == nullptr)
            return nullptr;
        // One trailing separator still ends the path here. With two, as in "a//", the search goes
        // round again, finds no further component and returns null.
        if (*end != 0 && end[1] != 0)
        {
            node = found;
            path = end + 1;
            continue;
        }
        // Written on success only; after a miss the caller's variable is unchanged.
        if (position != nullptr)
            *position = index;
        return found;
    }
}

bool qkXMLNode::XML_RemoveElement(const char* path)
{
    qkPROBASE_SCOPE("XML_RemoveElement");
    uint32_t index = 0;
    qkXMLNode* child = XML_FindChildElem(path, &index);
    if (child == nullptr)
        return false;
    // The path may lead several levels down, so the removal is done by the parent of the element
    // found and not by this node.
    return child->m_Parent != nullptr ? child->m_Parent->RemoveChild(child) : false;
}

bool qkXMLNode::RemoveChild(qkXMLNode* child)
{
    if (child == nullptr || m_Children == nullptr)
        return false;
    uint32_t index = 0;
    while (index < m_Children->size() && (*m_Children)[index] != child)
        ++index;
    if (index == m_Children->size())
        return false;
    if (child->m_History != nullptr && !child->m_History->empty())
    {
        // An override is removed by going back to the oldest inherited value; the element stays.
        const HistoryEntry oldest = child->m_History->front();
        child->m_Level = oldest.second;
        child->XML_SetValue(qkXMLStringPool::Text(oldest.first));
        return true;
    }
    // The sibling link is read from the child, so this must come before the deletion. The first
    // child needs no relinking because GetFirstChild reads the list.
    if (index > 0)
        (*m_Children)[index - 1]->m_NextSibling = child->m_NextSibling;
    qkXML_DELETE(child);
    m_Children->erase(m_Children->begin() + index);
    // A list that becomes empty is dropped, because InternalAdd takes a non-null m_Children to
    // mean that the element has children.
    if (m_Children->empty())
    {
        qkXML_DELETE(m_Children);
        m_Children = nullptr;
    }
    return true;
}

qkXMLAttribute* qkXMLNode::XML_AddAttribute(const char* name, const char* value)
{
    // A null name or value is passed on as an empty text of length 0.
    return XML_AddAttribute(name != nullptr ? name : "", name != nullptr ? static_cast<uint32_t>(std::strlen(name)) : 0,
                            value != nullptr ? value : "",
                            value != nullptr ? static_cast<uint32_t>(std::strlen(value)) : 0);
}

qkXMLAttribute* qkXMLNode::XML_AddAttribute(const char* name, uint32_t nameLength, const char* value,
                                            uint32_t valueLength)
{
    qkPROBASE_SCOPE("XML_AddAttribute");
    if (m_Attributes == nullptr)
        m_Attributes = qkXML_NEW(AttributeList);
    qkXMLAttribute* attribute = qkXML_NEW(qkXMLAttribute);
    qkXMLStringPool* pool = qkXMLStringPool::Get();
    attribute->m_Name = pool->InternName(name, nameLength);
    attribute->m_Value = pool->InternValue(value, valueLength);
    m_Attributes->push_back(attribute);
    // Adding one attribute to an inherited element marks its whole list, so the inherited
    // attributes are written too.
    m_SaveAttributes = true;
    return attribute;
}

qkXMLAttribute* qkXMLNode::XML_FindAttribute(const char* name, uint32_t* position) const
{
    qkPROBASE_SCOPE("XML_FindAttribute");
    if (m_Attributes == nullptr)
        return nullptr;
    const uint32_t length = name != nullptr ? static_cast<uint32_t>(std::strlen(name)) : 0;
    // For attributes id, x, id and a position starting at 0, the first call returns index 0 and
    // sets 1, the second returns index 2 and sets 3, and the third returns null.
    for (uint32_t index = position != nullptr ? *position : 0; index < m_Attributes->size(); ++index)
    {
        qkXMLAttribute* attribute = (*m_Attributes)[index];
        if (NameEquals(attribute->m_Name, name != nullptr ? name : "", length))
        {
            if (position != nullptr)
                *position = index + 1;
            return attribute;
        }
    }
    // After a miss the position is the attribute count, so repeating the call finds nothing and
    // does not start over.
    if (position != nullptr)
        *position = static_cast<uint32_t>(m_Attributes->size());
    return nullptr;
}

bool qkXMLNode::XML_RemoveAttribute(const char* name)
{
    qkPROBASE_SCOPE("XML_RemoveAttribute");
    uint32_t position = 0;
    qkXMLAttribute* attribute = XML_FindAttribute(name, &position);
    if (attribute == nullptr)
        return false;
    qkXML_DELETE(attribute);
    // XML_FindAttribute leaves the position one past the match, hence the minus one. Later
    // attributes of the same name stay.
    m_Attributes->erase(m_Attributes->begin() + (position - 1));
    if (m_Attributes->empty())
    {
        qkXML_DELETE(m_Attributes);
        m_Attributes = nullptr;
    }
    return true;
}

bool qkXMLNode::HasOwnContent() const
{
    if (m_Value != nullptr && m_Level == 0)
        return true;
    // An inherited element counts as soon as one descendant has its own value, so it gets written
    // as the container that descendant needs.
    if (m_Children != nullptr)
        for (const qkXMLNode* child : *m_Children)
            if (child->HasOwnContent())
                return true;
    return false;
}

bool qkXMLNode::XML_SaveNode(qkString& out, bool inheritsMode, uint32_t depth, bool compact) const
{
    qkPROBASE_SCOPE("XML_SaveNode");
    SaveWriter writer;
    SaveNodeTo(*this, writer, inheritsMode, depth, compact);
    // The text is handed over only when complete, so after a failure out is as the caller passed
    // it.
    if (writer.IsFailed())
        return false;
    out.Append(writer.Text());
    return true;
}

namespace {

// An element named like a directive whose first attribute is "file" would read back as that directive; a
// name prefix (which the reader drops) keeps it an element.
bool LooksLikeDirective(const qkXMLNode& node)
{
    // Attributes that will not be written cannot make the element look like a directive, so no
    // prefix is needed.
    if (!node.IsSaveAttributes() || node.GetAttributeCount() == 0)
        return false;
    // An element include with a first attribute file="x" is therefore written as <_:include
    // file="x">.
    const qkString name(node.GetName());
    return (name.IsEqual("include") || name.IsEqual("inherits")) &&
           qkString(node.GetAttribute(0)->GetName()).IsEqual("file");
}

void SaveNodeTo(const qkXMLNode& node, SaveWriter& out, bool inheritsMode, uint32_t depth, bool compact)
{
    // Skips the whole subtree, which loses nothing of the document's own because HasOwnContent has
    // looked at the descendants too.
    if (inheritsMode && node.GetLevel() != 0 && !node.HasOwnContent())
        return;
    // The line break comes before an element, not after it. Compact form drops it for the element
    // at depth 0; nested elements still start on their own lines.
    if (!(compact && depth == 0))
        out.Append('\n');
    out.AppendTabs(depth);
    out.Append('<');
    const bool prefixed = LooksLikeDirective(node);
    if (prefixed)
        out.Append("_:");
    out.Append(node.GetName());
    const uint32_t attributeCount = node.GetAttributeCount();
    if (attributeCount != 0 && node.IsSaveAttributes())
    {
        for (uint32_t i = 0; i < attributeCount; ++i)
        {
            const qkXMLAttribute* attribute = node.GetAttribute(i);
            if (compact)
                out.Append(' ');
            else
            {
                out.Append('\n');
                out.AppendTabs(depth + 1);
            }
            out.Append(attribute->GetName());
            out.Append("=\"");
            out.AppendEscaped(attribute->GetValue(), true);
            out.Append('"');
        }
    }
    const bool hasValue = node.GetValueEntry() != nullptr;
    const bool hasChildren = node.GetFirstChild() != nullptr;
    if (!hasValue && !hasChildren)
    {
        out.Append("/>");
        return;
    }
    out.Append('>');
    // With children present, the value gets a line of its own, indented like the children. An
    // inherited value is not written, so it needs no line.
    if (hasChildren && hasValue && node.GetLevel() == 0)
    {
        out.Append('\n');
        out.AppendTabs(depth + 1);
    }
    // An inherited element can be here just to hold descendants of the document; its value is left
    // out and stays with the base file.
    if (node.GetLevel() == 0)
        out.AppendEscaped(node.GetValue(), false);
    if (hasChildren)
    {
        for (const qkXMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            SaveNodeTo(*child, out, inheritsMode, depth + 1, compact);
        out.Append('\n');
        out.AppendTabs(depth);
    }
    out.Append("</");
    // The closing tag repeats the prefix, as both tags must carry the same name.
    if (prefixed)
        out.Append("_:");
    out.Append(node.GetName());
    out.Append('>');
}

} // namespace
