// gmoScoringCriteria: how the scoring detail shows each objective category: its key, icons, unit and cultures.
#pragma once

#include <cstdint>

class simScoringObjectiveCat;

// What an objective line shows of its objective's category: the hint key (after "HINT_EXT_VICT_"), the domain
// icon and the sub-icon (E_GMO_ICON values, -1 none), the unit icon and the cultures it names (Suit to Bobo
// order, 0 to 5), up to six. A building-prototype objective shows its prototype's own picture in place of a
// domain icon.
struct gmoScoringCriterion
{
    const char* m_Key = "";
    int32_t m_Domain = -1;
    int32_t m_SubIcon = -1;
    int32_t m_Unit = -1;
    bool m_PrototypeIcon = false;
    int32_t m_Cultures[6] = {};
    int32_t m_CultureCount = 0;
};

// The unit icon of an objective's unit code: 65 + the unit for 0 to 11, none otherwise.
int32_t gmoScoringUnitIcon(int32_t unit);

// The criterion of an objective; a category outside 1 to 26 gives an empty key and no icons (its unit icon
// still follows its unit).
gmoScoringCriterion gmoScoringCriterionOf(simScoringObjectiveCat& objective);
