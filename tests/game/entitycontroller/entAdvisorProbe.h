// entAdvisorProbe: the overlay's light messages beside an entity test, read back as "key shown wait" lines.
#pragma once

#include "lcDataHandlerL.h"
#include "ovwLightmessageModule.h"
#include "qoWidgetManager.h"
#include "vhTempFolder.h"

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

// The messages the entities post go to the light message module; a text file of the keys lets them through
// (a key without text is dropped). The heads are the graphics index's business and are not read here.
class entAdvisorProbe
{
public:
    explicit entAdvisorProbe(std::initializer_list<const char*> keys)
    {
        m_Folder.Make("entAdvisorProbe");
        const std::string path = (m_Folder.Path() / "advice_uk.loc").string();
        {
            std::u16string text = u"#FILE_VERSION 3\r\n";
            for (const char* key : keys)
                text +=
                    u"#FIELD_ID " + std::u16string(key, key + std::char_traits<char>::length(key)) + u"\r\nAdvice.\r\n";
            std::ofstream out(path, std::ios::binary);
            out << '\xFF' << '\xFE';
            for (const char16_t c : text)
                out << char(c & 0xFF) << char(c >> 8);
        }
        m_Widgets.GetTextTable().AddFile(path.c_str());
    }
    // The queued messages, oldest first.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const ovwLightmessageModule::Message* message : m_Messages.GetQueue())
            lines.push_back(std::string(message->m_TextKey.c_str()) + " " + std::to_string(message->m_DisplayMs) + " " +
                            std::to_string(message->m_MaxWaitMs));
        return lines;
    }
    void Clear() { m_Messages.Reset(); }

private:
    vhTempFolder m_Folder;
    qoWidgetManager m_Widgets;
    ovwLightmessageModule m_Messages{nullptr};
};
