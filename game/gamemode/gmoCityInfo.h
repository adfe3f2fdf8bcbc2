// gmoCityInfo: the city panel's information window: name, population, world rank, real cities, money, cultures.
#pragma once

#include "gmoCityWorldRef.h"
#include "gmoMapPicture.h"
#include "qgDeviceListener.h"

#include <cstdint>

class qoWidget;

// The window under "WID_CITY_INFO". Every frame it writes the displayed population, the world rank among the
// reference cities of CityWorldRef.ini and the real cities of the same size, above and below, the money and the
// favoured and neglected culture. The name field shows the city's name and changes it, through the rename edit,
// while the city allows renaming. On the GL device it shows a picture of the city hall seen from above its
// door, taken once through the overlay's snapshot hook and kept.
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

    // Takes the city hall's picture when none is taken yet and the GL device, the snapshot hook and a city
    // hall are there; true when a picture is held afterwards.
    bool TakePicture();
    bool IsPictureTaken() const { return !m_Photo.IsEmpty(); }
    // Forgets the picture (its texture goes with it): it is taken again at the next refresh.
    void ReleasePicture();
    void DrawPicture(const qoWidget* widget) { m_Photo.DrawOn(widget); }
    // The eye and the target of the city hall's picture: the eye 10000 back from the building along the
    // horizontal direction from its door to it and 10000 above, looking at the building. A door at the
    // building's centre looks along +y.
    static void ComputePictureView(const float building[3], const float door[3], float eye[3], float target[3]);
    static constexpr int32_t PICTURE_SIZE = 256;

    gmoCityWorldRef& GetReference() { return m_Reference; }
    qoWidget* GetNameField() const { return m_Name; }

private:
    // Told by the engine of the device's loss: the picture goes and is taken again at the next refresh.
    class PictureListener : public qgDeviceListener
    {
    public:
        explicit PictureListener(gmoCityInfo& owner) : m_Owner(owner) {}
        void OnLostDevice() override { m_Owner.ReleasePicture(); }

    private:
        gmoCityInfo& m_Owner;
    };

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
    gmoMapPicture m_Photo;
    PictureListener m_Listener{*this};
    // The engine the listener is listed with.
    const void* m_ListenedEngine = nullptr;
};
