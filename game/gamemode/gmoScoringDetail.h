// gmoScoringDetail: the unfolded scoring detail: the medal header and the lines of one medal's objectives.
#pragma once

#include "gmoScoringLine.h"

#include <cstdint>

class qoWidget;
class simScoringVictory;

// The detail frame under the scoring panel: the three medals (won small, played for plain, the others empty) and
// the medal's title, then the necessary objectives under their header, a separator and the alternates under
// theirs, and a footer; at most seven objective lines. The 77 icon widgets stay hidden and lend their pictures.
class gmoScoringDetail
{
public:
    static constexpr int32_t LINES = 8;
    static constexpr int32_t SHOWN_LINES = 7;

    // Finds the widgets, makes the seven line copies and the footer, hides the frame and the connector.
    void Init();
    void Show();
    void Hide();
    bool IsShown() const { return m_Shown; }
    // The detail of medal m (0 to 2) and its victory; in a briefing without lights, percentages or current values.
    void Fill(simScoringVictory& victory, int32_t medal, bool inGame);

    const gmoScoringLine& GetLine(int32_t index) const { return m_Lines[index]; }
    qoWidget* GetFrame() const { return m_Frame; }
    qoWidget* GetConnector() const { return m_Connector; }
    qoWidget* GetNecessaryHeader() const { return m_NecessaryHeader; }
    qoWidget* GetSeparator() const { return m_Separator; }
    qoWidget* GetAlternateHeader() const { return m_AlternateHeader; }
    qoWidget* GetFooter() const { return m_Footer; }
    qoWidget* GetMedalImage(int32_t medal, int32_t variant) const { return m_MedalImages[medal][variant]; }
    qoWidget* GetMedalTitle(int32_t medal) const { return m_MedalTitles[medal]; }
    qoWidget* GetIcon(int32_t icon) const { return icon >= 0 && icon < 77 ? m_Icons[icon] : nullptr; }
    // The objective lines shown by the last fill.
    int32_t GetShownLines() const { return m_ShownLines; }

private:
    // Shows the widget with its top at y; the next top (y + height - 1).
    static float Place(qoWidget* widget, float y);

    bool m_Shown = false;
    qoWidget* m_Frame = nullptr;
    qoWidget* m_Header = nullptr;
    qoWidget* m_Connector = nullptr;
    // Per medal: "_EMPTY", the plain image, "_LITTLE".
    qoWidget* m_MedalImages[3][3] = {};
    qoWidget* m_MedalTitles[3] = {};
    qoWidget* m_NecessaryHeader = nullptr;
    qoWidget* m_NecessaryText = nullptr;
    qoWidget* m_Separator = nullptr;
    qoWidget* m_AlternateHeader = nullptr;
    qoWidget* m_AlternateText = nullptr;
    qoWidget* m_Footer = nullptr;
    gmoScoringLine m_Lines[LINES];
    qoWidget* m_Icons[77] = {};
    int32_t m_ShownLines = 0;
};
