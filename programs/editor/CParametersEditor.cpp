// CParametersEditor: the tuning parameters' grid, city.xml's Save and Reload, and the level's "Save Scoring".
#include "CParametersEditor.h"

#include "cSimParameters.h"
#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "pfDesktopPushButton.h"
#include "pfFile.h"
#include "qkPath.h"
#include "qpIterator.h"
#include "simCity.h"
#include "simScoringModule.h"

namespace {

// The hidden static 1042 of the dialog's template, and the three buttons below it.
constexpr qxtpRect s_GridHost{7, 7, 353, 423};

} // namespace

CParametersEditor::CParametersEditor() : CPaletteBase(s_TemplateId, "Parameters Editor", nullptr)
{
    GetWindow()->Move(0, 0, s_GridHost.m_Right + 7, s_GridHost.m_Bottom + 37);
    const int32_t top = s_GridHost.m_Bottom + 7;
    m_Save = new pfDesktopPushButton(GetWindow(), int32_t(s_SaveId));
    m_Save->SetText("Save");
    m_Save->Move(7, top, 75, 23);
    m_Save->SetClickHandler([this](pfDesktopPushButton&) { Save(); });
    m_Reload = new pfDesktopPushButton(GetWindow(), int32_t(s_ReloadId));
    m_Reload->SetText("Reload");
    m_Reload->Move(89, top, 75, 23);
    m_Reload->SetClickHandler([this](pfDesktopPushButton&) { Reload(); });
    m_SaveScoring = new pfDesktopPushButton(GetWindow(), int32_t(s_SaveScoringId));
    m_SaveScoring->SetText("Save Scoring");
    m_SaveScoring->Move(s_GridHost.m_Right - 100, top, 100, 23);
    m_SaveScoring->SetClickHandler([this](pfDesktopPushButton&) { SaveScoring(); });
    m_Grid.Create(GetWindow(), s_GridHost, s_GridHostId);
}

int32_t CParametersEditor::OnActivate()
{
    // The rows of the earlier sets go before the merger lets go of them.
    m_Grid.Clear();
    m_Merger.Clear();
    m_MergedCount = 0;
    if (cSimParameters* parameters = cSimParameters::Get())
    {
        m_Merger.AddIterator(parameters->GetPropertySet());
        ++m_MergedCount;
    }
    if (simCity* city = simCity::Get())
    {
        m_Merger.AddIterator(city->envBonus.GetPropertySet());
        m_Merger.AddIterator(city->specificLevelSettings.GetPropertySet());
        m_MergedCount += 2;
    }
    if (simScoringModule* scoring = simScoringModule::Get())
    {
        m_Merger.AddIterator(scoring->GetSpecificPack().GetPropertySet());
        ++m_MergedCount;
    }
    if (m_MergedCount == 0)
        return 0;
    // The union: a path of any one set is shown, and edits every set that has it.
    qpIterator merged;
    m_Merger.GetUnionIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.SetObject(it, false);
    return 0;
}

bool CParametersEditor::Save()
{
    cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr && parameters->Save();
}

bool CParametersEditor::Reload()
{
    // The grid shows the values read at its next refresh.
    cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr && parameters->ReloadFile();
}

qkString CParametersEditor::LevelFileOf(const qkUniString& situation)
{
    if (situation.GetLength() == 0)
        return qkString();
    qkUniString title;
    qkGetFileTitleW(title, situation);
    const qkString level = qkToNarrow(title);
    if (level.IsEmpty())
        return qkString();
    qkString file("../Data/Levels/");
    file.Append(level);
    file.Append(".xml");
    return file;
}

bool CParametersEditor::SaveScoring()
{
    simScoringModule* scoring = simScoringModule::Get();
    if (scoring == nullptr)
        return false;
    const qkString file = LevelFileOf(SituationName());
    if (file.IsEmpty())
        return false;
    // A level file that may not be written is left alone, without a word.
    pfFileInfo info;
    if (pfGetFileInfo(file.c_str(), &info) && (info.m_IsFolder || info.m_IsReadOnly || !pfIsWritable(file.c_str())))
        return false;
    return scoring->SaveVictories(file.c_str());
}

qkUniString CParametersEditor::SituationName() const
{
    if (m_Situation)
        return m_Situation();
    const fvWorldInstance* world = fvEditorFrameWnd::GetWorld();
    return world != nullptr ? world->GetSituationName() : qkUniString();
}
