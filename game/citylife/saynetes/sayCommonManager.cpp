// sayCommonManager: loading a saynete type list and its descriptions.
#include "sayCommonManager.h"

#include "pfDiskPath.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkVString.h"

#include <cstdio>

// Loads saynete types with their descriptions and keeps the sites that start them. Running
// saynetes play these descriptions and are listed by the sites, so each path that drops types or
// sites destroys the saynetes first and then makes the sites forget them.
sayCommonManager::sayCommonManager() = default;

sayCommonManager::~sayCommonManager()
{
    ClearSaynetes();
    m_Sites.clear();
}

void sayCommonManager::ClearSaynetes()
{
    // The sites hold plain pointers to running saynetes, so their lists must be emptied once the
    // base class has destroyed these.
    saySayneteManager::ClearSaynetes();
    for (const auto& site : m_Sites)
        site->ForgetRunning();
}

void sayCommonManager::Clear()
{
    ClearSaynetes();
    m_Sites.clear();
}

saySayneteSite* sayCommonManager::AddSite(std::unique_ptr<saySayneteSite> site)
{
    // The site gets the address of the type list itself, so a later LoadTypes fills the same list
    // and no new binding is needed.
    site->SetTypes(&m_Types, this);
    m_Sites.push_back(std::move(site));
    return m_Sites.back().get();
}

void sayCommonManager::RemoveSite(saySayneteSite* site)
{
    for (size_t i = 0; i < m_Sites.size(); ++i)
        if (m_Sites[i].get() == site)
        {
            // The site's list tells which saynetes to destroy, so it is forgotten only after the
            // loop.
            for (saySaynete* saynete : site->GetRunning())
                RemoveSaynete(saynete);
            site->ForgetRunning();
            m_Sites.erase(m_Sites.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

bool sayCommonManager::LoadTypes(const qkString& path)
{
    // The running saynetes play descriptions of the old types.
    ClearSaynetes();
    m_Types.clear();
    qkINI ini;
    if (!ini.Load(path, true, true))
        return false;
    qkVString names;
    ini.GetStringList("TYPE", "Type", names);
    m_Types.resize(names.size());
    for (size_t k = 0; k < names.size(); ++k)
    {
        saySayneteType& type = m_Types[k];
        type.m_Name = names[k];
        // Numbering ends at the first missing key. A rejected value does not end it: if Saynete1
        // has a folder part, Saynete2 is still read and becomes the second description.
        for (uint32_t n = 0;; ++n)
        {
            char key[32];
            std::snprintf(key, sizeof(key), "Saynete%u", n);
            if (!ini.GetValue(type.m_Name.c_str(), key, nullptr))
                break;
            const qkString value = ini.GetCurrentValue();
            // Checked before the name is joined to the folder, so that the value cannot lead to
            // another directory.
            if (!saySayneteDscr::IsPlainName(value))
            {
                qkREPORT(qkERR_CORRUPT_DATA, "Saynete types %s: [%s] %s \"%s\" has a folder part and is not read",
                         pfDisplayPath(path.c_str()).c_str(), type.m_Name.c_str(), key, value.c_str());
                continue;
            }
            auto description = std::make_unique<saySayneteDscr>();
            description->Load(m_Folder + value + ".say", m_Folder);
            type.m_Descriptions.push_back(std::move(description));
        }
    }
    return true;
}
