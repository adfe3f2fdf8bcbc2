// qpPropertyXML: the XML forms of variables, property trees and property sets.
#include "qkMem.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkXMLAttribute.h"
#include "qkXMLNode.h"
#include "qpFlags.h"
#include "qpIterationFilter.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpRestriction.h"
#include "qpRestrictionManager.h"
#include "qpTreePropertySet.h"
#include "qpValueVariable.h"
#include "qpVariable.h"

#include <cstdio>
#include <cstdlib>

namespace {
// The text of the attribute, or null when the element lacks it.
const char* AttributeText(const qkXMLNode& element, const char* name)
{
    const qkXMLAttribute* attribute = element.XML_FindAttribute(name);
    if (attribute == nullptr)
        return nullptr;
    // An attribute that is present without a value gives the empty text, so null tells the callers
    // that the attribute is absent.
    return attribute->GetValue() != nullptr ? attribute->GetValue() : "";
}

// An unsigned decimal flag text, taken as far as it holds digits; anything else gives 0.
uint8_t ParseFlags(const char* text)
{
    if (text == nullptr)
        return 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // Only the low eight bits are kept: "260" gives 4, and "12x" gives 12 because strtoul stops at
    // the x.
    return static_cast<uint8_t>(value & 0xFFu);
}
} // namespace

// Modes 2 and 3 write the value as the element's text, and every other mode reads it back through
// FromString. Writing returns false for an inherited value or one without a text form, and the
// element is then left untouched.
bool qpVariable::SerializeXML(qkXMLNode& element, int32_t mode)
{
    if (mode == 2 || mode == 3)
    {
        qkString text;
        if (HasFlag(qpEFlag_INHERITED) || !ToString(text))
            return false;
        // An empty value is written as two quote characters so that the element still carries
        // text; CreateFromElement gives no variable to an element that has neither text nor
        // attributes.
        if (text.IsEmpty())
            text.Assign("\"\"");
        element.XML_SetValue(text.c_str());
        if (mode == 3)
        {
            element.XML_AddAttribute("Type", GetTypeName());
            char flags[16];
            std::snprintf(flags, sizeof(flags), "%u", static_cast<unsigned>(m_Flags));
            element.XML_AddAttribute("Flag", flags);
            // The restriction adds its settings to this same element, where CreateFromElement
            // looks for "Restriction" to choose the kind.
            if (qpRestriction* restriction = GetRestrictionObject())
                restriction->SerializeXML(element, 3);
        }
        return true;
    }
    // This must stay a named local: it lives until the function returns and so spans the
    // FromString call.
    const LiftedChecks lifted(*this);
    const char* value = element.GetValue();
    return FromString(qkString(value != nullptr ? value : ""));
}

// Handles this node's own variable first and then recurses into the sons, one child element for
// each. When reading, the first value that is refused ends the whole walk with false, and the
// values stored before it stay.
bool qpProperty::SerializeXML(qkXMLNode& element, int32_t mode, void* instance)
{
    if (mode == 2 || mode == 3)
    {
        qpVariable* variable = GetVariable(instance);
        // The result is dropped on purpose: an inherited variable returns false, yet the sons
        // below it may still have to be written.
        if (variable != nullptr)
            variable->SerializeXML(element, mode);
        if (mode == 3 && m_Description != nullptr && !m_Description->IsEmpty())
            element.XML_AddAttribute("Help", m_Description->c_str());
        qpExcludeFlagIterationFilter notInherited(qpEFlag_INHERITED);
        if (!HasSonForInstance(instance, &notInherited))
            return true;
        for (uint32_t i = 0; i < GetSonCount(); ++i)
        {
            qpProperty* son = (*m_Sons)[i];
            qpVariable* sonVariable = son->GetVariable(instance);
            // A son gets an element for its own value or for what lies below it. An inherited son
            // with a plain son of its own is written as an element without text, so that the path
            // to the plain one is kept; without such a son it is left out.
            const bool write = (sonVariable != nullptr && !sonVariable->HasFlag(qpEFlag_INHERITED)) ||
                               son->HasSonForInstance(instance, &notInherited);
            if (!write)
                continue;
            qkXMLNode* child = element.XML_AddElement(son->m_Name != nullptr ? son->m_Name->c_str() : "");
            if (child == nullptr || !son->SerializeXML(*child, mode, instance))
                return false;
        }
        return true;
    }

    qpVariable* variable = GetVariable(instance);
    if (variable != nullptr && !variable->SerializeXML(element, mode))
        return false;
    for (qkXMLNode* child = element.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        const qkString name(child->GetName() != nullptr ? child->GetName() : "");
        qpProperty* son = FindInSons(name);
        if (son == nullptr)
        {
            // Only mode 1 builds nodes for unknown names. In the other reading modes an unknown
            // element is skipped together with everything below it.
            if (mode != 1 || name.IsEmpty())
                continue;
            son = CreateFromElement(*child, name);
            if (son == nullptr)
                continue;
        }
        // A son just made by CreateFromElement has its type, flags and description but not yet its
        // value; this call loads the value and then descends to the grandchildren.
        if (!son->SerializeXML(*child, mode, instance))
            return false;
    }
    return true;
}

qpProperty* qpProperty::CreateFromElement(qkXMLNode& child, const qkString& name)
{
    qkVString components;
    GetPathComponents(components);
    // The full path of the new son, needed before the son exists: the restriction, the variable
    // hook and SetVariable all receive it.
    components.push_back(name);
    qpRestrictionManager* restrictions = qpRestrictionManager::Get();
    const bool hasAttributes = child.GetAttributeCount() > 0;
    if (hasAttributes && restrictions != nullptr)
    {
        const char* kind = AttributeText(child, "Restriction");
        if (kind != nullptr)
        {
            const boost::shared_ptr<qpRestriction> restriction = restrictions->CreateRestriction(kind);
            if (restriction)
            {
                restrictions->AddRestriction(components, restriction);
                // The settings are read into the same shared object that was handed to
                // AddRestriction, before SetVariable gets the path below.
                restriction->SerializeXML(child, 1);
            }
        }
    }
    qpProperty* son = AddSon(name.c_str(), nullptr);
    if (son == nullptr)
        return nullptr;
    const char* text = child.GetValue();
    // An element with neither text nor attributes only groups others, so its node stays without a
    // variable.
    if ((text != nullptr && text[0] != 0) || hasAttributes)
    {
        qpPropertyManager* manager = qpPropertyManager::Get();
        qpVariable* variable = nullptr;
        const char* type = AttributeText(child, "Type");
        if (manager != nullptr && type != nullptr)
            variable = manager->CreateVariable(type);
        // The hook is asked when "Type" is absent or names no factory, and a string variable is
        // the last resort. An element with the text 5, no "Type" and no hook thus becomes the
        // string "5".
        if (variable == nullptr && manager != nullptr && manager->GetVariableHook() != nullptr)
            variable = manager->GetVariableHook()(&components);
        if (variable == nullptr)
            variable = qkNEW(qkMEM_CAT_PROPERTIES, qpValueVariable<qkString>);
        if (variable == nullptr)
            return son;
        // The stored flags are added to those the variable starts with and clear none: 1 from the
        // variable and "4" from the element give 5.
        uint8_t flags = static_cast<uint8_t>(variable->GetFlags() | ParseFlags(AttributeText(child, "Flag")));
        // The inherited mark keeps a value from an element of nonzero level out of later writes in
        // modes 2 and 3.
        if (child.GetLevel() != 0)
            flags = static_cast<uint8_t>(flags | qpEFlag_INHERITED);
        variable->SetFlags(flags);
        qpVariable* previous = son->SetVariable(variable, &components);
        // SetVariable hands back the variable it replaces, and freeing it falls to the caller, as
        // in qpPropertySet::Declare.
        if (previous != nullptr)
            qkDELETE(previous);
        const char* help = AttributeText(child, "Help");
        if (help != nullptr)
            son->SetDescription(help);
    }
    return son;
}

bool qpTreePropertySet::SerializeXML(qpIterator& iterator, qkXMLNode& element, int32_t mode)
{
    if (!iterator.IsValid())
        return false;
    // The iterator supplies only a way into the tree and the object; climbing to the root makes
    // the result cover the whole tree, wherever the iterator stands.
    qpProperty* root = iterator.GetParent();
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    return root->SerializeXML(element, mode, iterator.GetInstance());
}
