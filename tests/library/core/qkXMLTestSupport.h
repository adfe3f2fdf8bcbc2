// qkXMLTestSupport: a fixture that catches the XML reports and writes element trees in a short text form.
#pragma once

#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkXML.h"
#include "qkXMLAttribute.h"
#include "qkXMLNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The tree below a node as text: name, attributes in brackets, the value in braces, the children in
// parentheses; with levels, each element's inheritance level follows its name after '@'.
inline std::string qkXMLTreeText(const qkXMLNode& node, bool levels = false)
{
    std::string text;
    for (const qkXMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (!text.empty())
            text += ' ';
        text += child->GetName();
        if (levels)
            text += "@" + std::to_string(child->GetLevel());
        if (child->GetAttributeCount() != 0)
        {
            text += '[';
            for (uint32_t i = 0; i < child->GetAttributeCount(); ++i)
            {
                if (i != 0)
                    text += ',';
                text += child->GetAttribute(i)->GetName();
                text += '=';
                text += child->GetAttribute(i)->GetValue();
            }
            text += ']';
        }
        if (*child->GetValue() != 0)
            text += std::string("{") + child->GetValue() + "}";
        if (child->GetFirstChild() != nullptr)
            text += "(" + qkXMLTreeText(*child, levels) + ")";
    }
    return text;
}

// Catches the parse messages (0x80000020), the include failures (code 0) and the traces (0xFFFFFFFE).
class qkXMLTest : public testing::Test
{
protected:
    qkXMLTest() : m_Reports({qkERR_CORRUPT_DATA, qkERR_WARNING_ZERO, qkERR_TRACE}) {}

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const auto& report : m_Reports.All())
            messages.push_back(report.m_Message);
        return messages;
    }
    std::string LastMessage() const { return m_Reports.Count() ? m_Reports.Last().m_Message : std::string(); }
    bool AnyMessageHas(const std::string& part) const
    {
        for (const auto& report : m_Reports.All())
            if (report.m_Message.find(part) != std::string::npos)
                return true;
        return false;
    }

    qkMemReportCatcher m_Reports;
};
