// simScoringEnums: the name tables of the four enumerations of the scoring data.
#include "simScoringEnums.h"

namespace {

// Gives each scoring enumeration a list of its value names and binds that list to the
// enumeration's descriptor. Every list follows its enumeration in the header entry for entry: the
// first name carries the number 0, the rest carry none, and a name's position equals its value.
// Budget_HotelIncomeRatio, for instance, stands at position 26 in both places. A value added,
// removed or moved in the header therefore needs the same change here. A nullptr closes each list,
// and no length is passed beside it.
const char* const s_CategoryNames[] = {"E_SCO_Category_None = 0",
                                       "E_SCO_Category_Population",
                                       "E_SCO_Category_Surface_Bought",
                                       "E_SCO_Category_Surface_Constructed",
                                       "E_SCO_Category_Building_Category",
                                       "E_SCO_Category_Building_Prototype",
                                       "E_SCO_Category_Bridge_Longest",
                                       "E_SCO_Category_Bridge_SumLength",
                                       "E_SCO_Category_Culture_Max",
                                       "E_SCO_Category_Culture_Min",
                                       "E_SCO_Category_Conflict_PoliceIntervention",
                                       "E_SCO_Category_Conflict_FiremenIntervention",
                                       "E_SCO_Category_Conflict_Fire",
                                       "E_SCO_Category_Budget_Income",
                                       "E_SCO_Category_Budget_ServiceByCitizen",
                                       "E_SCO_Category_Budget_HousingIncomeRatio",
                                       "E_SCO_Category_Budget_BusinessIncomeRatio",
                                       "E_SCO_Category_Budget_LeisureIncomeRatio",
                                       "E_SCO_Category_Budget_ElectricityIncomeRatio",
                                       "E_SCO_Category_Budget_WasteIncomeRatio",
                                       "E_SCO_Category_Tourism_Population",
                                       "E_SCO_Category_Tourism_HotelIncome",
                                       "E_SCO_Category_Tourism_HotelIncomeServiceRatio",
                                       "E_SCO_Category_Tourism_HotelIncomeCitizenCount",
                                       "E_SCO_Category_Satisfaction_Max",
                                       "E_SCO_Category_Satisfaction_Min",
                                       "E_SCO_Category_Budget_HotelIncomeRatio",
                                       nullptr};

// The order also matters to the building objective, which tests ranges and subtracts the first
// value of a group: houses are 0 to 2, industries 3 to 8, services 9 to 14, then electricity 15,
// waste 16 and hotel 17. A new kind put inside a group shifts all later values.
const char* const s_BuildingCategoryNames[] = {"E_SCO_BuildingCategory_House_T1 = 0",
                                               "E_SCO_BuildingCategory_House_T2",
                                               "E_SCO_BuildingCategory_House_T3",
                                               "E_SCO_BuildingCategory_Industry_Suit",
                                               "E_SCO_BuildingCategory_Industry_Preppy",
                                               "E_SCO_BuildingCategory_Industry_AllAm",
                                               "E_SCO_BuildingCategory_Industry_LowLife",
                                               "E_SCO_BuildingCategory_Industry_Fringe",
                                               "E_SCO_BuildingCategory_Industry_Bobo",
                                               "E_SCO_BuildingCategory_Service_Land",
                                               "E_SCO_BuildingCategory_Service_Safety",
                                               "E_SCO_BuildingCategory_Service_Education",
                                               "E_SCO_BuildingCategory_Service_Luxury",
                                               "E_SCO_BuildingCategory_Service_Health",
                                               "E_SCO_BuildingCategory_Service_Procurement",
                                               "E_SCO_BuildingCategory_Electricity",
                                               "E_SCO_BuildingCategory_Waste",
                                               "E_SCO_BuildingCategory_Hotel",
                                               nullptr};

// Suit to Bobo take 0 to 5 and All takes 6, which makes seven values, the same number as the
// satisfactions array that the module's UpdateSatisfaction takes.
const char* const s_ScoringCultureNames[] = {
    "E_SCO_Culture_Suit = 0", "E_SCO_Culture_Preppy", "E_SCO_Culture_AllAm", "E_SCO_Culture_LowLife",
    "E_SCO_Culture_Fringe",   "E_SCO_Culture_Bobo",   "E_SCO_Culture_All",   nullptr};

// These types are saved as plain numbers in the legacy culture records, so moving a name and its
// value would change what an old record means.
const char* const s_ObjectiveNames[] = {
    "E_SCO_Objective_None = 0", "E_SCO_Objective_Population",     "E_SCO_Objective_Income", "E_SCO_Objective_Bobo",
    "E_SCO_Objective_Suit",     "E_SCO_Objective_BoboSuitPreppy", "E_SCO_Objective_Max",    nullptr};

} // namespace

// The second argument is the prefix shared by all names of the list; it has to match the names
// exactly, trailing underscore included.
qkDEFINE_ENUM_DESCRIPTOR(E_SCO_Category, "E_SCO_Category_", s_CategoryNames);
qkDEFINE_ENUM_DESCRIPTOR(E_SCO_BuildingCategory, "E_SCO_BuildingCategory_", s_BuildingCategoryNames);
qkDEFINE_ENUM_DESCRIPTOR(E_SCO_Culture, "E_SCO_Culture_", s_ScoringCultureNames);
qkDEFINE_ENUM_DESCRIPTOR(E_SCO_Objective, "E_SCO_Objective_", s_ObjectiveNames);
