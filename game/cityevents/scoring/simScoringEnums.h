// simScoringEnums: the four enumerations of the scoring data, with their name descriptors.
#pragma once

#include "qkEnum.h"

#include <cstdint>

// The categories of city figure that an objective measures; None marks an empty slot.
enum E_SCO_Category : int32_t
{
    E_SCO_Category_None = 0,
    E_SCO_Category_Population,
    E_SCO_Category_Surface_Bought,
    E_SCO_Category_Surface_Constructed,
    E_SCO_Category_Building_Category,
    E_SCO_Category_Building_Prototype,
    E_SCO_Category_Bridge_Longest,
    E_SCO_Category_Bridge_SumLength,
    E_SCO_Category_Culture_Max,
    E_SCO_Category_Culture_Min,
    E_SCO_Category_Conflict_PoliceIntervention,
    E_SCO_Category_Conflict_FiremenIntervention,
    E_SCO_Category_Conflict_Fire,
    E_SCO_Category_Budget_Income,
    E_SCO_Category_Budget_ServiceByCitizen,
    E_SCO_Category_Budget_HousingIncomeRatio,
    E_SCO_Category_Budget_BusinessIncomeRatio,
    E_SCO_Category_Budget_LeisureIncomeRatio,
    E_SCO_Category_Budget_ElectricityIncomeRatio,
    E_SCO_Category_Budget_WasteIncomeRatio,
    E_SCO_Category_Tourism_Population,
    E_SCO_Category_Tourism_HotelIncome,
    E_SCO_Category_Tourism_HotelIncomeServiceRatio,
    E_SCO_Category_Tourism_HotelIncomeCitizenCount,
    E_SCO_Category_Satisfaction_Max,
    E_SCO_Category_Satisfaction_Min,
    E_SCO_Category_Budget_HotelIncomeRatio,
};
qkDECLARE_ENUM_DESCRIPTOR(E_SCO_Category);

// The kinds of building that a building-category objective counts.
enum E_SCO_BuildingCategory : int32_t
{
    E_SCO_BuildingCategory_House_T1 = 0,
    E_SCO_BuildingCategory_House_T2,
    E_SCO_BuildingCategory_House_T3,
    E_SCO_BuildingCategory_Industry_Suit,
    E_SCO_BuildingCategory_Industry_Preppy,
    E_SCO_BuildingCategory_Industry_AllAm,
    E_SCO_BuildingCategory_Industry_LowLife,
    E_SCO_BuildingCategory_Industry_Fringe,
    E_SCO_BuildingCategory_Industry_Bobo,
    E_SCO_BuildingCategory_Service_Land,
    E_SCO_BuildingCategory_Service_Safety,
    E_SCO_BuildingCategory_Service_Education,
    E_SCO_BuildingCategory_Service_Luxury,
    E_SCO_BuildingCategory_Service_Health,
    E_SCO_BuildingCategory_Service_Procurement,
    E_SCO_BuildingCategory_Electricity,
    E_SCO_BuildingCategory_Waste,
    E_SCO_BuildingCategory_Hotel,
};
qkDECLARE_ENUM_DESCRIPTOR(E_SCO_BuildingCategory);

// Whose satisfaction a satisfaction objective measures; All is the whole city.
enum E_SCO_Culture : int32_t
{
    E_SCO_Culture_Suit = 0,
    E_SCO_Culture_Preppy,
    E_SCO_Culture_AllAm,
    E_SCO_Culture_LowLife,
    E_SCO_Culture_Fringe,
    E_SCO_Culture_Bobo,
    E_SCO_Culture_All,
};
qkDECLARE_ENUM_DESCRIPTOR(E_SCO_Culture);

// The types of the legacy per-culture records of a victory.
enum E_SCO_Objective : int32_t
{
    E_SCO_Objective_None = 0,
    E_SCO_Objective_Population,
    E_SCO_Objective_Income,
    E_SCO_Objective_Bobo,
    E_SCO_Objective_Suit,
    E_SCO_Objective_BoboSuitPreppy,
    E_SCO_Objective_Max,
};
qkDECLARE_ENUM_DESCRIPTOR(E_SCO_Objective);
