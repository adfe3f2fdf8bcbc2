// gmoCityInfo: the city panel's information window: name, population, world rank, real cities, money, cultures.
#include "gmoCityInfo.h"

#include "cVirtualTable.h"
#include "entBuilding.h"
#include "entManager.h"
#include "entWorldEditCommand.h"
#include "gmoFindWidget.h"
#include "gmoFormatThousands.h"
#include "lcDataHandlerL.h"
#include "qgEngineDx.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetEditText.h"
#include "qoWidgetManager.h"
#include "simCity.h"
#include "simCultureManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "wdOverlayHooks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Fills and drives a window of city figures. Init finds the widgets and loads the reference
// cities; Refresh then rewrites the figures, decides which widgets show, and tries for a city hall
// picture while none is held. Key presses and drawing arrive through plain callbacks, which reach
// the object through two file-level pointers set by Init. The picture lives in m_Photo:
// TakePicture fills it, and ReleasePicture empties it on device loss so that a later Refresh takes
// it anew.
const char* const s_InfoOwner = "gmoCityInfo";
// The position in this list is the culture index that Refresh compares with the culture manager's
// answer; reordering the entries would show the wrong culture.
const char* const s_InfoCultures[6] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"};
gmoCityInfo* s_TypingInfo = nullptr;
gmoCityInfo* s_PictureInfo = nullptr;

qoWidget* FindInfo(const char* name)
{
    return gmoFindWidget(name, s_InfoOwner);
}

void InfoShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// A plain function, so that it can be handed to Localise. Without a widget manager it gives an
// empty text, which Localise takes as no translation.
qkUniString InfoText(const char* key)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key) : qkUniString();
}

// Receives the field's state changes and passes on key presses alone; each key-down leads to
// OnNameTyped, not just a final confirmation.
void InfoOnKey(qoWidget*, int32_t kind, intptr_t, intptr_t, intptr_t, intptr_t)
{
    if (kind == qoWidget::State_KeyDown && s_TypingInfo != nullptr)
        s_TypingInfo->OnNameTyped();
}

// The name of a reference city into a widget shown only with a name.
void InfoCity(qoWidget* widget, const gmoCityWorldRef& reference, int32_t index)
{
    // The index -1 for no city fails the first test, before the cast to size_t would turn it into
    // a huge number.
    const bool named = index >= 0 && size_t(index) < reference.GetCities().size() &&
                       !reference.GetCities()[size_t(index)].m_Name.IsEmpty();
    if (widget != nullptr && named)
        widget->SetText(reference.GetCities()[size_t(index)].m_Name);
    InfoShown(widget, named);
}

void InfoOnPictureDraw(qoWidget* widget)
{
    if (s_PictureInfo != nullptr && widget != nullptr && widget->IsVisible())
        s_PictureInfo->DrawPicture(widget);
}

} // namespace

// A window whose pointers were taken over by a later Init leaves them alone.
gmoCityInfo::~gmoCityInfo()
{
    if (s_TypingInfo == this)
        s_TypingInfo = nullptr;
    if (s_PictureInfo == this)
        s_PictureInfo = nullptr;
}

// A building at (100, 200, 0) with its door at (100, 190, 0) gives the direction (0, 1), the eye
// (100, -9800, 10000) and the target (100, 200, 0). The equal horizontal and vertical distances
// make the view slope down at 45 degrees.
void gmoCityInfo::ComputePictureView(const float building[3], const float door[3], float eye[3], float target[3])
{
    float dx = building[0] - door[0];
    float dy = building[1] - door[1];
    const float length = std::sqrt(dx * dx + dy * dy);
    // The negated comparison also catches NaN, and the second test catches infinity. Such lengths,
    // and those near zero, take the fixed direction instead of being divided by.
    if (!(length > 1e-3f) || !std::isfinite(length))
    {
        dx = 0.0f;
        dy = 1.0f;
    }
    else
    {
        dx /= length;
        dy /= length;
    }
    dx *= 10000.0f;
    dy *= 10000.0f;
    eye[0] = building[0] - dx;
    eye[1] = building[1] - dy;
    eye[2] = building[2] + 10000.0f;
    target[0] = eye[0] + dx;
    target[1] = eye[1] + dy;
    target[2] = eye[2] - 10000.0f;
}

// Refresh calls this each time, so a held picture returns at once, and a missing device, hook or
// city hall just means another try at the next refresh.
bool gmoCityInfo::TakePicture()
{
    if (!m_Photo.IsEmpty())
        return true;
    // The picture is drawn by the GL device alone.
    qgEngineDx* engine = qgEngineDx::Get();
    // Wrapping the name in std::string compares the characters; comparing two char pointers would
    // compare addresses.
    if (engine == nullptr || !engine->IsDeviceReady() || std::string(engine->GetRenderSystemName()) != "gl")
        return false;
    bool (*render)(const char*, int, int, const float*, const float*) = wdGetOverlayHooks().m_RenderSnapshot.Get();
    const entManager* entities = entManager::Get();
    const entBase* hall = entities != nullptr ? entities->GetCityHall() : nullptr;
    if (render == nullptr || hall == nullptr)
        return false;
    // Remembering the engine keeps repeated attempts from listing the listener twice with the same
    // one. It is listed before the picture is made, so a held picture has its device-loss notice
    // in place.
    if (m_ListenedEngine != engine)
    {
        engine->AddDynamicTextureOwner(&m_Listener);
        m_ListenedEngine = engine;
    }
    const P3f centre = hall->GetPosition();
    const entBuilding* building = dynamic_cast<const entBuilding*>(hall);
    // A hall that is not an entBuilding uses its centre as the door, which leads
    // ComputePictureView to its fixed +y direction.
    const P3f door = building != nullptr ? building->GetDoorPosition() : centre;
    const float at[3] = {centre.x, centre.y, centre.z};
    const float from[3] = {door.x, door.y, door.z};
    float eye[3], target[3];
    ComputePictureView(at, from, eye, target);
    // The picture is made in a private temporary folder, read and removed.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/vhhallXXXXXX";
    // mkdtemp replaces the six X characters in the string's own buffer, so from here on pattern
    // holds the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr)
        return false;
    const std::string file = pattern + "/cityhall.bmp";
    // The file is loaded only after a successful render, but the clean-up below runs either way.
    // The file goes first because rmdir removes only an empty folder.
    if (render(file.c_str(), PICTURE_SIZE, PICTURE_SIZE, eye, target))
        m_Photo.LoadFile(file.c_str());
    ::unlink(file.c_str());
    ::rmdir(pattern.c_str());
    InfoShown(m_Picture, !m_Photo.IsEmpty());
    return !m_Photo.IsEmpty();
}

void gmoCityInfo::ReleasePicture()
{
    m_Photo.Release();
    // InfoOnPictureDraw skips a hidden widget, so the emptied picture is not drawn.
    InfoShown(m_Picture, false);
}

void gmoCityInfo::Init()
{
    m_Window = FindInfo("WID_CITY_INFO");
    m_Name = FindInfo("WID_CITY_INFO_CITYNAME_TITLE");
    if (m_Name != nullptr)
        m_Name->CreateCallbackTable()->m_OnStateChange = InfoOnKey;
    s_TypingInfo = this;
    m_Population = FindInfo("WID_CITY_INFO_NOMBRE_CITOYENS");
    m_Rank = FindInfo("WID_CITY_INFO_RANG_MONDIAL");
    m_RankText = FindInfo("WID_CITY_INFO_RANG_MONDIAL_TEXT");
    m_Same = FindInfo("WID_CITY_INFO_MEMEVILLE");
    m_SameText = FindInfo("WID_CITY_INFO_MEMEVILLE_TEXT");
    m_Above = FindInfo("WID_CITY_INFO_VILLE_DESSUS");
    m_AboveText = FindInfo("WID_CITY_INFO_VILLE_DESSUS_TEXT");
    m_Below = FindInfo("WID_CITY_INFO_VILLE_DESSOUS");
    m_BelowText = FindInfo("WID_CITY_INFO_VILLE_DESSOUS_TEXT");
    m_Money = FindInfo("WID_CITY_INFO_TRESORERIE_ACTUELLE");
    m_Picture = FindInfo("WID_CITY_INFO_PHOTO_MAIRIE");
    // For c = 0 the names end in PREFEREE_SUIT and NEGLIGEE_SUIT. The longest name has 38
    // characters and fits the buffer.
    for (int32_t c = 0; c < 6; ++c)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "WID_CITY_INFO_CULTURE_PREFEREE_%s", s_InfoCultures[c]);
        m_Favoured[c] = FindInfo(name);
        std::snprintf(name, sizeof(name), "WID_CITY_INFO_CULTURE_NEGLIGEE_%s", s_InfoCultures[c]);
        m_Neglected[c] = FindInfo(name);
    }
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find("CityWorldRef.ini") : nullptr;
    m_Reference.Load(path != nullptr ? path->c_str() : "CityWorldRef.ini");
    // Must follow Load, which rebuilds the list with the keys standing in as names.
    m_Reference.Localise(InfoText);
    // The city hall's picture is drawn over its widget, shown only while a picture is held.
    s_PictureInfo = this;
    if (m_Picture != nullptr)
        m_Picture->CreateCallbackTable()->m_OnDraw = InfoOnPictureDraw;
    InfoShown(m_Picture, !m_Photo.IsEmpty());
}

void gmoCityInfo::Refresh()
{
    TakePicture();
    const simCity* city = simCity::Get();
    const int32_t population = city != nullptr ? city->GetDisplayPopulation() : 0;
    if (m_Population != nullptr)
        m_Population->SetText(gmoFormatThousands(population));
    const int32_t rank = m_Reference.ComputeRank(population);
    if (m_Rank != nullptr)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", rank);
        m_Rank->SetText(qkToWideString(qkString(text)));
    }
    // A rank of 0 means there is none to show: the text is written all the same, but the widget is
    // hidden.
    InfoShown(m_Rank, rank > 0);
    const gmoCityWorldRef::Standing standing = m_Reference.ComputeStanding(population);
    InfoCity(m_Same, m_Reference, standing.m_SameSize);
    InfoCity(m_Above, m_Reference, standing.m_Above);
    InfoCity(m_Below, m_Reference, standing.m_Below);
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* player = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    if (m_Money != nullptr)
        m_Money->SetText(gmoFormatThousands(player != nullptr ? double(player->GetMoney()) : 0.0));
    const simCultureManager* cultures = simCultureManager::Get();
    const int32_t favoured = cultures != nullptr ? cultures->GetFavouredCulture() : -1;
    const int32_t neglected = cultures != nullptr ? cultures->GetNeglectedCulture() : -1;
    // Equal indices mean there is nothing to tell apart, which includes both being -1 without a
    // culture manager. With a limit of 500, a population of 499 hides both rows and 500 can show
    // them.
    const bool shown = favoured != neglected && population >= m_Reference.GetFavouredLimit();
    for (int32_t c = 0; c < 6; ++c)
    {
        InfoShown(m_Favoured[c], shown && c == favoured);
        InfoShown(m_Neglected[c], shown && c == neglected);
    }
    // Each caption copies the visibility of the figure it labels, so this must stay after the
    // calls that show or hide the figures.
    const std::pair<qoWidget*, qoWidget*> captions[] = {
        {m_RankText, m_Rank}, {m_SameText, m_Same}, {m_BelowText, m_Below}, {m_AboveText, m_Above}};
    for (const auto& [caption, figure] : captions)
        InfoShown(caption, figure != nullptr && figure->IsVisible());
}

// The name is written here and not in Refresh, which would overwrite what the player is typing.
void gmoCityInfo::ShowWindow()
{
    InfoShown(m_Window, true);
    InfoShown(m_Name, true);
    const simCity* city = simCity::Get();
    if (m_Name == nullptr)
        return;
    m_Name->SetText(city != nullptr ? city->cityName : qkUniString());
    m_Name->SetEnable(city != nullptr && city->cityNameEditable);
    // The caret goes behind the last character, so typing continues the existing name.
    if (qoWidgetEditText* edit = dynamic_cast<qoWidgetEditText*>(m_Name))
        edit->SetCaret(int32_t(m_Name->GetText().GetLength()));
}

void gmoCityInfo::HideWindow()
{
    InfoShown(m_Window, false);
    // Otherwise the hidden field would keep the focus.
    if (m_Name != nullptr && m_Name->IsFocused())
        m_Name->SetFocus(false);
}

bool gmoCityInfo::IsWindowVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

// The permission is checked again at each key, since it may have changed after ShowWindow enabled
// the field. The new name is issued as a command instead of being written into the city here.
void gmoCityInfo::OnNameTyped()
{
    const simCity* city = simCity::Get();
    if (m_Name == nullptr || city == nullptr || !city->cityNameEditable)
        return;
    const simPlayerManager* players = simPlayerManager::Get();
    const int32_t player = players != nullptr ? int32_t(players->GetCurrentPlayer()) : 0;
    entWorldEditCommand::RenameCity(player, m_Name->GetText()).Issue();
}
