// gmoScoringIcons: the icons of the scoring detail, E_GMO_ICON, and the widget each lends its picture from.
#include "gmoScoringIcons.h"

namespace {

// An entry's position is its icon number, so the order must follow E_GMO_ICON. Positions 0 to 11
// are the domains, 12 to 57 the sub-icons, 58 to 63 the cultures in Suit to Bobo order, 64 the AND
// sign and 65 to 76 the units. The tables in gmoScoringCriteria.cpp hold these positions as plain
// numbers: the POP row's 12 is E_GMO_ICON_POPULATION_POP_TO_REACH here. An entry inserted in the
// middle would shift every later icon and make those numbers point at the wrong pictures. The null
// pointer ends the list.
const char* const s_IconNames[] = {"E_GMO_ICON_POPULATION = 0",
                                   "E_GMO_ICON_SURFACE",
                                   "E_GMO_ICON_BATIMENTS_MAISON",
                                   "E_GMO_ICON_BATIMENTS_INDUSTRY",
                                   "E_GMO_ICON_BATIMENTS_SERVICES",
                                   "E_GMO_ICON_BATIMENTS_UTILITIES",
                                   "E_GMO_ICON_PONT",
                                   "E_GMO_ICON_CULTURE",
                                   "E_GMO_ICON_CONFLITS",
                                   "E_GMO_ICON_BUDGET",
                                   "E_GMO_ICON_TOURISM",
                                   "E_GMO_ICON_SATISFACTION",
                                   "E_GMO_ICON_POPULATION_POP_TO_REACH",
                                   "E_GMO_ICON_SURFACE_BUY_ON_AVAILABLE",
                                   "E_GMO_ICON_SURFACE_BUILD_ON_GROUND",
                                   "E_GMO_ICON_BATIMENTS_MAISON_T1",
                                   "E_GMO_ICON_BATIMENTS_MAISON_T2",
                                   "E_GMO_ICON_BATIMENTS_MAISON_T3",
                                   "E_GMO_ICON_BATIMENTS_IND_LOWLIFE",
                                   "E_GMO_ICON_BATIMENTS_IND_ALLAM",
                                   "E_GMO_ICON_BATIMENTS_IND_FRINGE",
                                   "E_GMO_ICON_BATIMENTS_IND_SUIT",
                                   "E_GMO_ICON_BATIMENTS_IND_BOBO",
                                   "E_GMO_ICON_BATIMENTS_IND_PREPPY",
                                   "E_GMO_ICON_BATIMENTS_SERV_ENVIRONMENT",
                                   "E_GMO_ICON_BATIMENTS_SERV_SAFETY",
                                   "E_GMO_ICON_BATIMENTS_SERV_EDUCATION",
                                   "E_GMO_ICON_BATIMENTS_SERV_ENTERTAINMENT",
                                   "E_GMO_ICON_BATIMENTS_SERV_HEALTH",
                                   "E_GMO_ICON_BATIMENTS_SERV_PROCUREMENT",
                                   "E_GMO_ICON_BATIMENTS_UTIL_ELECTRICITY",
                                   "E_GMO_ICON_BATIMENTS_UTIL_WASTE",
                                   "E_GMO_ICON_BATIMENTS_HOSTEL",
                                   "E_GMO_ICON_PONT_LONG",
                                   "E_GMO_ICON_PONT_CUMUL",
                                   "E_GMO_ICON_CULTURE_POURCENT_MAX_1CULT",
                                   "E_GMO_ICON_CULTURE_POURCENT_MIN_1CULT",
                                   "E_GMO_ICON_CULTURE_POURCENT_MAX_X_CULT",
                                   "E_GMO_ICON_CULTURE_POURCENT_MIN_X_CULT",
                                   "E_GMO_ICON_CONFLITS_POLICE",
                                   "E_GMO_ICON_CONFLITS_POMPIERS",
                                   "E_GMO_ICON_CONFLITS_DESTRUCT_BY_FIRE",
                                   "E_GMO_ICON_BUDGET_INCOME_TO_REACH",
                                   "E_GMO_ICON_BUDGET_MAXCOST_SERV_BY_CITOYEN",
                                   "E_GMO_ICON_BUDGET_INCOME_HOUSES_VS_INCOME",
                                   "E_GMO_ICON_BUDGET_INCOME_INDUSTRY_VS_INCOME",
                                   "E_GMO_ICON_BUDGET_INCOME_ENTERT_VS_INCOME",
                                   "E_GMO_ICON_BUDGET_INCOME_ELEC_VS_INCOME",
                                   "E_GMO_ICON_BUDGET_INCOME_WASTE_VS_INCOME",
                                   "E_GMO_ICON_BUDGET_INCOME_HOSTEL",
                                   "E_GMO_ICON_NB_TOURISTS",
                                   "E_GMO_ICON_INCOME_HOSTEL_UPTO",
                                   "E_GMO_ICON_INCOME_HOSTEL_VS_COST_SERV",
                                   "E_GMO_ICON_INCOME_HOSTEL_VS_NB_CITOYEN",
                                   "E_GMO_ICON_SATISFACTION_RESID_CITY_OK_UPTO",
                                   "E_GMO_ICON_SATISFACTION_RESID_CITY_OK_LOWTO",
                                   "E_GMO_ICON_SATISFACTION_RESID_1CULT_OK_UPTO",
                                   "E_GMO_ICON_SATISFACTION_RESID_1CULT_OK_LOWTO",
                                   "E_GMO_ICON_SUIT",
                                   "E_GMO_ICON_PREPPY",
                                   "E_GMO_ICON_ALLAM",
                                   "E_GMO_ICON_LOWLIFE",
                                   "E_GMO_ICON_FRINGE",
                                   "E_GMO_ICON_BOBO",
                                   "E_GMO_ICON_AND",
                                   "E_GMO_ICON_UNIT_POURCENTAGE",
                                   "E_GMO_ICON_UNIT_NB_MONEY",
                                   "E_GMO_ICON_UNIT_NB_PEOPLE",
                                   "E_GMO_ICON_UNIT_NB_TOURISTS",
                                   "E_GMO_ICON_UNIT_NB_FRONTIERS",
                                   "E_GMO_ICON_UNIT_POURCENT_SURF",
                                   "E_GMO_ICON_UNIT_NB_BUILDINGS",
                                   "E_GMO_ICON_UNIT_DIST_LONG",
                                   "E_GMO_ICON_UNIT_NB_ACTIONS_POLICE",
                                   "E_GMO_ICON_UNIT_NB_ACTIONS_FIREMEN",
                                   "E_GMO_ICON_UNIT_NB_ACTIONS_FIRE",
                                   "E_GMO_ICON_UNIT_COST_BY_CITOYEN",
                                   "E_GMO_ICON_MAX = 77",
                                   nullptr};

} // namespace

// Binds the list and its common prefix to the enum type, which is what lets gmoScoringIconName
// below find a name from a number.
qkDEFINE_ENUM_DESCRIPTOR(E_GMO_ICON, "E_GMO_ICON_", s_IconNames);

// Returns null for a number outside the icons, or when the descriptor has no name for it. The text
// belongs to the descriptor's own string, so the caller must not free it and should copy it to
// keep it, as gmoScoringIconWidgetName does by formatting it into its own string.
const char* gmoScoringIconName(int32_t icon)
{
    // E_GMO_ICON_MAX has an entry in the list but is a count and not an icon, so 77 is refused
    // along with anything above it. Refusing negatives also matters for the cast below, where -1
    // would turn into 4294967295.
    if (icon < 0 || icon >= E_GMO_ICON_MAX)
        return nullptr;
    // The null pointer stands for no object: only its type counts, to select the descriptor of
    // E_GMO_ICON.
    const qkString* name = qkGetEnumDescriptor(static_cast<const E_GMO_ICON*>(nullptr))->GetName(uint32_t(icon));
    return name != nullptr ? name->c_str() : nullptr;
}

// Builds the name under which gmoScoringDetail::Init looks up the widget that lends an icon its
// picture. On false, out is left as the caller passed it, so the result must be checked wherever
// the number may be out of range; Init loops over 0 to 76 only.
bool gmoScoringIconWidgetName(int32_t icon, qkString& out)
{
    const char* name = gmoScoringIconName(icon);
    if (name == nullptr)
        return false;
    // The widgets follow three naming patterns, chosen by number range. Icon 3, a domain, gets the
    // "_DOMAIN_ICON" ending. Icon 60, a culture, gets "ICON_" before its name. The AND sign, 64,
    // falls in that same group because the range runs up to the first unit icon, 65. Sub-icons
    // such as 12 and units such as 70 take the plain pattern. The domain test has to stay first,
    // since the final branch takes whatever the first two leave.
    if (icon < gmoSCORING_FIRST_SUB_ICON)
        out.Sprintf("SCORING_INGAME_DETAIL_%s_DOMAIN_ICON", name);
    else if (icon >= gmoSCORING_FIRST_CULTURE_ICON && icon < gmoSCORING_FIRST_UNIT_ICON)
        out.Sprintf("SCORING_INGAME_DETAIL_ICON_%s", name);
    else
        out.Sprintf("SCORING_INGAME_DETAIL_%s", name);
    // True means only that a name was written; whether a widget of that name exists is settled by
    // the lookup.
    return true;
}
