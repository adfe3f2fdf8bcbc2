// gmoScoringCriteria: how the scoring detail shows each objective category: its key, icons, unit and cultures.
#include "gmoScoringCriteria.h"

#include "gmoScoringIcons.h"
#include "simScoringObj_BuildingCategory.h"
#include "simScoringObj_Culture.h"
#include "simScoringObj_Satisfaction.h"
#include "simScoringObjectiveCat.h"

namespace {

// One row a category, 1 to 26: the key, the domain and the sub-icon; a second key and sub-icon serve the
// culture criteria about several cultures and the satisfaction criteria about one culture.
struct CategoryRow
{
    // Goes after "HINT_EXT_VICT_" in gmoScoringLine::Fill to form the key of the line's hint text.
    const char* m_Key;
    // -1 means the row has no fixed icon: the line slot stays blank unless a building branch of
    // gmoScoringCriterionOf supplies a picture.
    int32_t m_Domain;
    int32_t m_SubIcon;
    // Null where a category has only one form. The culture and satisfaction branches copy it
    // without a test, so the rows they use must fill both this and m_OtherSubIcon.
    const char* m_OtherKey;
    int32_t m_OtherSubIcon;
};

// The category number is the index, so rows must stay in category order; that is why BUDG_PART_HOT
// stands last, apart from the other domain 9 rows. Row 0 only fills the unused index. A new
// category needs a row here and a higher bound in gmoScoringCriterionOf.
const CategoryRow s_Rows[27] = {
    {"", -1, -1, nullptr, -1},
    {"POP", 0, 12, nullptr, -1},
    {"SURF_A", 1, 13, nullptr, -1},
    {"SURF_B", 1, 14, nullptr, -1},
    {"BAT_TYPE", -1, -1, nullptr, -1},
    {"BAT_PROTO", -1, -1, nullptr, -1},
    {"BRIDGE", 6, 33, nullptr, -1},
    {"BRIDGE_CUMUL", 6, 34, nullptr, -1},
    {"CULT_MAX_CULT", 7, 35, "CULT_SOMME_MAX_XCULT", 37},
    {"CULT_MIN_CULT", 7, 36, "CULT_SOMME_MIN_XCULT", 38},
    {"POLICE", 8, 39, nullptr, -1},
    {"FIREDEP", 8, 40, nullptr, -1},
    {"RUIN", 8, 41, nullptr, -1},
    {"INCOME", 9, 42, nullptr, -1},
    {"BUDG_INC_CIT", 9, 43, nullptr, -1},
    {"BUDG_PART_RES", 9, 44, nullptr, -1},
    {"BUDG_PART_ENT", 9, 45, nullptr, -1},
    {"BUDG_PART_LOIS", 9, 46, nullptr, -1},
    {"BUDG_PART_ELEC", 9, 47, nullptr, -1},
    {"BUDG_PART_DECH", 9, 48, nullptr, -1},
    {"HOTEL_NBT", 10, 50, nullptr, -1},
    {"HOTEL_INC", 10, 51, nullptr, -1},
    {"HOTEL_SERV", 10, 52, nullptr, -1},
    {"HOTEL_NBCIT", 10, 53, nullptr, -1},
    {"DISATIS_CITY", 11, 55, "DISATIS_CULT", 57},
    {"SATIS_CITY", 11, 54, "SATIS_CULT", 56},
    {"BUDG_PART_HOT", 9, 49, nullptr, -1},
};

// The domain and sub-icon of each building category, House_T1 to Hotel.
const int32_t s_BuildingIcons[18][2] = {{2, 15}, {2, 16}, {2, 17}, {3, 21}, {3, 23}, {3, 19},
                                        {3, 18}, {3, 20}, {3, 22}, {4, 24}, {4, 25}, {4, 26},
                                        {4, 27}, {4, 28}, {4, 29}, {5, 30}, {5, 31}, {5, 32}};

} // namespace

// The range test keeps the sum inside the icon list: unit 11 gives 76, the last icon before
// E_GMO_ICON_MAX.
int32_t gmoScoringUnitIcon(int32_t unit)
{
    return unit >= 0 && unit <= 11 ? gmoSCORING_FIRST_UNIT_ICON + unit : E_GMO_ICON_NONE;
}

gmoScoringCriterion gmoScoringCriterionOf(simScoringObjectiveCat& objective)
{
    gmoScoringCriterion criterion;
    criterion.m_Unit = gmoScoringUnitIcon(objective.GetUnitCode());
    const int32_t category = objective.GetCategory();
    // Must come before the table is indexed, as s_Rows has entries for 0 to 26 only.
    if (category < 1 || category > 26)
        return criterion;
    const CategoryRow& row = s_Rows[category];
    criterion.m_Key = row.m_Key;
    criterion.m_Domain = row.m_Domain;
    criterion.m_SubIcon = row.m_SubIcon;
    if (category == E_SCO_Category_Building_Category)
    {
        const simScoringObj_BuildingCategory* building = objective.GetBuildingCategory();
        // A missing building object becomes -1, which fails the range test below, so both icons
        // keep the row's values.
        const int32_t type = building != nullptr ? building->m_Type : -1;
        if (type >= 0 && type < 18)
        {
            // Type 3, for example, gives domain 3 and sub-icon 21. The table is needed because
            // types and icon numbers do not run in the same order.
            criterion.m_Domain = s_BuildingIcons[type][0];
            criterion.m_SubIcon = s_BuildingIcons[type][1];
        }
    }
    else if (category == E_SCO_Category_Building_Prototype)
        criterion.m_PrototypeIcon = true;
    else if (category == E_SCO_Category_Culture_Max || category == E_SCO_Category_Culture_Min)
    {
        if (const simScoringObj_Culture* cultures = objective.GetCulture())
        {
            // The order must match the culture icons, because the position in this array is stored
            // as the culture number and later added to gmoSCORING_FIRST_CULTURE_ICON.
            const bool flags[6] = {cultures->m_Suit,    cultures->m_Preppy, cultures->m_AllAm,
                                   cultures->m_LowLife, cultures->m_Fringe, cultures->m_Bobo};
            // Packs the selected cultures at the front: Suit and AllAm alone give m_Cultures 0, 2
            // and a count of 2. Six flags can never overrun the six entries.
            for (int32_t c = 0; c < 6; ++c)
                if (flags[c])
                    criterion.m_Cultures[criterion.m_CultureCount++] = c;
            // One culture means fewer than two selected.
            if (cultures->GetSelectedCount() >= 2)
            {
                criterion.m_Key = row.m_OtherKey;
                criterion.m_SubIcon = row.m_OtherSubIcon;
            }
        }
    }
    else if (category == E_SCO_Category_Satisfaction_Max || category == E_SCO_Category_Satisfaction_Min)
    {
        const simScoringObj_Satisfaction* satisfaction = objective.GetSatisfaction();
        // A culture outside 0 to 5 keeps the row's city-wide key and sub-icon. Culture 4 on the
        // DISATIS_CITY row gives DISATIS_CULT, sub-icon 57 and one culture, 4.
        if (satisfaction != nullptr && satisfaction->m_Culture >= 0 && satisfaction->m_Culture < 6)
        {
            criterion.m_Key = row.m_OtherKey;
            criterion.m_SubIcon = row.m_OtherSubIcon;
            criterion.m_Cultures[criterion.m_CultureCount++] = satisfaction->m_Culture;
        }
    }
    return criterion;
}
