// cTreePalette: the tree controller in the palette's grid, its statistics file and its light settings file.
#include "cTreePalette.h"

#include "ChooseFile.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopPushButton.h"
#include "pfFile.h"
#include "proPrototypeController.h"
#include "qkHDFile.h"
#include "qkReportError.h"
#include "qpIterator.h"
#include "stCtrl.h"

#include <string>
#include <vector>

namespace {

// The hidden static 1025 of the palette's template, and the two buttons below it.
constexpr qxtpRect s_GridHost{7, 7, 233, 363};

} // namespace

// The buttons get the palette's window as parent and the class keeps plain pointers to them. Their
// handlers capture this, so the palette must outlive any click.
cTreePalette::cTreePalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Tree Palette", parent)
{
    m_SaveStats = new pfDesktopPushButton(GetWindow(), int32_t(s_SaveStatsId));
    m_SaveStats->SetText("Save Stats");
    m_SaveStats->Move(7, s_GridHost.m_Bottom + 7, 100, 23);
    m_SaveStats->SetClickHandler([this](pfDesktopPushButton&) { SaveStats(); });
    m_SaveLight = new pfDesktopPushButton(GetWindow(), int32_t(s_SaveLightId));
    m_SaveLight->SetText("Save Light Settings");
    // Starts 6 units after the first button, which ends at 107, and ends at 233, level with the
    // grid's right edge.
    m_SaveLight->Move(113, s_GridHost.m_Bottom + 7, 120, 23);
    m_SaveLight->SetClickHandler([this](pfDesktopPushButton&) { SaveLightSettings(); });
    m_Grid.Create(GetWindow(), s_GridHost, s_GridHostId);
}

// Asked for afresh on each use and never stored, so every caller must test for null.
stCtrl* cTreePalette::Trees()
{
    const proPrototypeController* prototypes = proPrototypeController::Get();
    return prototypes != nullptr ? prototypes->GetTreeController() : nullptr;
}

void cTreePalette::ShowProperties()
{
    // Cleared before the controller is looked up, so that no rows of an earlier controller remain
    // when there is none now.
    m_Grid.Clear();
    stCtrl* trees = Trees();
    if (trees == nullptr)
        return;
    qpVariableIterator it(trees->GetIterator());
    // Puts the iterator at its start before the grid walks through it.
    it.Reset();
    m_Grid.SetObject(it, false);
}

bool cTreePalette::SaveStats()
{
    stCtrl* trees = Trees();
    if (trees == nullptr)
        return false;
    pfDesktopFileRequest request;
    // A list of fields each followed by ";", which a spreadsheet opens.
    request.m_Title = "Save SpeedTree stats (.csv)";
    request.m_Filters = {{"Excel", "*.csv"}};
    request.m_Folder = pfGetCurrentFolder();
    request.m_FileName = s_StatisticsFile;
    request.m_Save = true;
    request.m_Owner = GetWindow();
    std::vector<std::string> paths;
    // Cancelling, an empty list and an empty first path all end here, before anything is written.
    if (!pfDesktopFileDialog::Show(request, paths) || paths.empty() || paths.front().empty())
        return false;
    return trees->WriteStatistics(qkString(paths.front().c_str()));
}

bool cTreePalette::SaveLightSettings()
{
    stCtrl* trees = Trees();
    qkString path;
    // The controller is tested first, so the user is not asked for a file when there is nothing to
    // save.
    if (trees == nullptr ||
        !ChooseFileToSave(GetWindow(), "Tree light settings (*.stlighting)|*.stlighting|", pfGetCurrentFolder().c_str(),
                          path) ||
        path.IsEmpty())
        return false;
    return WriteLightSettings(*trees, path);
}

// Static and free of dialogs, so it can be called with a path already known.
bool cTreePalette::WriteLightSettings(stCtrl& trees, const qkString& path)
{
    qkHDFile file;
    // "wb" empties an existing file as it opens, so old settings are lost even if Serialize then
    // fails.
    if (!file.Open(path.c_str(), "wb"))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", path.c_str());
        return false;
    }
    // Serialize is given only the stream, so the direction has to be set on it beforehand.
    file.SetMode(qkSTREAM_MODE_WRITE);
    const bool written = trees.Serialize(file);
    // Closed on both outcomes; the result of Serialize is kept first and returned afterwards.
    file.Close();
    return written;
}
