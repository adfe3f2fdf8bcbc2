// cCameraPalette: the camera types' parameter sets, Free and FPS, the position text and the camera rides.
#include "cCameraPalette.h"

#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genCameraParams.h"
#include "genModuleChrono.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListView.h"
#include "pfDesktopPushButton.h"
#include "qpIterator.h"
#include "qpPropertySet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The hidden static 1002 of the dialog's template, which the grid takes the place of.
constexpr qxtpRect s_GridHost{8, 120, 282, 420};

// The default clock of the palette. Without a chrono module it gives 0 on every call, so time
// stands still for a ride instead of a null being followed.
int64_t GameRealTime()
{
    genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? chrono->GetRealTime() : 0;
}

// Six decimals for each coordinate, separated by commas: (1, 2.5, -3) gives
// "1.000000,2.500000,-3.000000". Very large coordinates can need more than the buffer; snprintf
// then cuts the text at 95 characters and still ends it with a zero.
std::string PointText(const P3f& p)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%f,%f,%f", double(p.x), double(p.y), double(p.z));
    return text;
}

} // namespace

// GameRealTime is handed over as a function, not as a value, so the time is asked for anew
// whenever a ride starts or steps.
cCameraPalette::cCameraPalette(pfDesktopWindow* parent) : cCameraPalette(parent, s_RideFile, GameRealTime) {}

cCameraPalette::cCameraPalette(pfDesktopWindow* parent, std::string rideFile, Clock clock)
    : CPaletteBase(s_TemplateId, "Camera Palette", parent), m_RideFile(std::move(rideFile)), m_Clock(std::move(clock))
{
    // The controls must exist before the rides are listed: FillRides works through m_RideList,
    // which is null until MakeControls has run.
    MakeControls();
    m_Grid.Create(GetWindow(), s_GridHost, ID_GRID);
    m_Type = -1;
    m_Playing = -1;
    m_RideCounter = 0;
    // The result is not looked at. After a read that fails part way m_Rides still holds the rides
    // read before the failure, and those are listed.
    cLoadRideFile(m_RideFile.c_str(), m_RideCounter, m_Rides);
    FillRides();
}

cCameraPalette::~cCameraPalette()
{
    // The grid's rows go before the intersector they were built from. Left to the members' own
    // destruction the order would be the reverse, since m_Shown is declared after m_Grid and so is
    // destroyed first.
    m_Grid.Clear();
    m_Shown.Clear();
}

// Builds the controls from top to bottom and ties each handler to this object. The palette keeps
// plain pointers to the controls it needs later and never deletes them itself; the labels, the
// group box and the push buttons are not kept at all.
void cCameraPalette::MakeControls()
{
    pfDesktopWindow* window = GetWindow();
    // Only a window that stands alone is given a place and size; one inside a parent keeps what it
    // has.
    if (window->GetParent() == nullptr)
        window->Move(0, 0, 290, 760);
    auto* title = new pfDesktopLabel(window, -1);
    title->SetText("Camera palette");
    title->Move(8, 4, 200, 18);
    m_FollowBox = new pfDesktopCheckBox(window, ID_FOLLOW);
    m_FollowBox->SetText("Show in-game camera type");
    m_FollowBox->Move(8, 24, 270, 20);
    // The click flips m_Follow and does not take the state passed in, so box and flag agree as
    // long as both start unset and change by clicks alone.
    m_FollowBox->SetClickHandler([this](pfDesktopCheckBox&, bool) { m_Follow = !m_Follow; });
    m_Free = new pfDesktopCheckBox(window, ID_FREE);
    m_Free->SetText("Free camera");
    m_Free->Move(8, 46, 130, 22);
    m_Free->SetClickHandler([this](pfDesktopCheckBox&, bool checked) { OnFree(checked); });
    m_Fps = new pfDesktopCheckBox(window, ID_FPS);
    m_Fps->SetText("FPS camera");
    m_Fps->Move(148, 46, 130, 22);
    m_Fps->SetClickHandler([this](pfDesktopCheckBox&, bool checked) { OnFps(checked); });
    auto* typeLabel = new pfDesktopLabel(window, -1);
    typeLabel->SetText("Select camera type");
    typeLabel->Move(8, 72, 270, 18);
    m_Types = new pfDesktopComboBox(window, ID_TYPE);
    m_Types->Move(8, 92, 270, 24);
    m_Types->SetSelectionHandler([this](pfDesktopComboBox&, int32_t selection) { OnSelectType(selection); });
    // Everything under the grid is placed relative to its bottom edge: 420 + 6 puts the Xml
    // buttons at 426, and the ride group starts 84 lower, at 510. Moving the grid's rectangle
    // moves all of it along.
    const int32_t below = s_GridHost.m_Bottom + 6;
    auto* save = new pfDesktopPushButton(window, ID_SAVE_XML);
    save->SetText("Save Xml");
    save->Move(8, below, 90, 23);
    save->SetClickHandler([this](pfDesktopPushButton&) { OnSaveXml(); });
    auto* load = new pfDesktopPushButton(window, ID_LOAD_XML);
    load->SetText("Load Xml");
    load->Move(104, below, 90, 23);
    load->SetClickHandler([this](pfDesktopPushButton&) { OnLoadXml(); });
    auto* pos = new pfDesktopLabel(window, -1);
    pos->SetText("Pos");
    pos->Move(8, below + 30, 30, 18);
    m_Position = new pfDesktopEditBox(window, ID_POSITION, true);
    m_Position->Move(40, below + 28, 180, 22);
    auto* tar = new pfDesktopLabel(window, -1);
    tar->SetText("Tar");
    tar->Move(8, below + 56, 30, 18);
    m_Target = new pfDesktopEditBox(window, ID_TARGET, true);
    m_Target->Move(40, below + 54, 180, 22);
    auto* refresh = new pfDesktopPushButton(window, ID_REFRESH);
    refresh->SetText("Refresh");
    refresh->Move(226, below + 40, 56, 23);
    refresh->SetClickHandler([this](pfDesktopPushButton&) { OnRefreshPosition(); });

    const int32_t rides = below + 84;
    auto* group = new pfDesktopGroupBox(window, -1);
    group->SetText("MediaReport Ride");
    group->Move(4, rides, 282, 200);
    // One row for each ride button. The handler is a pointer to a member without parameters or
    // result, so a handler that returns something, such as OnSaveXml, does not fit in this table.
    struct Button
    {
        int32_t m_Id;
        const char* m_Text;
        int32_t m_X, m_Y;
        void (cCameraPalette::*m_Handler)();
    } const buttons[] = {
        {ID_NEW_RIDE, "New Ride", 8, rides + 18, &cCameraPalette::OnNewRide},
        {ID_DEL_RIDE, "Del Ride", 100, rides + 18, &cCameraPalette::OnDelRide},
        {ID_PLAY_RIDE, "Play Ride", 192, rides + 18, &cCameraPalette::OnPlayRide},
        {ID_ADD_CAM, "Add Cam", 192, rides + 76, &cCameraPalette::OnAddCam},
        {ID_MODIFY, "Modify", 192, rides + 104, &cCameraPalette::OnModify},
        {ID_DEL_CAM, "Del Cam", 192, rides + 132, &cCameraPalette::OnDelCam},
    };
    for (const Button& b : buttons)
    {
        auto* button = new pfDesktopPushButton(window, b.m_Id);
        button->SetText(b.m_Text);
        button->Move(b.m_X, b.m_Y, 86, 23);
        // The member pointer is copied into the lambda. Capturing b by reference would leave it
        // pointing into the local table, which is gone by the time a button is clicked.
        button->SetClickHandler([this, handler = b.m_Handler](pfDesktopPushButton&) { (this->*handler)(); });
    }
    m_RideList = new pfDesktopComboBox(window, ID_RIDES, true);
    m_RideList->Move(8, rides + 46, 270, 24);
    // The index passed in is dropped because OnSelectRide asks the combo for its selection itself,
    // through SelectedRide.
    m_RideList->SetSelectionHandler([this](pfDesktopComboBox&, int32_t) { OnSelectRide(); });
    m_RideList->SetEditHandler([this](pfDesktopComboBox&) { OnRideEdited(); });
    m_Keys = new pfDesktopListView(window, ID_KEYS);
    m_Keys->Move(8, rides + 76, 178, 118);
    m_Keys->InsertColumn(0, "Key", 160);
    m_Keys->SetNotifyHandler([this](pfDesktopListView&, pfDesktopListView::Notify what, int32_t row, int32_t) {
        if (what == pfDesktopListView::Notify::SelectionChanged)
            OnSelectKey(row);
    });
    m_Time = new pfDesktopEditBox(window, ID_TIME);
    m_Time->Move(192, rides + 164, 86, 22);
}

genCameraModule* cCameraPalette::Camera()
{
    return genCameraModule::Get();
}

int32_t cCameraPalette::OnActivate()
{
    RefillTypes();
    return 0;
}

// Rebuilds the type list and moves the selection to the type the camera module is running now,
// whatever was selected before. Used on activation, when following the game and after a load.
void cCameraPalette::RefillTypes()
{
    genCameraModule* module = Camera();
    if (module == nullptr)
        return;
    m_Types->Clear();
    // Types are added in value order from 0, so an entry's index is its type value. OnSelectType
    // relies on this when it stores the selection as m_Type without a lookup.
    for (int32_t type = 0; type < GCM_CAMERA_COUNT; ++type)
        m_Types->AddItem(genCameraParams::GetTypeName(type));
    m_Types->SetSelection(int32_t(module->GetCurrentCameraType()));
    // Read back from the combo, so m_Type is the entry that was really selected, and a type the
    // list could not select does not reach the grid.
    m_Type = m_Types->GetSelection();
    ShowProperties();
    if (m_Type >= 0)
        m_Grid.Update(nullptr, true);
}

// Without a module or with a type out of range the grid keeps what it shows. Past that check the
// old rows are dropped first, so a missing property table leaves the grid empty.
void cCameraPalette::ShowProperties()
{
    genCameraModule* module = Camera();
    if (module == nullptr || m_Type < 0 || m_Type >= GCM_CAMERA_COUNT)
        return;
    // The rows of the set shown before go before the intersector lets go of it.
    m_Grid.Clear();
    m_Shown.Clear();
    qpPropertySet<genCameraParams>* table = genCameraParams::GetPropertyTable();
    if (table == nullptr)
        return;
    // The iterator is made on the address of the module's own record for this type, so the grid's
    // rows stand for the live parameters. The intersector holds that iterator while the rows are
    // shown, which is why it is a member and not a local.
    m_Shown.AddIterator(table->GetIterator(&module->GetCameraRecord(E_GCM_CameraParam(m_Type))));
    qpIterator root;
    m_Shown.GetIterator(root);
    qpVariableIterator it(root);
    it.Reset();
    m_Grid.SetObject(it, false);
    m_Grid.Update(nullptr, true);
}

// Runs again and again on the idle pass, so each step acts only on a difference or a flag. The
// steps need the camera module; without it a playing ride is not moved on either, though its clock
// keeps running.
void cCameraPalette::Refresh()
{
    genCameraModule* module = Camera();
    if (module == nullptr)
        return;
    if (m_Follow && int32_t(module->GetCurrentCameraType()) != m_Type)
        RefillTypes();
    // OnLoadXml only raises this flag, and the grid is rebuilt here on the next pass. As
    // RefillTypes selects the running camera's type, loading another type's file ends with the
    // running type on show.
    if (m_Reload)
    {
        RefillTypes();
        m_Reload = false;
    }
    const int32_t current = int32_t(module->GetCurrentCameraType());
    // The boxes mirror the module and are written only when they differ, so a switch made
    // elsewhere shows up here within one pass.
    if (m_Free->IsChecked() != (current == GCM_CAMERA_FREE))
        m_Free->SetChecked(current == GCM_CAMERA_FREE);
    if (m_Fps->IsChecked() != (current == GCM_CAMERA_FPS))
        m_Fps->SetChecked(current == GCM_CAMERA_FPS);
    // The index is tested before the ride is touched, and the clock is read only for a valid one.
    // Update gives false on the step that leaves the camera on the last key, or for a ride without
    // keys, and that ends the playback.
    if (m_Playing >= 0 && size_t(m_Playing) < m_Rides.size() && !m_Rides[size_t(m_Playing)].Update(m_Clock()))
        m_Playing = -1;
}

// A selection of -1 is stored as it is: ShowProperties then returns early, and OnSaveXml and
// OnLoadXml refuse a negative type.
void cCameraPalette::OnSelectType(int32_t selection)
{
    if (Camera() == nullptr)
        return;
    m_Type = selection;
    ShowProperties();
}

// The toggle is passed on only while there is a current camera. Otherwise nothing happens here,
// and the next Refresh sets the box back to the module's state.
void cCameraPalette::OnFree(bool checked)
{
    if (genCameraModule* module = Camera(); module != nullptr && module->GetCurrentCamera() != nullptr)
        module->ToggleFreeCamera(checked);
}

void cCameraPalette::OnFps(bool checked)
{
    if (genCameraModule* module = Camera(); module != nullptr && module->GetCurrentCamera() != nullptr)
        module->ToggleFpsCamera(checked);
}

bool cCameraPalette::OnSaveXml()
{
    genCameraModule* module = Camera();
    return module != nullptr && m_Type >= 0 && module->SaveParams(m_Type);
}

bool cCameraPalette::OnLoadXml()
{
    genCameraModule* module = Camera();
    if (module == nullptr || m_Type < 0)
        return false;
    const bool loaded = module->LoadParams(m_Type);
    // Raised even when the load failed, so the grid is rebuilt from whatever the record holds now.
    m_Reload = true;
    return loaded;
}

void cCameraPalette::OnRefreshPosition()
{
    genCameraModule* module = Camera();
    const genCameraEx* camera = module != nullptr ? module->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    m_Position->SetText(PointText(camera->GetPosition()));
    m_Target->SetText(PointText(camera->GetTarget()));
}

void cCameraPalette::FillRides()
{
    const int32_t selection = m_RideList->GetSelection();
    m_RideList->Clear();
    for (const cCameraRide& ride : m_Rides)
        m_RideList->AddItem(ride.m_Name.c_str());
    // The selection is kept by index, not by name. With index 2 selected and only two rides left,
    // 2 < 2 fails and nothing is selected.
    m_RideList->SetSelection(selection < int32_t(m_Rides.size()) ? selection : -1);
}

// Rows are added in the order of m_Keys, so a row number is a key index; OnSelectKey, OnModify and
// OnDelCam depend on that. Without a selected ride the list stays empty.
void cCameraPalette::FillKeys()
{
    m_Keys->DeleteAllRows();
    if (const cCameraRide* ride = SelectedRide())
        for (const cCameraRideKey& key : ride->m_Keys)
            m_Keys->AddRow(key.m_Name.c_str());
}

// The pointer leads into m_Rides and is good only until that vector grows or shrinks, so handlers
// fetch it anew and do not keep it.
cCameraRide* cCameraPalette::SelectedRide()
{
    const int32_t selection = m_RideList->GetSelection();
    return selection >= 0 && size_t(selection) < m_Rides.size() ? &m_Rides[size_t(selection)] : nullptr;
}

int32_t cCameraPalette::SelectedKey() const
{
    return m_Keys->GetSelection();
}

// Writes the whole file each time. The result is dropped because cSaveRideFile reports a failure
// itself.
void cCameraPalette::SaveRides()
{
    cSaveRideFile(m_RideFile.c_str(), m_RideCounter, m_Rides);
}

void cCameraPalette::OnNewRide()
{
    cCameraRide ride;
    // The counter is stored in the ride file and is not lowered by a deletion: after Ride0 and
    // Ride1, deleting Ride1 still makes the next one Ride2.
    ride.m_Name.Sprintf("Ride%u", m_RideCounter);
    ++m_RideCounter;
    m_Rides.push_back(std::move(ride));
    FillRides();
    // FillRides keeps the former selection, so the new last ride is selected explicitly, and
    // before FillKeys, which lists the selected ride's keys.
    m_RideList->SetSelection(int32_t(m_Rides.size()) - 1);
    FillKeys();
    SaveRides();
}

void cCameraPalette::OnDelRide()
{
    const int32_t selection = m_RideList->GetSelection();
    if (SelectedRide() == nullptr)
        return;
    m_Rides.erase(m_Rides.begin() + selection);
    FillRides();
    // The ride that moved up into the gap is selected: of three rides, deleting index 1 selects
    // the former third, while deleting index 2 selects none.
    m_RideList->SetSelection(selection < int32_t(m_Rides.size()) ? selection : -1);
    FillKeys();
    SaveRides();
}

void cCameraPalette::OnPlayRide()
{
    cCameraRide* ride = SelectedRide();
    if (ride == nullptr)
        return;
    // The ride is remembered by index, since a pointer would not survive a growing m_Rides. Only
    // one ride plays at a time; starting another replaces it.
    m_Playing = m_RideList->GetSelection();
    ride->m_StartTime = m_Clock();
}

void cCameraPalette::OnSelectRide()
{
    FillKeys();
}

void cCameraPalette::OnRideEdited()
{
    cCameraRide* ride = SelectedRide();
    if (ride == nullptr)
        return;
    // The name is the selected entry's own text (what the edit shows is not taken).
    ride->m_Name = m_RideList->GetItem(size_t(m_RideList->GetSelection())).c_str();
    FillKeys();
}

// Selecting a key moves the camera to it at once and shows its time in seconds: 1500 ms appears as
// 1.500. An index outside the ride leaves camera and text alone.
void cCameraPalette::OnSelectKey(int32_t key)
{
    cCameraRide* ride = SelectedRide();
    if (ride == nullptr || key < 0 || size_t(key) >= ride->m_Keys.size())
        return;
    const cCameraRideKey& chosen = ride->m_Keys[size_t(key)];
    chosen.ApplyToCamera();
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f", double(chosen.m_Time) / 1000.0);
    m_Time->SetText(text);
}

void cCameraPalette::OnAddCam()
{
    cCameraRide* ride = SelectedRide();
    if (ride == nullptr)
        return;
    // Without a current camera no key is added, and the unchanged list is shown and saved again.
    ride->AddKeyFromCamera();
    FillKeys();
    SaveRides();
}

void cCameraPalette::OnModify()
{
    cCameraRide* ride = SelectedRide();
    const int32_t key = SelectedKey();
    if (ride == nullptr || key < 0 || size_t(key) >= ride->m_Keys.size())
        return;
    cCameraRideKey& chosen = ride->m_Keys[size_t(key)];
    // Without a current camera the eye, look-at point and field of view stay, but the time below
    // is still taken over.
    chosen.CaptureCamera();
    // Seconds, cut to whole milliseconds towards zero; a text that is no finite number gives 0.
    const double seconds = std::strtod(m_Time->GetText().c_str(), nullptr);
    const double milliseconds = std::isfinite(seconds) ? std::trunc(seconds * 1000.0) : 0.0;
    // The clamp keeps the conversion to a 64-bit integer defined: "1e300" becomes
    // 9000000000000000. The limit also lies below 2^53, where a double still holds every whole
    // number.
    chosen.m_Time = int64_t(std::fmax(std::fmin(milliseconds, 9.0e15), -9.0e15));
    // Sorting moves the keys within the vector, so afterwards the reference chosen may name a
    // different key and must not be used.
    ride->SortKeys();
    FillKeys();
    SaveRides();
}

void cCameraPalette::OnDelCam()
{
    cCameraRide* ride = SelectedRide();
    const int32_t key = SelectedKey();
    if (ride == nullptr || key < 0)
        return;
    // No upper bound is tested here because RemoveKey ignores an index past the end.
    ride->RemoveKey(uint32_t(key));
    FillKeys();
    SaveRides();
}
