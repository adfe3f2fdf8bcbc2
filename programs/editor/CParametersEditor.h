// CParametersEditor: the "Parameters Editor" dialog: the tuning parameters in one grid, saved and reloaded.
#pragma once

#include "CPaletteBase.h"
#include "qkUniString.h"
#include "qpIntersector.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>
#include <functional>

class pfDesktopPushButton;

// A dialog of its own (template 153), made hidden by the main frame and shown by "Parameters Editor": the city
// parameters, the city's two level-specific sets and the level's victories merged into one tree, editable (a
// path several sets share edits all of them). "Save" and "Reload" act on city.xml; "Save Scoring" writes the
// victories into the loaded level's own file.
class CParametersEditor final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 153;
    static constexpr uint32_t s_GridHostId = 1042;
    static constexpr uint32_t s_SaveId = 1040;
    static constexpr uint32_t s_ReloadId = 1041;
    static constexpr uint32_t s_SaveScoringId = 1043;
    // The loaded situation's name (empty when none is loaded): the editor world's by default.
    using SituationSource = std::function<qkUniString()>;

    CParametersEditor();

    // Nothing: the grid is filled when the dialog is shown.
    void ShowProperties() override {}
    // Merges the sets that exist and shows them.
    int32_t OnActivate() override;
    // Every row shows its object's value again.
    void Refresh() override { m_Grid.Update(nullptr, true); }

    // "Save": the city parameters into city.xml; false without parameters or when nothing was written.
    bool Save();
    // "Reload": the city parameters from city.xml, when the table names one.
    bool Reload();
    // "Save Scoring": the level's victories into "../Data/Levels/<title>.xml"; false when nothing was written
    // (no scoring module, no situation, a read-only file).
    bool SaveScoring();
    // The file "Save Scoring" writes for a situation name: empty for an empty name.
    static qkString LevelFileOf(const qkUniString& situation);

    void SetSituationSource(SituationSource source) { m_Situation = std::move(source); }
    pfDesktopPushButton& GetSaveButton() { return *m_Save; }
    pfDesktopPushButton& GetReloadButton() { return *m_Reload; }
    pfDesktopPushButton& GetSaveScoringButton() { return *m_SaveScoring; }
    qxtpPropertyGrid& GetGrid() { return m_Grid; }
    // How many property sets the last fill merged.
    uint32_t GetMergedCount() const { return m_MergedCount; }

private:
    qkUniString SituationName() const;

    SituationSource m_Situation;
    pfDesktopPushButton* m_Save = nullptr;
    pfDesktopPushButton* m_Reload = nullptr;
    pfDesktopPushButton* m_SaveScoring = nullptr;
    qpIntersector m_Merger;
    qxtpPropertyGrid m_Grid;
    uint32_t m_MergedCount = 0;
};
