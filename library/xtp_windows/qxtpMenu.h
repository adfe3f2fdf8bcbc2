// qxtpMenu: a pop-up menu as the grid builds it: entries with command ids, check marks, grey states and pop-ups.
#pragma once

#include "pfDesktopTreeGrid.h"
#include "qkString.h"

#include <cstdint>
#include <memory>
#include <vector>

// The view shows it and hands the chosen entry's command back to the window that built it.
class qxtpMenu
{
public:
    struct Entry
    {
        uint32_t m_Id = 0; // 0 for a separator or a pop-up
        qkString m_Text;
        bool m_Checked = false;
        bool m_Greyed = false;
        bool m_Separator = false;
        std::shared_ptr<qxtpMenu> m_Popup;
    };

    void Append(uint32_t id, const char* text, bool checked = false, bool greyed = false)
    {
        Entry entry;
        entry.m_Id = id;
        entry.m_Text = qkString(text);
        entry.m_Checked = checked;
        entry.m_Greyed = greyed;
        m_Entries.push_back(entry);
    }
    void AppendSeparator()
    {
        Entry entry;
        entry.m_Separator = true;
        m_Entries.push_back(entry);
    }
    void AppendPopup(const char* text, const std::shared_ptr<qxtpMenu>& popup)
    {
        Entry entry;
        entry.m_Text = qkString(text);
        entry.m_Popup = popup;
        m_Entries.push_back(entry);
    }
    void Clear() { m_Entries.clear(); }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    // The entry of the command, or null.
    const Entry* Find(uint32_t id) const
    {
        for (const Entry& entry : m_Entries)
        {
            if (entry.m_Id == id && !entry.m_Separator && entry.m_Popup == nullptr)
                return &entry;
            if (entry.m_Popup != nullptr)
                if (const Entry* inner = entry.m_Popup->Find(id))
                    return inner;
        }
        return nullptr;
    }

private:
    std::vector<Entry> m_Entries;
};

// The menu as the desktop's windows show it.
inline std::vector<pfDesktopMenuEntry> qxtpToDesktopMenu(const qxtpMenu& menu)
{
    std::vector<pfDesktopMenuEntry> entries;
    for (const qxtpMenu::Entry& entry : menu.GetEntries())
    {
        pfDesktopMenuEntry out;
        out.m_Id = entry.m_Id;
        out.m_Text = entry.m_Text.c_str();
        out.m_Checked = entry.m_Checked;
        out.m_Greyed = entry.m_Greyed;
        out.m_Separator = entry.m_Separator;
        if (entry.m_Popup != nullptr)
            out.m_Popup = qxtpToDesktopMenu(*entry.m_Popup);
        entries.push_back(out);
    }
    return entries;
}
