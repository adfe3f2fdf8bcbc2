// gmoScoringLine: one objective line of the scoring detail: its lights, percentage, values, icons and hint.
#pragma once

#include <cstdint>

class qoWidget;
class simScoringObjectiveCat;

// The 22 widgets of one line. The template line is "SCORING_INGAME_DETAIL_XXX" with its parts
// "SCORING_INGAME_DETAIL_" + part; copy k (1 to 7) is the template's tree cloned under the same parent with k
// appended to every name, each of its widgets given the user value k.
class gmoScoringLine
{
public:
    static constexpr int32_t CULTURE_ICONS = 6;
    static constexpr int32_t AND_ICONS = 5;

    // Finds the line's widgets: the template's names for copy 0, the names with k appended for copy k.
    void Find(int32_t copy);
    // Clones the template line's tree under its parent as copy k (1 to 7); false without a template.
    static bool MakeCopy(int32_t copy);

    // Fills the line from the objective (the icon widgets lend their pictures, indexed by E_GMO_ICON; a null
    // array lends none); in a briefing only the required value with its unit, the icons and the hint.
    void Fill(simScoringObjectiveCat& objective, qoWidget* const (&icons)[77], bool inGame);
    void SetShown(bool on);
    // Places the line with its top at y (its x kept); its height.
    float PlaceAt(float y);
    float GetHeight() const;

    qoWidget* GetLine() const { return m_Line; }
    qoWidget* GetValidated() const { return m_Validated; }
    qoWidget* GetNotValidated() const { return m_NotValidated; }
    qoWidget* GetPercent() const { return m_Percent; }
    qoWidget* GetCurrent() const { return m_Current; }
    qoWidget* GetCurrentUnit() const { return m_CurrentUnit; }
    qoWidget* GetRequired() const { return m_Required; }
    qoWidget* GetRequiredUnit() const { return m_RequiredUnit; }
    qoWidget* GetDomainIcon() const { return m_DomainIcon; }
    qoWidget* GetSubIcon() const { return m_SubIcon; }
    qoWidget* GetCultureIcon(int32_t k) const { return m_CultureIcons[k]; }
    qoWidget* GetAndIcon(int32_t k) const { return m_AndIcons[k]; }
    qoWidget* GetHint() const { return m_Hint; }

    // The picture of the icon given to the widget (its graphic and frame); a null icon clears the widget's.
    static void LendPicture(qoWidget* widget, const qoWidget* icon);

private:
    qoWidget* m_Line = nullptr;
    qoWidget* m_Validated = nullptr;
    qoWidget* m_NotValidated = nullptr;
    qoWidget* m_Percent = nullptr;
    qoWidget* m_Current = nullptr;
    qoWidget* m_CurrentUnit = nullptr;
    qoWidget* m_Required = nullptr;
    qoWidget* m_RequiredUnit = nullptr;
    qoWidget* m_DomainIcon = nullptr;
    qoWidget* m_SubIcon = nullptr;
    qoWidget* m_CultureIcons[CULTURE_ICONS] = {};
    qoWidget* m_AndIcons[AND_ICONS] = {};
    qoWidget* m_Hint = nullptr;
};
