// gmoCityInfo: the city panel's information window: name, population, world rank, real cities, money, cultures.
#pragma once

#include "gmoCityWorldRef.h"

#include <cstdint>

class qoWidget;

// The window under "WID_CITY_INFO". Every frame it writes the displayed population, the world rank among the
// reference cities of CityWorldRef.ini and the real cities of the same size, above and below, the money and the
// favoured and neglected culture. The name field shows the city's name and changes it, through the rename edit,
// while the city allows renaming.
class gmoCityInfo
{
public:
    gmoCityInfo() = default;
    ~gmoCityInfo();
    gmoCityInfo(const gmoCityInfo&) = delete;
    gmoCityInfo& operator=(const gmoCityInfo&) = delete;

    // Finds the widgets and reads the reference cities (through the virtual file table).
    void Init();
    void Refresh();
    // Shows the window with the name field holding the city's name, enabled only while it may be renamed.
    void ShowWindow();
    void HideWindow();
    bool IsWindowVisible() const;
    // The name typed into the field becomes the city's name through the rename edit.
    void OnNameTyped();

    gmoCityWorldRef& GetReference() { return m_Reference; }
    qoWidget* GetNameField() const { return m_Name; }

private:
    qoWidget* m_Window = nullptr;
    qoWidget* m_Name = nullptr;
    qoWidget* m_Population = nullptr;
    qoWidget* m_Rank = nullptr;
    qoWidget* m_RankText = nullptr;
    qoWidget* m_Same = nullptr;
    qoWidget* m_SameText = nullptr;
    qoWidget* m_Above = nullptr;
    qoWidget* m_AboveText = nullptr;
    qoWidget* m_Below = nullptr;
    qoWidget* m_BelowText = nullptr;
    qoWidget* m_Money = nullptr;
    qoWidget* m_Picture = nullptr;
    qoWidget* m_Favoured[6] = {};
    qoWidget* m_Neglected[6] = {};
    gmoCityWorldRef m_Reference;
};
