// gmoCitizenHistoryPanel: the citizen history window: a bookmarked citizen's last ten years on a time scale, with
// the photos of the home and the workplace at the date of the cursor.
#include "gmoCitizenHistoryPanel.h"

#include "entBase.h"
#include "genModuleChrono.h"
#include "gmoCenterCameraOn.h"
#include "gmoFindWidget.h"
#include "gmoPannelManager.h"
#include "gmoPictureFile.h"
#include "gmoUserValue.h"
#include "pfDiskPath.h"
#include "qgTextureUtils.h"
#include "qgUtils.h"
#include "qkUniString.h"
#include "qoGraphicCtrl.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenIdentityManager.h"
#include "simCitoyen.h"
#include "simSelectionHooks.h"
#include "tcTerrainController.h"
#include "uniUnitHooks.h"

#include <algorithm>

#include <cmath>
#include <string>

namespace {

// The position is the culture's number as the identity stores it. The same words end the template
// widgets' names and are the text FillIdentity shows, so reordering them would change both.
const char* const s_HistCultures[LowInterfaceDomain_CitizenHistory::CultureCount] = {"SUIT",    "PREPPY", "ALLAM",
                                                                                     "LOWLIFE", "FRINGE", "BOBO"};
// The order has to follow PoolKind: homes, jobs, culture changes, scale. Init joins a prefix and a
// culture, for example "WID_HISTORY_CITOYEN_CULT_" and "SUIT".
const char* const s_HistPoolPrefixes[LowInterfaceDomain_CitizenHistory::PoolKindCount] = {
    "WID_HISTORY_CITOYEN_RESIDENCE_", "WID_HISTORY_CITOYEN_TRAVAIL_", "WID_HISTORY_CITOYEN_CULT_",
    "WID_HISTORY_CITOYEN_ECHELLE_"};

qoWidget* HistFind(const char* name)
{
    return gmoFindWidget(name, "LowInterfaceDomain_CitizenHistory");
}

void HistShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// A marker's history entry: the list (0 cultures, 1 homes, 2 jobs) and the index, as one number; 0 for none.
int32_t HistEntryCode(int32_t list, int32_t index)
{
    // Storing index + 1 keeps 0 free for "no entry" even for list 0, index 0, which becomes 1.
    // List 1 with index 4 becomes 1048576 + 5 = 1048581. The index has to stay below 1048575 or it
    // would spill into the list's bits; ClickScale takes the number apart again.
    return (list << 20) | (index + 1);
}

// The date of a position on the scale in years: whole years, then the fraction as months and the rest as days.
simDate HistDateOf(float years)
{
    // The year 2005.5 gives 6.0 months, so month 6, and a day of 0 that the clamp raises to 1. The
    // clamps are needed at the start of a year, where the fraction yields month 0. Months count as
    // 30 days, as in YearsOf.
    simDate date;
    const float whole = std::floor(years);
    const float months = (years - whole) * 12.0f;
    date.m_Year = int32_t(whole);
    date.m_Month = std::clamp(int32_t(months), 1, 12);
    date.m_Day = std::clamp(int32_t((months - std::floor(months)) * 30.0f), 1, 30);
    return date;
}

// This and the next two functions are the plain functions Init puts into the hook tables. They
// look the window up at each call, so they answer null or false, or do nothing, when there is
// none.
simCitizenIdentity* HistShownIdentity()
{
    const LowInterfaceDomain_CitizenHistory* history = LowInterfaceDomain_CitizenHistory::Get();
    return history != nullptr ? history->GetCitizen() : nullptr;
}

bool HistIsVisible()
{
    const LowInterfaceDomain_CitizenHistory* history = LowInterfaceDomain_CitizenHistory::Get();
    return history != nullptr && history->IsWindowVisible();
}

void HistHide()
{
    if (LowInterfaceDomain_CitizenHistory* history = LowInterfaceDomain_CitizenHistory::Get())
        history->HideWindow();
}

int32_t HistCurrentCulture(const simCitizenIdentity& identity)
{
    // A live figure's own culture wins over the record. Without a figure the last recorded event
    // decides, and without events the result is -1, for which PlaceMarker places nothing and
    // FillIdentity writes an empty text.
    if (identity.m_Citizen != nullptr)
        return identity.m_Citizen->GetCulture();
    return identity.m_CultureEvents.empty() ? -1 : identity.m_CultureEvents.back().m_Culture;
}

} // namespace

LowInterfaceDomain_CitizenHistory::LowInterfaceDomain_CitizenHistory()
{
    s_Instance = this;
    m_CursorDate.SetToCityDate();
}

LowInterfaceDomain_CitizenHistory::~LowInterfaceDomain_CitizenHistory()
{
    // The hooks are shared, so only the registered instance takes them out. An older window
    // destroyed late would otherwise cut off its successor.
    if (s_Instance != this)
        return;
    simSelectionHooks& hooks = simGetSelectionHooks();
    hooks.m_GetHistoryIdentity = nullptr;
    hooks.m_IsHistoryVisible = nullptr;
    hooks.m_HideHistory = nullptr;
    uniGetUnitHooks().m_HideCitizenHistory = nullptr;
    s_Instance = nullptr;
}

bool LowInterfaceDomain_CitizenHistory::Init()
{
    m_Window = HistFind("WID_HISTORY_CITOYEN");
    if (m_Window != nullptr)
    {
        SetRootId(m_Window->GetId());
        // The window's own update callback drives CheckBookmark, which redraws the history or
        // closes the window.
        m_Window->CreateCallbackTable()->m_OnUpdate = OnWindowUpdate;
    }
    m_HomePhoto = HistFind("WID_HISTORY_CITOYEN_PHOTO_RESIDENCE");
    m_JobPhoto = HistFind("WID_HISTORY_CITOYEN_PHOTO_TRAVAIL");
    for (qoWidget* photo : {m_HomePhoto, m_JobPhoto})
        if (photo != nullptr)
            photo->CreateCallbackTable()->m_OnButtonUp = OnPhotoClick;
    m_IdPhoto = HistFind("WID_HISTORY_CITOYEN_ID_PHOTO");
    m_IdName = HistFind("WID_HISTORY_CITOYEN_ID_NOM");
    m_IdCulture = HistFind("WID_HISTORY_CITOYEN_ID_CULTURE");
    m_IdAge = HistFind("WID_HISTORY_CITOYEN_ID_AGE");
    m_IdSex = HistFind("WID_HISTORY_CITOYEN_ID_SEXE");
    m_Close = HistFind("BUT__HISTORY_CITOYEN_CLOSE");
    if (m_Close != nullptr)
        m_Close->CreateCallbackTable()->m_OnButtonUp = OnClose;
    m_Scale = HistFind("WID_HISTORY_CITOYEN_ECHELLE");
    // The width is read once and every offset is measured against it. Without the scale widget it
    // is 0, so no dated marker is placed.
    m_ScaleWidth = m_Scale != nullptr ? m_Scale->GetWidth() : 0.0f;
    if (m_Scale != nullptr)
        m_Scale->CreateCallbackTable()->m_OnButtonUp = OnScaleClick;
    m_Cursor = HistFind("WID_HISTORY_CURSEUR");
    // Each of the 24 templates is hidden and becomes the source of a pool whose copies share
    // OnScaleClick. A click on a marker therefore arrives at ClickScale just like a click on the
    // bare scale.
    for (int32_t kind = 0; kind < PoolKindCount; ++kind)
        for (int32_t c = 0; c < CultureCount; ++c)
        {
            const std::string name = std::string(s_HistPoolPrefixes[kind]) + s_HistCultures[c];
            qoWidget* source = HistFind(name.c_str());
            HistShown(source, false);
            m_Pools[size_t(kind)][size_t(c)] = std::make_unique<gmoWidgetPool>(source, OnScaleClick);
        }
    simSelectionHooks& hooks = simGetSelectionHooks();
    hooks.m_GetHistoryIdentity = HistShownIdentity;
    hooks.m_IsHistoryVisible = HistIsVisible;
    hooks.m_HideHistory = HistHide;
    uniGetUnitHooks().m_HideCitizenHistory = HistHide;
    // Only the main window decides the result. The other widgets may be missing, which is why they
    // are tested for null where they are used.
    return m_Window != nullptr;
}

void LowInterfaceDomain_CitizenHistory::Show()
{
    // The closing runs before this window is shown, so it cannot act on the window just opened.
    if (gmoPannelManager* panels = gmoPannelManager::Get())
        panels->CloseDomainWindows();
    gmoInterfacePanel::Show();
}

void LowInterfaceDomain_CitizenHistory::HideWindow()
{
    Hide();
}

bool LowInterfaceDomain_CitizenHistory::IsWindowVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

const gmoWidgetPool* LowInterfaceDomain_CitizenHistory::GetPool(PoolKind kind, int32_t culture) const
{
    if (kind < 0 || kind >= PoolKindCount || culture < 0 || culture >= CultureCount)
        return nullptr;
    return m_Pools[size_t(kind)][size_t(culture)].get();
}

qoWidget* LowInterfaceDomain_CitizenHistory::Template(PoolKind kind, int32_t culture) const
{
    const gmoWidgetPool* pool = GetPool(kind, culture);
    return pool != nullptr ? pool->GetTemplate() : nullptr;
}

void LowInterfaceDomain_CitizenHistory::ResetPools()
{
    for (auto& kind : m_Pools)
        for (auto& pool : kind)
            if (pool != nullptr)
                pool->Reset();
}

void LowInterfaceDomain_CitizenHistory::ClearPhotos()
{
    // The user value goes as well, so a later click on the photo finds no index and is ignored.
    // The names are emptied because LoadPhoto skips loading when the name still matches.
    for (qoWidget* photo : {m_HomePhoto, m_JobPhoto})
        if (photo != nullptr)
        {
            photo->ReleaseTextures();
            gmoUserValue::Clear(photo);
            photo->SetVisibleAndEnable(false);
        }
    m_HomePhotoName = qkString();
    m_JobPhotoName = qkString();
}

void LowInterfaceDomain_CitizenHistory::Forget()
{
    // The plain pointer may point into what m_Held refers to, so it is cleared before the
    // reference is let go.
    m_Citizen = nullptr;
    m_Held.reset();
}

// Everything of the previous citizen is dropped first, so no marker, photo or index of theirs can
// be applied to the new identity's lists.
void LowInterfaceDomain_CitizenHistory::SetCitizen(simCitizenIdentity* identity)
{
    ResetPools();
    ClearPhotos();
    Forget();
    if (identity == nullptr)
    {
        HideWindow();
        return;
    }
    m_Citizen = identity;
    // The history is the bookmark's record: the slot's identity, or the one of the same pedestrian or, without a
    // figure, of the same citizen (the bookmark window bookmarks a copy of the citizen panel's identity).
    if (const simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get())
    {
        // The reference is kept for as long as m_Citizen points at its target, so the two have to
        // change together. When no bookmark matches, m_Citizen stays the identity passed in.
        m_Held = bookmarks->FindBookmarkOf(identity);
        if (m_Held != nullptr)
            m_Citizen = m_Held.get();
        identity = m_Citizen;
    }
    // Starting one past the interval makes the first update check the bookmark at once, even if
    // that frame adds no game time.
    m_Accumulated = CheckInterval + 1;
    m_CursorDate.SetToCityDate();
    // The last picture is the current place. An empty list gives -1, which ShowPhotoFor ignores.
    ShowPhotoFor(true, int32_t(identity->m_HomePictures.size()) - 1);
    ShowPhotoFor(false, int32_t(identity->m_WorkPictures.size()) - 1);
    FillIdentity();
    Draw();
    // The cursor is centred on the right end, which is today: with the scale at 100, 400 wide, and
    // a cursor 10 wide, x is 495. This comes after Draw, which places the cursor itself.
    if (m_Cursor != nullptr && m_Scale != nullptr)
        m_Cursor->SetPositionAndUpdate(m_Scale->GetX() + m_ScaleWidth - m_Cursor->GetWidth() * 0.5f, m_Cursor->GetY());
}

void LowInterfaceDomain_CitizenHistory::FillIdentity()
{
    if (m_Citizen == nullptr)
        return;
    if (m_IdName != nullptr)
    {
        qkUniString name = m_Citizen->m_FirstName;
        // The space is added only between two names that are both present, so a single name has no
        // stray blank.
        if (!name.IsEmpty() && !m_Citizen->m_LastName.IsEmpty())
            name.Append(qkUniString(u" "));
        name.Append(m_Citizen->m_LastName);
        m_IdName->SetText(name);
    }
    if (m_IdAge != nullptr)
    {
        qkString age;
        // A negative age counts as unknown and leaves the text empty.
        if (m_Citizen->m_Age >= 0)
            age.Sprintf("%d", int(m_Citizen->m_Age));
        m_IdAge->SetText(qkToWideString(age));
    }
    if (const simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance();
        identities != nullptr && m_IdPhoto != nullptr && m_Citizen->m_Portrait >= 0)
    {
        qkString path;
        identities->GetPortraitPath(path, m_Citizen->m_Portrait);
        gmoShowPictureFile(m_IdPhoto, path.c_str(), MaxPhotoSize);
    }
    const int32_t culture = HistCurrentCulture(*m_Citizen);
    if (m_IdCulture != nullptr)
        m_IdCulture->SetText(
            qkToWideString(qkString(culture >= 0 && culture < CultureCount ? s_HistCultures[culture] : "")));
}

float LowInterfaceDomain_CitizenHistory::YearsOf(const simDate& date)
{
    // 15 June 2005 becomes (0.5 + 6) / 12 + 2005, about 2005.54. The month is counted by its
    // number, not from 0, and HistDateOf reads it back the same way.
    return (float(date.m_Day) / 30.0f + float(date.m_Month)) / 12.0f + float(date.m_Year);
}

float LowInterfaceDomain_CitizenHistory::OffsetOf(const simDate& date) const
{
    // The result is not clamped: dates before the scale give a negative offset and dates after it
    // exceed the width, and callers rely on the sign. On a scale of ten years and 500 pixels, a
    // date 2.5 years after the start lies at 125. An empty span gives 0 instead of a division by
    // zero.
    const float span = m_ScaleEnd - m_ScaleStart;
    return span != 0.0f ? (YearsOf(date) - m_ScaleStart) / span * m_ScaleWidth : 0.0f;
}

// Takes the next copy from the pool of that kind and culture and sets its x, keeping the
// template's height on the screen. It returns null for an unknown culture or when the pool yields
// no copy, so callers test the result before resizing it.
qoWidget* LowInterfaceDomain_CitizenHistory::PlaceMarker(PoolKind kind, int32_t culture, float x, int32_t entry)
{
    gmoWidgetPool* pool =
        culture >= 0 && culture < CultureCount ? m_Pools[size_t(kind)][size_t(culture)].get() : nullptr;
    qoWidget* marker = pool != nullptr ? pool->Next() : nullptr;
    if (marker == nullptr)
        return nullptr;
    marker->SetPositionAndUpdate(x, pool->GetTemplate()->GetY());
    // With no entry the number is cleared, because a leftover one would send a click to some other
    // event.
    if (entry != 0)
        gmoUserValue::SetNumber(marker, entry);
    else
        gmoUserValue::Clear(marker);
    return marker;
}

void LowInterfaceDomain_CitizenHistory::Draw()
{
    ResetPools();
    if (m_Citizen == nullptr)
        return;
    simDate today;
    today.SetToCityDate();
    // The scale covers the ten years up to today, so it slides forward with each redraw and old
    // events drop off its left end.
    m_ScaleEnd = YearsOf(today);
    m_ScaleStart = m_ScaleEnd - 10.0f;
    const int32_t current = HistCurrentCulture(*m_Citizen);
    // Home and job markers are centred with this width too, so it is the culture marker's half
    // width that counts for all three kinds.
    const auto markerHalf = [this](int32_t culture) {
        const qoWidget* source = Template(PoolCulture, culture);
        return source != nullptr ? source->GetWidth() * 0.5f : 0.0f;
    };
    const auto templateX = [this](PoolKind kind, int32_t culture) {
        const qoWidget* source = Template(kind, culture);
        return source != nullptr ? source->GetX() : 0.0f;
    };
    float bandStart = 0.0f;
    bool open = false;
    const auto& cultures = m_Citizen->m_CultureEvents;
    // An event's culture is the one held until its date. With a width of 500 and events at -20,
    // 200 and 350, the first is skipped, the second fills 0 to 200 and the third 200 to 350 with
    // its marker at 200. The current culture takes 350 to 500 below. The events have to be in date
    // order, since each piece starts where the last one ended.
    for (uint32_t i = 0; i < cultures.size(); ++i)
    {
        // A date later than today is held at the right end, so the band cannot grow past the
        // scale.
        const float offset = std::min(OffsetOf(cultures[i].m_Date), m_ScaleWidth);
        if (offset <= 0.0f)
            continue;
        const int32_t culture = cultures[i].m_Culture;
        const int32_t entry = HistEntryCode(0, int32_t(i));
        // The first visible piece gets no marker, because its culture began at or before the left
        // end. Marker and piece carry the event that ends the period, so a click on either moves
        // the cursor to that end.
        if (open)
            PlaceMarker(PoolCulture, culture, templateX(PoolCulture, current) + bandStart - markerHalf(culture), entry);
        if (qoWidget* piece = PlaceMarker(PoolScale, culture, templateX(PoolScale, current) + bandStart, entry))
            piece->SetSizeAndUpdate(offset - bandStart, piece->GetHeight());
        bandStart = offset;
        open = true;
    }
    // The rest of the band belongs to the current culture, and with no event in range that is the
    // whole band. Entry 0 makes a click here go by the mouse position, as no event ends this
    // period.
    if (qoWidget* piece = PlaceMarker(PoolScale, current, templateX(PoolScale, current) + bandStart, 0))
        piece->SetSizeAndUpdate(m_ScaleWidth - bandStart, piece->GetHeight());
    PlaceMarker(PoolCulture, current, templateX(PoolCulture, current) + bandStart - markerHalf(current), 0);
    const auto moves = [&](const qkVector<simCitizenIdentity::MoveEvent>& list, PoolKind kind, int32_t code) {
        for (uint32_t i = 0; i < list.size(); ++i)
        {
            const float offset = OffsetOf(list[i].m_Date);
            if (offset <= 0.0f)
                continue;
            // The marker takes its colour from the culture held when the move happened, not from
            // the current one.
            const int32_t culture = simCitizenIdentityManager::CultureAtDate(*m_Citizen, list[i].m_Date);
            PlaceMarker(kind, culture, templateX(kind, culture) + offset - markerHalf(culture),
                        HistEntryCode(code, int32_t(i)));
        }
    };
    moves(m_Citizen->m_HomeMoves, PoolHome, 1);
    moves(m_Citizen->m_JobChanges, PoolJob, 2);
    // The new copies in the order of their depth: the band behind the markers, the cursor in front.
    if (m_Window != nullptr)
        qoWidgetManager::SortChildrenByZ(m_Window);
    // The cursor keeps its date, not its pixel, so it moves left a little as the scale slides on.
    PlaceCursor(m_CursorDate);
}

void LowInterfaceDomain_CitizenHistory::PlaceCursor(const simDate& date)
{
    if (m_Citizen == nullptr)
        return;
    float c = OffsetOf(date);
    // A move's date ends the stay of the same index, so the first move at or after the cursor
    // names the place lived or worked in then. With moves at 120 and 300, a cursor at 200 gives
    // index 1. At 400 there is none, and the last picture, the current place, is shown.
    const auto firstEndingAfter = [&](const qkVector<simCitizenIdentity::MoveEvent>& list) {
        for (uint32_t i = 0; i < list.size(); ++i)
            if (OffsetOf(list[i].m_Date) >= c)
                return int32_t(i);
        return -1;
    };
    const int32_t home = firstEndingAfter(m_Citizen->m_HomeMoves);
    const int32_t job = firstEndingAfter(m_Citizen->m_JobChanges);
    ShowPhotoFor(true, home >= 0 ? home : int32_t(m_Citizen->m_HomePictures.size()) - 1);
    ShowPhotoFor(false, job >= 0 ? job : int32_t(m_Citizen->m_WorkPictures.size()) - 1);
    // A date that has slid off the left end is replaced by the start of the scale, so the stored
    // date and the drawn cursor agree.
    if (c < 0.0f)
    {
        m_CursorDate = HistDateOf(m_ScaleStart);
        c = 0.0f;
    }
    else
        m_CursorDate = date;
    const qoWidget* scale = Template(PoolScale, 0);
    if (m_Cursor != nullptr && scale != nullptr)
        m_Cursor->SetPositionAndUpdate(scale->GetX() + c - m_Cursor->GetWidth() * 0.5f, m_Cursor->GetY());
}

void LowInterfaceDomain_CitizenHistory::ShowPhotoFor(bool home, int32_t index)
{
    // A missing index or picture name leaves the photo as it was.
    if (m_Citizen == nullptr || index < 0)
        return;
    const qkVString& names = home ? m_Citizen->m_HomePictures : m_Citizen->m_WorkPictures;
    if (uint32_t(index) >= names.size() || names[uint32_t(index)].IsEmpty())
        return;
    qoWidget* photo = home ? m_HomePhoto : m_JobPhoto;
    if (photo == nullptr)
        return;
    // The index is stored before the picture loads; ClickPhoto uses it to find the move that goes
    // with the photo.
    gmoUserValue::SetNumber(photo, index);
    LoadPhoto(photo, home ? m_HomePhotoName : m_JobPhotoName, names[uint32_t(index)]);
}

void LowInterfaceDomain_CitizenHistory::LoadPhoto(qoWidget* photo, qkString& shown, const qkString& name)
{
    qkString upper = name;
    upper.MakeUpper();
    // Draw comes through here at every bookmark check, and this test keeps it from decoding the
    // same file again. The visibility test lets a hidden photo load anew.
    if (!upper.IsEmpty() && upper.IsEqual(shown.c_str()) && photo->IsVisible())
        return;
    photo->ReleaseTextures();
    // The name is set again only after a successful load, so a failed picture is tried again at
    // the next call.
    shown = qkString();
    // Only a snapshot's own name, in the bookmark folder; nothing that could lead out of it.
    if (upper.IsEmpty() || !simCitizenIdentity::IsPictureName(name.c_str()))
    {
        photo->SetVisibleAndEnable(false);
        return;
    }
    const simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get();
    const std::string folder = bookmarks != nullptr ? bookmarks->GetBookmarkFolder() : std::string();
    if (folder.empty() || !gmoShowPictureFile(photo, (folder + "/" + upper.c_str()).c_str(), MaxPhotoSize))
    {
        photo->SetVisibleAndEnable(false);
        return;
    }
    shown = upper;
    photo->SetVisibleAndEnable(true);
}

void LowInterfaceDomain_CitizenHistory::ClickScale(qoWidget* widget, int32_t mouseX)
{
    if (m_Citizen == nullptr)
        return;
    int32_t code = 0;
    // Markers and band pieces carry an entry code and jump to their event's exact date. Anything
    // else falls through to the mouse position.
    if (widget != nullptr && gmoUserValue::GetNumber(widget, code) && code > 0)
    {
        // The code 2097155 is 2 x 1048576 + 3, so list 2 and index 2. The index is checked against
        // the list as it is now, since it may differ from when the marker was drawn.
        const int32_t list = code >> 20;
        const uint32_t index = uint32_t((code & 0xFFFFF) - 1);
        if (list == 0 && index < m_Citizen->m_CultureEvents.size())
            return PlaceCursor(m_Citizen->m_CultureEvents[index].m_Date);
        if (list == 1 && index < m_Citizen->m_HomeMoves.size())
            return PlaceCursor(m_Citizen->m_HomeMoves[index].m_Date);
        if (list == 2 && index < m_Citizen->m_JobChanges.size())
            return PlaceCursor(m_Citizen->m_JobChanges[index].m_Date);
    }
    const qoWidget* scale = Template(PoolScale, 0);
    if (scale == nullptr || m_ScaleWidth <= 0.0f)
        return;
    // This reverses OffsetOf: with the scale at x 100, 500 wide and running from 2000 to 2010, a
    // click at 350 is halfway and gives 2005.0, which HistDateOf turns into 1 January 2005.
    const float years = m_ScaleStart + (float(mouseX) - scale->GetX()) / m_ScaleWidth * (m_ScaleEnd - m_ScaleStart);
    PlaceCursor(HistDateOf(years));
}

void LowInterfaceDomain_CitizenHistory::ClickPhoto(qoWidget* photo)
{
    if (m_Citizen == nullptr || photo == nullptr || (photo != m_HomePhoto && photo != m_JobPhoto))
        return;
    const bool home = photo == m_HomePhoto;
    // A photo without a stored index reads as -1, and the click does nothing.
    const int32_t index = gmoUserValue::GetNumberOr(photo, -1);
    if (index < 0)
        return;
    const auto& list = home ? m_Citizen->m_HomeMoves : m_Citizen->m_JobChanges;
    // An index past the moves means the current place, which has no move yet: with two moves and
    // three pictures, index 2 is today's home. It is found through the live figure, and without
    // one the camera stays where it is.
    if (uint32_t(index) >= list.size())
    {
        const simCitoyen* citizen = m_Citizen->m_Citizen;
        const entBase* place = citizen != nullptr ? (home ? citizen->GetHome() : citizen->GetJob()) : nullptr;
        if (place != nullptr)
            gmoCenterCameraOn(place->GetPlacedPosition());
        return;
    }
    const simCitizenIdentity::MoveEvent& move = list[uint32_t(index)];
    const tcTerrainController* terrain = tcTerrainController::Get();
    // A move records only x and y, so the height comes from the terrain, or is 0 without one.
    gmoCenterCameraOn(P3f(move.m_X, move.m_Y, terrain != nullptr ? terrain->GetHeight(move.m_X, move.m_Y) : 0.0f));
}

void LowInterfaceDomain_CitizenHistory::CheckBookmark(int64_t frameTime)
{
    if (m_Citizen == nullptr)
        return;
    m_Accumulated += frameTime;
    // Frame times add up until they exceed 2000. At 1990, a frame of 33 gives 2023 and runs the
    // check, and the count restarts from 0 without carrying the 23 over.
    if (m_Accumulated <= CheckInterval)
        return;
    m_Accumulated = 0;
    const simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get();
    // The window lives only as long as the bookmark. A missing bookmark manager counts as a lost
    // bookmark and closes it as well.
    if (bookmarks != nullptr && bookmarks->IsBookmarked(m_Citizen))
    {
        Draw();
        return;
    }
    ResetPools();
    ClearPhotos();
    // The identity is let go before the window is hidden, so from here on the history hook reports
    // no citizen.
    Forget();
    HideWindow();
}

bool LowInterfaceDomain_CitizenHistory::OnScaleClick(qoWidget* widget, int32_t, const qoMouseState* state)
{
    // The mouse button is not looked at, so any button works the scale. Without a mouse state x
    // counts as 0.
    if (s_Instance != nullptr)
        s_Instance->ClickScale(widget, state != nullptr ? state->m_X : 0);
    return true;
}

bool LowInterfaceDomain_CitizenHistory::OnPhotoClick(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (s_Instance != nullptr)
        s_Instance->ClickPhoto(widget);
    return true;
}

bool LowInterfaceDomain_CitizenHistory::OnClose(qoWidget*, int32_t, const qoMouseState*)
{
    if (s_Instance != nullptr)
        s_Instance->HideWindow();
    return true;
}

void LowInterfaceDomain_CitizenHistory::OnWindowUpdate(qoWidget*, bool, bool)
{
    const genModuleChrono* chrono = genModuleChrono::Get();
    // Without a chrono the frame adds nothing, so after the first check, which is due at once, no
    // further one runs.
    if (s_Instance != nullptr)
        s_Instance->CheckBookmark(chrono != nullptr ? chrono->GetGameFrameTime() : 0);
}
