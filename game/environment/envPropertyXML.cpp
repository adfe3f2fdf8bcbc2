// envPropertyXML: the value-by-value reading of environment objects' XML documents.
#include "envPropertyXML.h"

#include "qkMem.h"
#include "qkString.h"
#include "qkXML.h"
#include "qkXMLNode.h"
#include "qpProperty.h"
#include "qpVariable.h"

#include <cctype>

namespace {

// Whether the text form of a number (or of a point's components) holds one that is not finite ("nan", "inf", in
// any case). Texts are not numbers and pass.
bool HoldsNonFinite(const qpVariable& variable, const qkString& text)
{
    const qkString type(variable.GetTypeName());
    if (type == "qkString" || type == "qkUniString")
        return false;
    const char* c = text.c_str();
    for (; c != nullptr && *c != 0; ++c)
    {
        const char lower = char(std::tolower(static_cast<unsigned char>(*c)));
        const char next = char(std::tolower(static_cast<unsigned char>(c[1])));
        if ((lower == 'n' && next == 'a') || (lower == 'i' && next == 'n'))
            return true;
    }
    return false;
}

// Parses the element into a copy of the variable first, so that a refused or non-finite value never reaches
// the object.
void ReadValue(qpVariable& variable, qkXMLNode& element)
{
    qpVariable* copy = variable.CloneAsValue();
    if (copy == nullptr)
        return;
    qkString text;
    const bool sound = copy->SerializeXML(element, 0) && copy->ToString(text) && !HoldsNonFinite(*copy, text);
    qkDELETE(copy);
    if (sound)
        variable.SerializeXML(element, 0);
}

} // namespace

void envReadPropertiesXML(qpProperty* node, qkXMLNode& element, void* instance)
{
    if (node == nullptr)
        return;
    for (qkXMLNode* child = element.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        qpProperty* son = node->FindInSons(qkString(child->GetName() != nullptr ? child->GetName() : ""));
        if (son == nullptr)
            continue;
        if (qpVariable* variable = son->GetVariable(instance))
            ReadValue(*variable, *child);
        envReadPropertiesXML(son, *child, instance);
    }
}

bool envReadPropertiesFile(qpProperty* root, const char* path, void* instance)
{
    qkXML document;
    if (root == nullptr || path == nullptr || !document.XML_InitFromFile(path))
        return false;
    envReadPropertiesXML(root, document, instance);
    return true;
}
