// gmoCitizenHistoryPanel: the citizen history window: a bookmarked citizen's last ten years on a time scale, with
// the photos of the home and the workplace at the date of the cursor.
#pragma once

#include "gmoInterfacePanel.h"
#include "gmoWidgetPool.h"
#include "simCitizenIdentity.h"
#include "simDate.h"

#include <array>
#include <cstdint>
#include <memory>

class qoWidget;
struct qoMouseState;

// One instance, owned by the panel manager and reached through Get. SetCitizen draws the identity's history: a
// band along the scale coloured by the culture held, markers at each change of culture, home and job, and a
// cursor whose date picks the two photos (the bookmark snapshots of that home and that workplace). Clicking a
// photo brings its place into view, clicking the scale moves the cursor. Every two seconds of game time the
// window draws again while the citizen stays bookmarked, and closes when the bookmark goes.
class LowInterfaceDomain_CitizenHistory : public gmoInterfacePanel
{
public:
    static constexpr int32_t CultureCount = 6;
    // The four marker kinds: homes, jobs, culture changes and the scale's band pieces.
    enum PoolKind : int32_t
    {
        PoolHome,
        PoolJob,
        PoolCulture,
        PoolScale,
        PoolKindCount
    };
    // The check interval of the bookmark, in milliseconds of game time.
    static constexpr int64_t CheckInterval = 2000;
    // The largest photo decoded, in pixels each way.
    static constexpr uint32_t MaxPhotoSize = 1024;

    LowInterfaceDomain_CitizenHistory();
    ~LowInterfaceDomain_CitizenHistory() override;
    static LowInterfaceDomain_CitizenHistory* Get() { return s_Instance; }

    bool Init() override;
    void Show() override;
    // Shows the identity's history, or hides the window without one.
    void SetCitizen(simCitizenIdentity* identity);
    // Hides the window (the panel manager's and the selection's closing).
    void HideWindow();
    bool IsWindowVisible() const;
    simCitizenIdentity* GetCitizen() const { return m_Citizen; }

    // The scale's ends in years and the position of a date on it (pixels from the scale's left end).
    float GetScaleStart() const { return m_ScaleStart; }
    float GetScaleEnd() const { return m_ScaleEnd; }
    static float YearsOf(const simDate& date);
    float OffsetOf(const simDate& date) const;
    const simDate& GetCursorDate() const { return m_CursorDate; }
    // Draws the history again; the cursor at the date.
    void Draw();
    void PlaceCursor(const simDate& date);
    // A click on the scale at the mouse's x, or on a marker or band piece.
    void ClickScale(qoWidget* widget, int32_t mouseX);
    // A click on a photo: its place comes into view.
    void ClickPhoto(qoWidget* photo);
    // The per-frame bookmark check, with the game time the frame added.
    void CheckBookmark(int64_t frameTime);
    // The snapshot name a photo shows, empty for none.
    const qkString& GetPhotoName(bool home) const { return home ? m_HomePhotoName : m_JobPhotoName; }
    const gmoWidgetPool* GetPool(PoolKind kind, int32_t culture) const;
    qoWidget* GetCursor() const { return m_Cursor; }

private:
    void ResetPools();
    void ClearPhotos();
    void LoadPhoto(qoWidget* photo, qkString& shown, const qkString& name);
    void ShowPhotoFor(bool home, int32_t index);
    void FillIdentity();
    void Forget();
    qoWidget* PlaceMarker(PoolKind kind, int32_t culture, float x, int32_t entry);
    qoWidget* Template(PoolKind kind, int32_t culture) const;
    static bool OnScaleClick(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnPhotoClick(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool OnClose(qoWidget* widget, int32_t button, const qoMouseState* state);
    static void OnWindowUpdate(qoWidget* widget, bool highlight, bool focus);

    static inline LowInterfaceDomain_CitizenHistory* s_Instance = nullptr;

    simCitizenIdentity* m_Citizen = nullptr;
    simCitizenIdentityRef m_Held;
    qoWidget* m_Window = nullptr;
    qoWidget* m_HomePhoto = nullptr;
    qoWidget* m_JobPhoto = nullptr;
    qoWidget* m_IdPhoto = nullptr;
    qoWidget* m_IdName = nullptr;
    qoWidget* m_IdCulture = nullptr;
    qoWidget* m_IdAge = nullptr;
    qoWidget* m_IdSex = nullptr;
    qoWidget* m_Close = nullptr;
    qoWidget* m_Scale = nullptr;
    qoWidget* m_Cursor = nullptr;
    std::array<std::array<std::unique_ptr<gmoWidgetPool>, CultureCount>, PoolKindCount> m_Pools;
    float m_ScaleStart = 2000.0f;
    float m_ScaleEnd = 2010.0f;
    float m_ScaleWidth = 0.0f;
    simDate m_CursorDate;
    int64_t m_Accumulated = CheckInterval + 1;
    qkString m_HomePhotoName;
    qkString m_JobPhotoName;
};

// The name the rest of the game mode knows the window by.
using gmoCitizenHistoryPanel = LowInterfaceDomain_CitizenHistory;
