// sayCommonManager: the saynete manager that owns saynete types read from a type list file.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "saySayneteManager.h"
#include "saySayneteSite.h"
#include "saySayneteType.h"

#include <cstdint>
#include <memory>

class entBase;

// Owns the saynete types of one type list (Carpet.ini for the ground carpets, Roof.ini for the roofs) with
// their descriptions, and the sites that start them. The descriptions are read from the saynete folder, which
// tests may point elsewhere.
class sayCommonManager : public saySayneteManager
{
public:
    sayCommonManager();
    // The saynetes go before the descriptions they play and the sites that list them.
    ~sayCommonManager() override;
    sayCommonManager(const sayCommonManager&) = delete;
    sayCommonManager& operator=(const sayCommonManager&) = delete;

    // Destroys the running saynetes; the sites forget them.
    void ClearSaynetes() override;
    // Destroys the running saynetes, then every site.
    virtual void Clear();
    // Told when the ground carpets or the camera change, and when an entity moves; nothing at this level.
    virtual void OnViewChanged() {}
    virtual void OnEntityChanged(entBase* /*entity*/, int32_t /*flag*/) {}
    virtual void DebugDisplay() {}
    // Takes the site, bound to this manager's types.
    saySayneteSite* AddSite(std::unique_ptr<saySayneteSite> site);
    // Destroys the site's running saynetes and the site; a site this manager does not hold is left alone.
    void RemoveSite(saySayneteSite* site);
    uint32_t GetSiteCount() const { return static_cast<uint32_t>(m_Sites.size()); }

    // Reads the type list file (a disk path) into the types, which it replaces; false, with no types, when
    // the file cannot be read. A Saynete%d value with a folder part is reported and takes no place.
    bool LoadTypes(const qkString& path);

    void SetFolder(const qkString& folder) { m_Folder = folder; }
    const qkString& GetFolder() const { return m_Folder; }
    uint32_t GetTypeCount() const { return static_cast<uint32_t>(m_Types.size()); }
    const saySayneteType& GetType(uint32_t index) const { return m_Types[index]; }

protected:
    qkVector<saySayneteType> m_Types;
    qkVector<std::unique_ptr<saySayneteSite>> m_Sites;
    uint8_t m_Refresh = 0;
    qkString m_Folder{saySayneteDscr::DEFAULT_FOLDER};
};
