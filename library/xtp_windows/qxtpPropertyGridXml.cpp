// qxtpPropertyGrid: the shown object's values saved to an XML file and loaded back from one.
#include "qxtpPropertyGrid.h"

#include "pfDesktopFileDialog.h"
#include "qkXML.h"
#include "qkXMLNode.h"
#include "qpProperty.h"
#include "qpTreePropertySet.h"
#include "qpVariable.h"

#include <string>
#include <vector>

namespace {

// The request both dialogs share: XML files first, then every file.
pfDesktopFileRequest XmlRequest(bool save)
{
    pfDesktopFileRequest request;
    request.m_Filters.push_back({"XML Files (*.xml)", "*.xml"});
    request.m_Filters.push_back({"All Files (*.*)", "*.*"});
    request.m_Save = save;
    request.m_OverwritePrompt = save;
    return request;
}

// A name chosen without an extension gets ".xml", the dialogs' default extension.
std::string WithDefaultExtension(std::string path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        path += ".xml";
    return path;
}

// Reads the element's sons into the property's sons of the same names, for the instance: each value goes
// through its variable's XML form (restriction and read-only flag set aside); a text the variable cannot
// convert leaves that value as it was and the reading goes on; elements without a property are skipped.
void ReadSons(qpProperty& property, qkXMLNode& element, void* instance)
{
    for (qkXMLNode* child = element.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        qpProperty* son = property.FindInSons(qkString(child->GetName() != nullptr ? child->GetName() : ""));
        if (son == nullptr)
            continue;
        if (qpVariable* variable = son->GetVariable(instance))
            variable->SerializeXML(*child, 0);
        ReadSons(*son, *child, instance);
    }
}

} // namespace

void qxtpPropertyGrid::OnSaveXml()
{
    if (!m_Current.IsValid(&m_RowFilter))
        return;
    std::vector<std::string> paths;
    if (!pfDesktopFileDialog::Show(XmlRequest(true), paths) || paths.empty())
        return;
    qkXML document;
    if (!qpTreePropertySet::SerializeXML(m_Current, document, 3))
        return;
    document.XML_SaveAs(WithDefaultExtension(paths.front()).c_str(), true, false);
}

bool qxtpPropertyGrid::ReadXml(qkXMLNode& document)
{
    if (!m_Current.IsValid(&m_RowFilter))
        return false;
    qpProperty* root = m_Current.GetParent();
    if (root == nullptr)
        return false;
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    ReadSons(*root, document, m_Current.GetInstance());
    return true;
}

void qxtpPropertyGrid::OnLoadXml()
{
    if (!m_Current.IsValid(&m_RowFilter))
        return;
    qpVariableIterator copy(m_Current);
    std::vector<std::string> paths;
    if (pfDesktopFileDialog::Show(XmlRequest(false), paths) && !paths.empty())
    {
        qkXML document;
        if (document.XML_InitFromFile(paths.front().c_str()))
            ReadXml(document);
    }
    const bool readOnly = m_ReadOnly;
    Clear();
    SetObject(copy, readOnly);
}
