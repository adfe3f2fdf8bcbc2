// Tests of the prototype property descriptor: every field by its path, the enumerations, the presence and soil
// entries, and the XML design files.
#include "proPrototypeDescriptor.h"
#include "proGameModeHooks.h"
#include "proPrototype.h"
#include "proScenePrototype.h"
#include "proSimulationHooks.h"
#include "proTestEntityClasses.h"
#include "proTestSupport.h"
#include "qkXML.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "simBuilding.h"
#include "simTransmitter.h"
#include "simTransmitterAction.h"
#include "simTransmitterCulture.h"
#include "simTransmitterHotel.h"
#include "simTransmitterTourism.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The S overloads turn a field into text, so that one table can hold expected values for fields of
// unlike types. The type of the expression in a row picks the overload.
std::string S(const qkString& value)
{
    return value.c_str();
}
// A presence row such as p.m_Transmitter != nullptr is a bool and comes here, so a record that
// exists reads "1" and a null pointer reads "0". This overload is preferred to the template below,
// which accepts bool as well.
std::string S(bool value)
{
    return value ? "1" : "0";
}
// std::to_chars without a precision writes the shortest text that reads back as the same float, so
// a row can say "0.7853982" and still demand the exact stored value. It writes no terminator: one
// byte of the buffer is held back, and the zero goes to the end it returns.
std::string S(float value)
{
    char buffer[64];
    *std::to_chars(buffer, buffer + sizeof(buffer) - 1, value).ptr = 0;
    return buffer;
}
// Going through int64_t keeps both signs and the full unsigned 32-bit range: -7 stays "-7" and
// 4294967295 does not turn into -1. Enumerations print as their number, so SEA gives "2".
template <class T>
requires std::is_integral_v<T> || std::is_enum_v<T> std::string S(T value)
{
    return std::to_string(static_cast<int64_t>(value));
}
// The colour is shown as its packed number. The text "1,2,3,4" is stored as 67174915, which is
// 0x04010203: the fourth number, alpha, takes the top byte and the other three follow in their
// written order.
std::string S(const qgColor& value)
{
    return std::to_string(value.m_Value);
}

// The text of the property at the path, or "(none)".
std::string Text(proPrototype& p, const char* path)
{
    // A path is looked up on the instance, not just in the table, so a property of a sub-record is
    // found only while this prototype holds that record.
    qpVariable* variable = p.FindVariable(path);
    qkString out;
    // An unknown path and a value that cannot be shown as text both end as "(none)", so a
    // comparison in a test fails with a readable text and no null pointer is followed.
    if (variable == nullptr || !variable->ToString(out))
        return "(none)";
    return out.c_str();
}

// Returns false both for a path that is not found and for a text the property refuses. Where that
// difference matters, the tests call FindVariable themselves.
bool Write(proPrototype& p, const char* path, const char* text)
{
    qpVariable* variable = p.FindVariable(path);
    return variable != nullptr && variable->FromString(qkString(text));
}

// Every path of the table that carries a value.
std::vector<std::string> ValuedPaths()
{
    std::vector<std::string> paths;
    // The table belongs to the running property manager and is null without one, so this may be
    // called only between the fixture's SetUp and TearDown.
    qpProperty* root = proPrototype::GetPropertyTable()->GetRoot();
    // The queue makes the walk breadth-first: the values of one level come before those of the
    // next, and within a level in the order of the sons. The test of the twelve entries relies on
    // this order.
    std::deque<qpProperty*> queue{root};
    while (!queue.empty())
    {
        qpProperty* node = queue.front();
        queue.pop_front();
        // Sons are queued before the node itself is judged, because a folder has no variable and
        // is skipped below while its contents still have to be visited.
        for (uint32_t i = 0; i < node->GetSonCount(); ++i)
            queue.push_back(node->GetSon(i));
        qkString path;
        if (node->GetVariableField() == nullptr || !node->GetFullPath(path))
            continue;
        std::string text = path.c_str();
        // The rows write their paths without a closing slash, so one is cut off here if present;
        // otherwise the set comparison would take the same path for two different ones.
        if (!text.empty() && text.back() == '/')
            text.pop_back();
        paths.push_back(text);
    }
    return paths;
}

// Each test gets its own property manager and thus a newly built descriptor table. Hooks that add
// entries to the table have to be in place before this SetUp runs, as a derived fixture does.
class proDescriptor : public testing::Test
{
protected:
    void SetUp() override
    {
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        // The value types are registered before the table is first asked for, since that request
        // builds the table and its properties are made of these types.
        manager->RegisterValueTypes();
        ASSERT_NE(proPrototype::GetPropertyTable(), nullptr);
        // The two class numbers are the ones the tests expect: writing "entStanding" must store 13
        // and "EntBuilding" 3. They are registered in lower case while the tests write mixed case,
        // so the lookup must ignore case.
        proTestEntityClasses::Register("entbuilding", 3);
        proTestEntityClasses::Register("entstanding", 13);
    }
    void TearDown() override
    {
        // The entity classes are cleared by hand because they are registered outside the manager.
        // Stopping the manager then takes the descriptor table with it, so no table pointer may be
        // kept from one test to the next.
        proTestEntityClasses::Clear();
        qpPropertyManager::Stop();
    }

    // Collects the reports raised while a test runs. Tests of good input require a count of zero,
    // and tests of bad files search the texts for the path and the file name.
    proReportCatch m_Reports;
};

// One row: the path, the text written through it, the field it must reach (as text) and the text read back.
struct FieldCase
{
    const char* m_Path;
    const char* m_Written;
    // A plain function pointer, which a lambda converts to only when it captures nothing. The
    // field expression may therefore use nothing but the prototype passed in as p.
    std::string (*m_Field)(const proPrototype&);
    // The field as S prints it, which can differ from the text read back through the property: SEA
    // is stored as 2, and a slope of 45 degrees as 0.7853982 radians.
    const char* m_Stored;
    const char* m_ReadBack;
};

// The lambda goes past the property and reads the member directly, so a path bound to the wrong
// member fails even if writing and reading through that path agree with each other.
#define FIELD(path, written, expr, stored, readBack)                                                                   \
    FieldCase                                                                                                          \
    {                                                                                                                  \
        path, written, [](const proPrototype& p) { return S(expr); }, stored, readBack                                 \
    }

// Each row must also hold on a fresh prototype with only its own write applied. The Swamp, Dry,
// Poor and Rich rows accept "1" but expect an empty soil list and "0" read back, while Rock and
// River are kept. A colour without a fourth number gets 255: "255,128,0" is stored as 4294934528,
// or 0xFFFF8000. A new property needs a row here, or the path test fails.
const FieldCase kFields[] = {
    FIELD("PrototypeNameKey", "villa", p.m_Name, "villa", "villa"),
    FIELD("ENTITY/EntityClassName", "entStanding", p.m_EntityClassID, "13", "entStanding"),
    FIELD("ENTITY/AdditionalLocInfo", "loc_extra", p.m_AdditionalLocInfo, "loc_extra", "loc_extra"),
    FIELD("ENTITY/MaxPrototypeNameForPlayer", "3", p.m_MaxPrototypeNameForPlayer, "3", "3"),
    FIELD("ENTITY/TransmitterActivity", "1", p.m_TransmitterActivity != nullptr, "1", "1"),
    FIELD("ENTITY/SimTransmitter", "1", p.m_Transmitter != nullptr, "1", "1"),
    FIELD("ENTITY/TransmitterAction", "1", p.m_TransmitterAction != nullptr, "1", "1"),
    FIELD("ENTITY/TransmitterCulture", "1", p.m_TransmitterCulture != nullptr, "1", "1"),
    FIELD("ENTITY/TransmitterJob", "1", p.m_TransmitterJob != nullptr, "1", "1"),
    FIELD("ENTITY/ScenePrototype", "1", p.m_ScenePrototype != nullptr, "1", "1"),
    FIELD("ENTITY/SimBuilding", "1", p.m_SimBuilding != nullptr, "1", "1"),
    FIELD("ENTITY/MobilierLMInfo", "1", p.m_HasMobilierLMInfo, "1", "1"),
    FIELD("ENTITY/CityHall", "1", p.m_IsCityHall, "1", "1"),
    FIELD("ENTITY/BridgePattern", "1", p.m_HasBridgePattern, "1", "1"),
    FIELD("ENTITY/TransmitterTourism", "1", p.m_TransmitterTourism != nullptr, "1", "1"),
    FIELD("ENTITY/TransmitterHotel", "1", p.m_TransmitterHotel != nullptr, "1", "1"),
    FIELD("IDENTITY/UserID", "101", p.m_UserID, "101", "101"),
    FIELD("IDENTITY/UserID2", "102", p.m_UserID2, "102", "102"),
    FIELD("IDENTITY/InternalD", "-7", p.m_InternalID, "-7", "-7"),
    FIELD("IDENTITY/IsSgActor", "1", p.m_IsSgActor, "1", "1"),
    FIELD("IDENTITY/CursorID", "4", p.m_CursorID, "4", "4"),
    FIELD("IDENTITY/IsParticle", "1", p.m_IsParticle, "1", "1"),
    FIELD("IDENTITY/IsCarpetMotif", "1", p.m_IsCarpetMotif, "1", "1"),
    FIELD("IDENTITY/IsMetaSnap", "1", p.m_IsMetaSnap, "1", "1"),
    FIELD("IDENTITY/IsMetaSnapable", "1", p.m_IsMetaSnapable, "1", "1"),
    FIELD("IDENTITY/IsStationTaxi", "1", p.m_IsStationTaxi, "1", "1"),
    FIELD("IDENTITY/IsStationMetro", "1", p.m_IsStationMetro, "1", "1"),
    FIELD("IDENTITY/IsStationBus", "1", p.m_IsStationBus, "1", "1"),
    FIELD("IDENTITY/IsGangLord", "1", p.m_IsGangLord, "1", "1"),
    FIELD("IDENTITY/IsTrainingBuilding", "1", p.m_IsTrainingBuilding, "1", "1"),
    FIELD("IDENTITY/TrainingBuildingNbStudents", "30", p.m_TrainingBuildingNbStudents, "30", "30"),
    FIELD("IDENTITY/IsHelicoPoliceBuilding", "1", p.m_IsHelicoPoliceBuilding, "1", "1"),
    FIELD("IDENTITY/IsHelicoSwatBuilding", "1", p.m_IsHelicoSwatBuilding, "1", "1"),
    FIELD("IDENTITY/IsHelicoMediaBuilding", "1", p.m_IsHelicoMediaBuilding, "1", "1"),
    FIELD("IDENTITY/IsHelicoFireMenBuilding", "1", p.m_IsHelicoFireMenBuilding, "1", "1"),
    FIELD("IDENTITY/HasZeppelin", "1", p.m_HasZeppelin, "1", "1"),
    FIELD("IDENTITY/IsRuin", "1", p.m_IsRuin, "1", "1"),
    FIELD("POSING/PosingType", "SEA", p.m_PosingType, "2", "SEA"),
    FIELD("POSING/SnapRotationAngle", "-16", p.m_SnapRotationAngle, "-16", "-16"),
    FIELD("POSING/LargeFlatten", "1", p.m_LargeFlatten, "1", "1"),
    FIELD("POSING/PosingBorderWater", "1", p.m_PosingBorderWater, "1", "1"),
    FIELD("POSING/InfluenceColor2", "1,2,3,4", p.m_InfluenceColor2, "67174915", "1,2,3,4"),
    FIELD("POSING/InvalidSoilType_Swamp", "1", p.m_InvalidSoilTypes.size(), "0", "0"),
    FIELD("POSING/InvalidSoilType_Rock", "1", p.HasInvalidSoil(proSOIL_ROCK), "1", "1"),
    FIELD("POSING/InvalidSoilType_Dry", "1", p.m_InvalidSoilTypes.size(), "0", "0"),
    FIELD("POSING/InvalidSoilType_Poor", "1", p.m_InvalidSoilTypes.size(), "0", "0"),
    FIELD("POSING/InvalidSoilType_Rich", "1", p.m_InvalidSoilTypes.size(), "0", "0"),
    FIELD("POSING/InvalidSoilType_River", "1", p.HasInvalidSoil(proSOIL_RIVER), "1", "1"),
    FIELD("POSING/AboveWater", "1", p.m_AboveWater, "1", "1"),
    FIELD("POSING/eInfluenceType", "ROAD", p.m_InfluenceType, "2", "ROAD"),
    FIELD("POSING/fInfluenceRange", "2500.5", p.m_InfluenceRange, "2500.5", "2500.5"),
    FIELD("POSING/InfluenceColor", "255,128,0", p.m_InfluenceColor, "4294934528", "255,128,0,255"),
    FIELD("POSING/fInfluenceRange2", "-3", p.m_InfluenceRange2, "-3", "-3"),
    FIELD("POSING/SlopeTolerance", "45", p.m_SlopeTolerance, "0.7853982", "45"),
    FIELD("HasDummy", "1", p.m_HasDummy, "1", "1"),
    FIELD("GRAPHIC/ShowGabarit", "1", p.m_ShowGabarit, "1", "1"),
    FIELD("GRAPHIC/GabaritWidth", "1234.25", p.m_GabaritWidth, "1234.25", "1234.25"),
    FIELD("GRAPHIC/GabaritHeight", "4321.75", p.m_GabaritHeight, "4321.75", "4321.75"),
    FIELD("ENTITY/MeshState0", "villa.sg", p.m_MeshState[0], "villa.sg", "villa.sg"),
    FIELD("ENTITY/MeshState1", "villa_old.sg", *p.GetMeshState(1), "villa_old.sg", "villa_old.sg"),
    FIELD("ENTITY/MeshState2", "villa_ruin.spt", p.IsMeshStateSpeedTree(2), "1", "villa_ruin.spt"),
    FIELD("GRAPHIC/CastShadow", "0", p.m_CastShadow, "0", "0"),
    FIELD("GRAPHIC/ReceiveShadow", "1", p.m_ReceiveShadow, "1", "1"),
    FIELD("GRAPHIC/CarpetType", "5", p.m_CarpetType, "5", "5"),
    FIELD("GRAPHIC/CarpetExtraWidth", "12.5", p.m_CarpetExtraWidth, "12.5", "12.5"),
    FIELD("GRAPHIC/HasHumus", "1", p.m_HasHumus, "1", "1"),
    FIELD("MENU/Icon", "menu_villa.tga", p.m_Icon, "menu_villa.tga", "menu_villa.tga"),
    FIELD("GRAPHIC/CloneShader", "1", p.m_CloneShader, "1", "1"),
    FIELD("GRAPHIC/ShowInfos", "1", p.m_ShowInfos, "1", "1"),
    FIELD("GRAPHIC/HasMovingPart", "1", p.m_HasMovingPart, "1", "1"),
    FIELD("GRAPHIC/HasParticle", "1", p.m_HasParticle, "1", "1"),
    FIELD("GRAPHIC/SpeedTreeHeight", "900.5", p.m_SpeedTreeHeight, "900.5", "900.5"),
    FIELD("GRAPHIC/SpeedTreeSeed", "52000", p.m_SpeedTreeSeed, "52000", "52000"),
    FIELD("SOUND/EmitSoundKeyName", "amb_garden", p.m_EmitSoundKeyName, "amb_garden", "amb_garden"),
    FIELD("SOUND/EmitSoundCategoryId", "2", p.m_EmitSoundCategoryId, "2", "2"),
    FIELD("SOUND/IntervalSilenceMin", "4000", p.m_IntervalSilenceMin, "4000", "4000"),
    FIELD("SOUND/IntervalSilenceMax", "9000", p.m_IntervalSilenceMax, "9000", "9000"),
    FIELD("SOUND/EmitSoundKeyName_sup", "amb_birds", p.m_EmitSoundKeyNameSup, "amb_birds", "amb_birds"),
    FIELD("SOUND/EmitSoundCategoryId_sup", "3", p.m_EmitSoundCategoryIdSup, "3", "3"),
    FIELD("SOUND/IntervalSilenceMin_sup", "100", p.m_IntervalSilenceMinSup, "100", "100"),
    FIELD("SOUND/IntervalSilenceMax_sup", "200", p.m_IntervalSilenceMaxSup, "200", "200"),
    FIELD("SIM/SpecificType", "4294967295", p.m_SpecificType, "4294967295", "4294967295"),
    FIELD("SIM/DamagePoints", "7.5", p.m_DamagePoints, "7.5", "7.5"),
    FIELD("SIM/CloseAble", "1", p.m_CloseAble, "1", "1"),
    FIELD("SIM/CantBeDemolished", "1", p.m_CantBeDemolished, "1", "1"),
    FIELD("COMPOSITE/HasCpsSubway", "1", p.m_HasCpsSubway, "1", "1"),
    FIELD("SIM/MaxCitoyen", "12", p.m_MaxCitoyen, "12", "12"),
    FIELD("SIM/Level", "2", p.m_Level, "2", "2"),
    FIELD("SIM/IncomeByCitoyen", "-5", p.m_IncomeByCitoyen, "-5", "-5"),
    FIELD("SIM/IncomeMaxByDemography", "1.5", p.m_IncomeMaxByDemography, "1.5", "1.5"),
    FIELD("SIM/ConstructionCost", "1200", p.m_ConstructionCost, "1200", "1200"),
    FIELD("SIM/DestructionCost", "300", p.m_DestructionCost, "300", "300"),
    FIELD("SIM/ConstructionDuration", "20", p.m_ConstructionDuration, "20", "20"),
    FIELD("SIM/DestructionDuration", "5", p.m_DestructionDuration, "5", "5"),
    FIELD("SIM/ErosionRatio", "2", p.m_ErosionRatio, "2", "2"),
    FIELD("SIM/ResourceRangeInfluence", "2000", p.m_ResourceRangeInfluence, "2000", "2000"),
    FIELD("SIM/FlyingResource", "1", p.m_FlyingResource, "1", "1"),
    FIELD("SIM/BonusBuilding", "1", p.m_BonusBuilding, "1", "1"),
    FIELD("SIM/BonusBuildingMaxWorker", "6", p.m_BonusBuildingMaxWorker, "6", "6"),
    FIELD("SIM/BonusBuildingTime", "3000", p.m_BonusBuildingTime, "3000", "3000"),
    FIELD("SIM/BonusBuildingCost", "800", p.m_BonusBuildingCost, "800", "800"),
    FIELD("SIM/MonthElectricityUsedBase", "1.25", p.m_MonthFigures[0], "1.25", "1.25"),
    FIELD("SIM/MonthElectricityUsedByPerson", "2.25", p.m_MonthFigures[1], "2.25", "2.25"),
    FIELD("SIM/MonthWastePolluteBase", "3.25", p.m_MonthFigures[2], "3.25", "3.25"),
    FIELD("SIM/MonthWastePolluteByPerson", "4.25", p.m_MonthFigures[3], "4.25", "4.25"),
    FIELD("SIM/MonthElectricityProduceBase", "5.25", p.m_MonthFigures[4], "5.25", "5.25"),
    FIELD("SIM/MonthElectricityProduceByWorker", "6.25", p.m_MonthFigures[5], "6.25", "6.25"),
    FIELD("SIM/MonthWasteTreatBase", "7.25", p.m_MonthFigures[6], "7.25", "7.25"),
    FIELD("SIM/MonthWasteTreatByWorker", "8.25", p.m_MonthFigures[7], "8.25", "8.25"),
    FIELD("SIM/fFireTimeResistance", "0.5", p.m_FireTimeResistance, "0.5", "0.5"),
    FIELD("SIM/FireRisk", "70", p.m_FireRisk, "70", "70"),
    FIELD("SIM/PropagationFireThreshold", "25", p.m_PropagationFireThreshold, "25", "25"),
    FIELD("ConstructionCondition/NbCitizen", "500", p.m_NbCitizen, "500", "500"),
    FIELD("ConstructionCondition/PercentSuits", "10", p.m_CulturePercent[0], "10", "10"),
    FIELD("ConstructionCondition/PercentPreppy", "11", p.m_CulturePercent[1], "11", "11"),
    FIELD("ConstructionCondition/PercentAllam", "12", p.m_CulturePercent[2], "12", "12"),
    FIELD("ConstructionCondition/PercentLowlife", "13", p.m_CulturePercent[3], "13", "13"),
    FIELD("ConstructionCondition/PercentFringe", "14", p.m_CulturePercent[4], "14", "14"),
    FIELD("ConstructionCondition/PercentBobos", "15", p.m_CulturePercent[5], "15", "15"),
    FIELD("ConstructionCondition/Money", "10000", p.m_Money, "10000", "10000"),
    FIELD("ConstructionCondition/MonthIncome", "250", p.m_MonthIncome, "250", "250"),
    FIELD("ConstructionCondition/Building1", "school", p.m_Building1, "school", "school"),
    FIELD("ConstructionCondition/NbBuilding1", "2", p.m_NbBuilding1, "2", "2"),
    FIELD("ConstructionCondition/Building2", "police_station", p.m_Building2, "police_station", "police_station"),
    FIELD("ConstructionCondition/NbBuilding2", "1", p.m_NbBuilding2, "1", "1"),
    FIELD("SOUND/CategorySoundIntefaceSelection", "9", p.m_CategorySoundInterfaceSelection, "9", "9"),
    FIELD("PARTICLE/ParticleName", "smoke_chimney", p.m_ParticleName, "smoke_chimney", "smoke_chimney"),
    FIELD("PARTICLE/ParticleDummy", "dum_chimney", p.m_ParticleDummy, "dum_chimney", "dum_chimney"),
    FIELD("PARTICLE/HasParticleDummy", "1", p.m_HasParticleDummy, "1", "1"),
    FIELD("SIM/ResourceType", "1", p.m_ResourceType, "1", "1"),
};

// The scene's own properties, which a prototype has while it has a scene.
const FieldCase kSceneFields[] = {
    FIELD("SCENE/ScenePrototype/PuppetDefined", "citizen_family", p.m_ScenePrototype->m_Puppet, "citizen_family",
          "citizen_family"),
    FIELD("SCENE/ScenePrototype/Movable", "1", p.m_ScenePrototype->m_Movable, "1", "1"),
    FIELD("SCENE/ScenePrototype/Military", "1", p.m_ScenePrototype->m_Military, "1", "1"),
    FIELD("SCENE/ScenePrototype/AlwaysAnimation", "1", p.m_ScenePrototype->m_AlwaysAnimation, "1", "1"),
    FIELD("SCENE/ScenePrototype/UseVirtualDummy", "1", p.m_ScenePrototype->m_UseVirtualDummy, "1", "1"),
};

#undef FIELD

// A prototype whose every published field differs from its default.
void FillThroughPaths(proPrototype& p)
{
    // These rows come first because ENTITY/ScenePrototype is one of them and makes the scene that
    // the second loop writes into. In the other order the scene paths would not be found. A failed
    // assertion leaves only this function, so the caller goes on.
    for (const FieldCase& c : kFields)
        ASSERT_TRUE(Write(p, c.m_Path, c.m_Written)) << c.m_Path;
    for (const FieldCase& c : kSceneFields)
        ASSERT_TRUE(Write(p, c.m_Path, c.m_Written)) << c.m_Path;
}

// The paths under which the prototype aggregates its emitters and its building data.
const char* const kEmitterPrefixes[] = {
    "SIM/SimTansmitter/", "SIM/SimTansmitterCulture/", "SIM/SimTransmitterActivity/", "SIM/SimTransmitterJob/",
    "SIM/SimBuilding/",   "SIM/TransmitterAction/",    "SIM/SimTransmitterTourism/",  "SIM/SimTransmitterHotel/"};

std::string SavedText(proPrototype& p)
{
    qkXML document;
    // EXPECT is used because a GoogleTest ASSERT returns without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(p.WriteXml(document));
    qkString text;
    document.XML_SaveToBuffer(text, false, true);
    return text.c_str();
}

} // namespace

TEST_F(proDescriptor, TheEmittersAreReachedUnderTheirPathsWhilePresent)
{
    proPrototype p;
    // No transmitter exists yet, so its property must be missing. The same path is written
    // successfully further down, once the flag has made the record.
    EXPECT_EQ(p.FindVariable("SIM/SimTansmitter/HealthImpact"), nullptr);
    ASSERT_TRUE(Write(p, "ENTITY/SimTransmitter", "1"));
    ASSERT_TRUE(Write(p, "ENTITY/SimBuilding", "1"));
    ASSERT_TRUE(Write(p, "ENTITY/TransmitterCulture", "1"));
    ASSERT_TRUE(Write(p, "ENTITY/TransmitterAction", "1"));
    // The names must land on fixed indices, checked near the end: HealthImpact is impact 5, SUITS
    // culture 0 and Repair action 3. Writing the impact must also make GetEmits true for the same
    // index.
    ASSERT_TRUE(Write(p, "SIM/SimTansmitter/HealthImpact", "40"));
    ASSERT_TRUE(Write(p, "SIM/SimTansmitterCulture/SUITS", "1"));
    ASSERT_TRUE(Write(p, "SIM/TransmitterAction/ActionPossible_Repair", "1"));
    EXPECT_EQ(p.FindVariable("SIM/SimTransmitterTourism/PREPPY"), nullptr);
    ASSERT_TRUE(Write(p, "ENTITY/TransmitterTourism", "1"));
    ASSERT_TRUE(Write(p, "SIM/SimTransmitterTourism/PREPPY", "-1.5"));
    ASSERT_TRUE(Write(p, "ENTITY/TransmitterHotel", "1"));
    // The largest 32-bit number shows that room counts are read as unsigned. A signed reading
    // would refuse it or change it.
    ASSERT_TRUE(Write(p, "SIM/SimTransmitterHotel/BOBOS", "4294967295"));
    // PREPPY is culture 1 and BOBOS culture 5, the same positions as in the percentages of the
    // construction condition. Exact comparison is fine here, as -1.5 has an exact float form.
    EXPECT_EQ(p.m_TransmitterTourism->m_CultureAttraction[1], -1.5f);
    EXPECT_EQ(p.m_TransmitterHotel->m_CultureRooms[5], 4294967295u);
    // The flag set false and back true gives a new emitter, every value 0.
    ASSERT_TRUE(Write(p, "ENTITY/TransmitterTourism", "0"));
    ASSERT_TRUE(Write(p, "ENTITY/TransmitterTourism", "1"));
    ASSERT_NE(p.m_TransmitterTourism, nullptr);
    EXPECT_EQ(p.m_TransmitterTourism->m_CultureAttraction[1], 0.0f);
    ASSERT_NE(p.m_Transmitter, nullptr);
    EXPECT_EQ(p.m_Transmitter->m_Impact[5], 40.0f);
    EXPECT_TRUE(p.m_Transmitter->GetEmits(5));
    EXPECT_TRUE(p.m_TransmitterCulture->EmitsCulture(0));
    EXPECT_TRUE(p.m_TransmitterAction->IsPossible(3));
    // A building made by its flag has the construction defaults.
    ASSERT_NE(p.m_SimBuilding, nullptr);
    // Water levels 50 and 200 show that the flag makes a building with its own starting values,
    // unlike the tourism emitter above, whose attraction starts at 0.
    EXPECT_EQ(p.m_SimBuilding->m_WaterLevelDegradation1, 50.0f);
    EXPECT_EQ(p.m_SimBuilding->m_WaterLevelRuine, 200.0f);
}

TEST_F(proDescriptor, EveryFieldIsReachedByItsPath)
{
    // The table above names every path of the descriptor, once.
    std::set<std::string> tested;
    // insert reports false for a path already in the set, so a row entered twice fails here and
    // cannot hide a missing one in the size comparison below.
    for (const FieldCase& c : kFields)
        EXPECT_TRUE(tested.insert(c.m_Path).second) << c.m_Path;
    for (const FieldCase& c : kSceneFields)
        EXPECT_TRUE(tested.insert(c.m_Path).second) << c.m_Path;
    tested.insert("ENTITY/EntityClassID"); // read-only: its own test below
    const std::vector<std::string> paths = ValuedPaths();
    // The emitters' properties, of their own tables: counted here, reached in their own test below.
    size_t emitterPaths = 0;
    // rfind with position 0 tests whether the path begins with the prefix. The closing slash in
    // each prefix matters: without it SIM/SimTansmitter would also match the paths of
    // SIM/SimTansmitterCulture.
    for (const std::string& path : paths)
        for (const char* prefix : kEmitterPrefixes)
            if (path.rfind(prefix, 0) == 0 && tested.insert(path).second)
                ++emitterPaths;
    // The numbers add up to 154. A property added to or removed from an emitter's own table
    // changes the total and must be followed here.
    EXPECT_EQ(emitterPaths, 75u + 8u + 18u + 14u + 18u + 9u + 6u + 6u);
    // The sizes differ when a row names a path the descriptor no longer has. The loop after it
    // finds the opposite case, a published path without a row, and prints it.
    EXPECT_EQ(paths.size(), tested.size());
    for (const std::string& path : paths)
        EXPECT_EQ(tested.count(path), 1u) << path;

    for (const FieldCase& c : kFields)
    {
        SCOPED_TRACE(c.m_Path);
        // A new prototype for each row keeps earlier writes out of the result. The soil rows need
        // this: they expect an empty list, which a Rock row written before them would have filled.
        proPrototype p;
        ASSERT_NE(p.FindVariable(c.m_Path), nullptr);
        ASSERT_TRUE(Write(p, c.m_Path, c.m_Written));
        EXPECT_EQ(c.m_Field(p), c.m_Stored);
        EXPECT_EQ(Text(p, c.m_Path), c.m_ReadBack);
    }
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(proDescriptor, ValueTypesAreThoseOfTheTable)
{
    // The types are checked apart from the values because text alone does not tell them apart: "1"
    // is a valid text for a bool, a signed number, an unsigned number and a float.
    const struct
    {
        const char* m_Path;
        uint32_t m_Type;
    } cases[] = {
        {"PrototypeNameKey", qpTYPE_STRING},      {"ENTITY/EntityClassID", qpTYPE_U32},
        {"IDENTITY/InternalD", qpTYPE_S32},       {"IDENTITY/IsRuin", qpTYPE_BOOL},
        {"POSING/PosingType", qpTYPE_ENUM},       {"POSING/eInfluenceType", qpTYPE_ENUM},
        {"POSING/InfluenceColor", qpTYPE_COLOR},  {"POSING/SlopeTolerance", qpTYPE_F32},
        {"ENTITY/TransmitterHotel", qpTYPE_BOOL}, {"ConstructionCondition/PercentBobos", qpTYPE_S32},
        {"ENTITY/MeshState1", qpTYPE_STRING},     {"SIM/MonthWasteTreatByWorker", qpTYPE_F32},
        {"SOUND/IntervalSilenceMax", qpTYPE_U32}, {"POSING/InvalidSoilType_River", qpTYPE_BOOL},
    };
    proPrototype p;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Path);
        qpVariable* variable = p.FindVariable(c.m_Path);
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(variable->GetType(), c.m_Type);
    }
    qpPropertySet<proPrototype>* table = proPrototype::GetPropertyTable();
    // The help text is taken from the table and not from a prototype, as it belongs to the
    // property and is the same for every instance.
    const qkString* help = table->FindProperty("SIM/fFireTimeResistance")->GetDescription();
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help->c_str(), "multiplicator standard value");
    EXPECT_EQ(p.FindVariable("SIM/NoSuchThing"), nullptr);
    EXPECT_EQ(p.FindVariable("ENTITY"), nullptr); // a folder has no value
}

TEST_F(proDescriptor, TheClassIdIsReadOnlyAndFollowsTheClassName)
{
    proPrototype p;
    p.m_EntityClassID = 5;
    // The refused write must return false and also leave the 5 in place. The number can be changed
    // through the class name only, which keeps the two members in step.
    EXPECT_FALSE(Write(p, "ENTITY/EntityClassID", "9"));
    EXPECT_EQ(p.m_EntityClassID, 5u);
    ASSERT_TRUE(Write(p, "ENTITY/EntityClassName", "EntBuilding"));
    // The class was registered as "entbuilding", so the number is found without regard to case,
    // while the name keeps the spelling that was written.
    EXPECT_EQ(p.m_EntityClassID, 3u);
    EXPECT_STREQ(p.m_EntityClassName.c_str(), "EntBuilding");
    ASSERT_TRUE(Write(p, "ENTITY/EntityClassName", "entUnknown"));
    // An unknown class name is still accepted as text, but the number falls back to 0, so the 3 of
    // the previous class does not stay behind.
    EXPECT_EQ(p.m_EntityClassID, 0u);
    // The read-only flag stays on the variable after the refused write.
    EXPECT_TRUE(p.FindVariable("ENTITY/EntityClassID")->HasFlag(qpEFlag_READONLY));
}

TEST_F(proDescriptor, PresenceFlagsMakeAndDeleteTheirSubRecords)
{
    proPrototype p;
    ASSERT_EQ(p.m_TransmitterHotel, nullptr);
    ASSERT_TRUE(Write(p, "ENTITY/TransmitterHotel", "1"));
    ASSERT_NE(p.m_TransmitterHotel, nullptr);
    // The 7 marks this record. If the second "1" kept the existing record, the 7 would still be
    // there; the expected 0 proves that it was replaced. A pointer to a sub-record must therefore
    // not be kept across a write to its flag.
    p.m_TransmitterHotel->m_CultureRooms[2] = 7;
    ASSERT_TRUE(Write(p, "ENTITY/TransmitterHotel", "1")); // a new record with its defaults replaces it
    ASSERT_NE(p.m_TransmitterHotel, nullptr);
    EXPECT_EQ(p.m_TransmitterHotel->m_CultureRooms[2], 0u);
    ASSERT_NE(p.FindVariable("SIM/SimTransmitterHotel/ALLAM"), nullptr);
    ASSERT_TRUE(Write(p, "ENTITY/TransmitterHotel", "0"));
    EXPECT_EQ(p.m_TransmitterHotel, nullptr);
    EXPECT_FALSE(p.m_HasTransmitterHotel);
    // The path of the entry itself is asked for, not one of its values: with the record gone,
    // nothing may be found at the folder either.
    EXPECT_EQ(p.FindVariable("SIM/SimTransmitterHotel"), nullptr);

    ASSERT_TRUE(Write(p, "ENTITY/SimBuilding", "1"));
    EXPECT_NE(p.m_SimBuilding, nullptr);
    EXPECT_TRUE(p.m_HasSimBuilding);
    // The city hall is a flag of its own.
    ASSERT_TRUE(Write(p, "ENTITY/CityHall", "1"));
    EXPECT_TRUE(p.m_IsCityHall);
    EXPECT_EQ(Text(p, "ENTITY/CityHall"), "1");
}

TEST_F(proDescriptor, TheScenePropertiesAreThoseOfThePrototypesScene)
{
    proPrototype p;
    for (const FieldCase& c : kSceneFields)
        EXPECT_EQ(p.FindVariable(c.m_Path), nullptr) << c.m_Path; // no scene, no scene properties
    ASSERT_TRUE(Write(p, "ENTITY/ScenePrototype", "1"));
    ASSERT_NE(p.m_ScenePrototype, nullptr);
    EXPECT_TRUE(p.m_HasScenePrototype);
    for (const FieldCase& c : kSceneFields)
    {
        SCOPED_TRACE(c.m_Path);
        ASSERT_NE(p.FindVariable(c.m_Path), nullptr);
        ASSERT_TRUE(Write(p, c.m_Path, c.m_Written));
        EXPECT_EQ(c.m_Field(p), c.m_Stored);
        EXPECT_EQ(Text(p, c.m_Path), c.m_ReadBack);
    }
    // The same properties as the scene's own set, of the same types.
    for (const char* name : {"PuppetDefined", "Movable", "Military", "AlwaysAnimation", "UseVirtualDummy"})
    {
        SCOPED_TRACE(name);
        // The same name is looked up through the scene's own property set and through the
        // prototype, and the types must agree. A type changed in only one of the two would
        // otherwise go unnoticed.
        qpVariable* own = p.m_ScenePrototype->FindVariable(name);
        qpVariable* published = p.FindVariable((std::string("SCENE/ScenePrototype/") + name).c_str());
        ASSERT_NE(own, nullptr);
        ASSERT_NE(published, nullptr);
        EXPECT_EQ(published->GetType(), own->GetType());
    }
    ASSERT_TRUE(Write(p, "ENTITY/ScenePrototype", "0"));
    EXPECT_EQ(p.m_ScenePrototype, nullptr);
    EXPECT_EQ(p.FindVariable("SCENE/ScenePrototype/Movable"), nullptr);
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(proDescriptor, TheSlopeIsShownInDegreesAndLimitedTo90)
{
    proPrototype p;
    ASSERT_TRUE(Write(p, "POSING/SlopeTolerance", "45"));
    EXPECT_FLOAT_EQ(p.m_SlopeTolerance, 0.7853982f);
    EXPECT_EQ(Text(p, "POSING/SlopeTolerance"), "45");
    // A slope over the limit is accepted and cut to 90, not refused: the write returns true and 90
    // is read back.
    ASSERT_TRUE(Write(p, "POSING/SlopeTolerance", "120"));
    EXPECT_EQ(Text(p, "POSING/SlopeTolerance"), "90");
    // Whatever the radians stored, the degrees shown are read back into the same radians.
    for (float radians : {0.25f, 0.1f, proPrototype().m_SlopeTolerance, 0.43633232f, 1e-3f, 0.0f})
    {
        SCOPED_TRACE(radians);
        p.m_SlopeTolerance = radians;
        const std::string shown = Text(p, "POSING/SlopeTolerance");
        ASSERT_TRUE(Write(p, "POSING/SlopeTolerance", shown.c_str()));
        // Compared exactly, not with a tolerance as above, because the demand is that showing and
        // writing back changes nothing at all.
        EXPECT_EQ(p.m_SlopeTolerance, radians);
    }
}

TEST_F(proDescriptor, SoilsAreReadAndWrittenBothWays)
{
    proPrototype p;
    ASSERT_TRUE(Write(p, "POSING/InvalidSoilType_Rock", "1"));
    // The second write of the same soil must not add it again. The list holds a code once, so that
    // a single "0" is enough to remove it.
    ASSERT_TRUE(Write(p, "POSING/InvalidSoilType_Rock", "1"));
    ASSERT_EQ(p.m_InvalidSoilTypes.size(), 1u);
    EXPECT_EQ(p.m_InvalidSoilTypes[0], proSOIL_ROCK);
    ASSERT_TRUE(Write(p, "POSING/InvalidSoilType_River", "1"));
    EXPECT_EQ(Text(p, "POSING/InvalidSoilType_River"), "1");
    // Removing Rock must leave River alone: the list shrinks from two codes to one, and the
    // remaining one is checked by its value.
    ASSERT_TRUE(Write(p, "POSING/InvalidSoilType_Rock", "0"));
    ASSERT_EQ(p.m_InvalidSoilTypes.size(), 1u);
    EXPECT_EQ(p.m_InvalidSoilTypes[0], proSOIL_RIVER);
    EXPECT_EQ(Text(p, "POSING/InvalidSoilType_Rock"), "0");
    ASSERT_TRUE(Write(p, "POSING/InvalidSoilType_River", "0"));
    EXPECT_TRUE(p.m_InvalidSoilTypes.empty());

    // A prototype read from an INI design file keeps both its codes through the XML form.
    proPrototype fromIni;
    // Set directly on the member, in the reverse of the order used above, to stand for a source
    // other than the property paths.
    fromIni.m_InvalidSoilTypes = {proSOIL_RIVER, proSOIL_ROCK};
    qkXML document;
    ASSERT_TRUE(fromIni.WriteXml(document));
    proPrototype back;
    ASSERT_TRUE(back.ReadXml(document, "memory"));
    EXPECT_TRUE(back.HasInvalidSoil(proSOIL_RIVER));
    EXPECT_TRUE(back.HasInvalidSoil(proSOIL_ROCK));
    // The count and the members are compared but not the order, since each soil has a yes or no
    // property of its own and the position in the list is not part of it.
    EXPECT_EQ(back.m_InvalidSoilTypes.size(), 2u);
}

TEST_F(proDescriptor, EnumerationNamesBothWays)
{
    // Values without a name, 7 and 9, are shown as plain numbers, and that number is accepted
    // again as text. So a value unknown to the enumeration is not lost between writing and
    // reading.
    const struct
    {
        const char* m_Path;
        int32_t m_Value;
        const char* m_Text;
    } cases[] = {
        {"POSING/PosingType", 0, "GROUNDMIDLE"}, {"POSING/PosingType", 1, "GROUNDMINCORNER"},
        {"POSING/PosingType", 2, "SEA"},         {"POSING/PosingType", 3, "FLATTEN"},
        {"POSING/PosingType", 4, "COUNT"},       {"POSING/PosingType", 7, "7"},
        {"POSING/eInfluenceType", 0, "NONE"},    {"POSING/eInfluenceType", 1, "RADIUS"},
        {"POSING/eInfluenceType", 2, "ROAD"},    {"POSING/eInfluenceType", 9, "9"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Path) + " " + c.m_Text);
        proPrototype p;
        // Both members get the number, which saves choosing by path. Only the one at the row's
        // path is read.
        p.m_PosingType = static_cast<E_POSING_TYPE>(c.m_Value);
        p.m_InfluenceType = static_cast<E_PROTO_INFLUENCE_TYPE>(c.m_Value);
        EXPECT_EQ(Text(p, c.m_Path), c.m_Text);
        // A second prototype takes the text, so the number read from it can only come from this
        // write and not from the members set above.
        proPrototype q;
        ASSERT_TRUE(Write(q, c.m_Path, c.m_Text));
        // None of the rows expects -1, so a ToInteger that returned true without setting the
        // number would be noticed.
        int32_t number = -1;
        ASSERT_TRUE(q.FindVariable(c.m_Path)->ToInteger(number));
        EXPECT_EQ(number, c.m_Value);
    }
    proPrototype p;
    p.m_PosingType = E_POSING_TYPE_SEA;
    // A word that is not a name of the enumeration is refused, and the old value stays. A bad
    // design file is detected through this refusal.
    EXPECT_FALSE(Write(p, "POSING/PosingType", "HILL"));
    EXPECT_EQ(p.m_PosingType, E_POSING_TYPE_SEA);
    const qkEnum* posing = qkEnumOf<E_POSING_TYPE>();
    ASSERT_NE(posing, nullptr);
    // The five values are those of the rows 0 to 4. COUNT is a named value like the others and is
    // included.
    EXPECT_EQ(posing->GetValues().size(), 5u);
}

TEST_F(proDescriptor, IteratorsAreToldWhenThePrototypeDies)
{
    // Made with new so that it can be destroyed while the iterator is still in scope. With two
    // local variables the iterator, declared later, would go first and there would be nothing to
    // test.
    auto* p = new proPrototype;
    qpIterator it = p->GetPropertySet();
    ASSERT_TRUE(it.IsValid());
    // Exactly one iterator is registered: returning it by value must leave no second entry behind.
    // Through this registration the prototype can reach the iterator when it is deleted.
    EXPECT_EQ(p->GetIteratorMaster()->GetCount(), 1u);
    EXPECT_TRUE(it.FindAbsolute("ENTITY/EntityClassName"));
    delete p;
    EXPECT_FALSE(it.IsValid());
}

TEST_F(proDescriptor, TheTableIsBuiltAgainUnderANewManager)
{
    ASSERT_NE(proPrototypeDescriptor::GetExisting(), nullptr);
    // The manager is stopped in the middle of the test. The descriptor must forget its table along
    // with it, or the lookups that follow would use a table that no longer exists.
    qpPropertyManager::Stop();
    EXPECT_EQ(proPrototypeDescriptor::GetExisting(), nullptr);
    EXPECT_EQ(proPrototype::GetPropertyTable(), nullptr); // no manager, no table
    // A prototype can be made without a manager. Lookups on it give null and an invalid iterator,
    // and the same object finds its properties once a manager runs again.
    proPrototype p;
    EXPECT_EQ(p.FindVariable("PrototypeNameKey"), nullptr);
    EXPECT_FALSE(p.GetPropertySet().IsValid());
    // The value types have to be registered again with the new manager, before the lookup below
    // builds the table. TearDown then stops this second manager.
    qpPropertyManager::Start(true)->RegisterValueTypes();
    ASSERT_NE(p.FindVariable("PrototypeNameKey"), nullptr);
    EXPECT_EQ(Text(p, "PrototypeNameKey"), "No Name");
}

class proDesignXml : public proDescriptor
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first because saving and loading need the property table. If
        // either step fails fatally, GoogleTest does not run the test body.
        proDescriptor::SetUp();
        ASSERT_TRUE(m_Temp.Make("proDesignXml"));
    }
    std::string PathOf(const char* name) const { return (m_Temp.Path() / name).string(); }
    void WriteText(const char* name, const std::string& text) const
    {
        // Binary mode writes the text byte for byte, without line-end conversion. The stream
        // closes at the end of the function, so the file is complete before a test loads it.
        std::ofstream file(m_Temp.Path() / name, std::ios::binary);
        file << text;
    }

    vhTempFolder m_Temp;
};

TEST_F(proDesignXml, AFullyFilledPrototypeComesBackFromItsFile)
{
    proPrototype p;
    // Filling through the paths also makes the sub-records, so the file has to bring back the
    // records as well as the plain fields.
    FillThroughPaths(p);
    ASSERT_TRUE(p.SaveXmlFile(PathOf("villa.xml").c_str()));
    proPrototype back;
    ASSERT_TRUE(back.LoadXmlFile(PathOf("villa.xml").c_str()));
    EXPECT_EQ(m_Reports.Count(), 0u);
    for (const FieldCase& c : kFields)
    {
        SCOPED_TRACE(c.m_Path);
        // Compared with the filled prototype and not with the row's expected text, because the
        // rows affect each other once all are written. The Swamp row expects a soil list of size
        // 0, but here Rock and River are both in it and the size is 2.
        EXPECT_EQ(c.m_Field(back), c.m_Field(p));
        EXPECT_EQ(Text(back, c.m_Path), Text(p, c.m_Path));
    }
    for (const FieldCase& c : kSceneFields)
    {
        SCOPED_TRACE(c.m_Path);
        ASSERT_NE(back.m_ScenePrototype, nullptr);
        EXPECT_EQ(c.m_Field(back), c.m_Field(p));
        EXPECT_EQ(Text(back, c.m_Path), c.m_ReadBack);
    }
    EXPECT_EQ(back.m_TransmitterHotel != nullptr, true);
    // The rows do not cover the values inside the emitters. Comparing the whole saved text
    // includes everything that a design file writes, those values too.
    EXPECT_EQ(SavedText(back), SavedText(p));
    // The scene is written under its own section, after the graphics and before the menu.
    const std::string saved = SavedText(back);
    const size_t scene = saved.find("<SCENE>");
    ASSERT_NE(scene, std::string::npos);
    EXPECT_LT(saved.find("<GRAPHIC>"), scene);
    EXPECT_LT(scene, saved.find("<PuppetDefined>citizen_family</PuppetDefined>"));
    EXPECT_LT(saved.find("</SCENE>"), saved.find("<MENU>"));
}

TEST_F(proDesignXml, DefaultsAndEmptyStringsSurviveTheFile)
{
    proPrototype p;
    p.m_Icon = "";
    ASSERT_TRUE(p.SaveXmlFile(PathOf("plain.xml").c_str()));
    proPrototype back;
    // The target is given other values before loading, so that anything left over shows up. The
    // empty icon has to replace "something", and the soil list has to lose its Rock.
    back.m_Icon = "something";
    back.m_InvalidSoilTypes = {proSOIL_ROCK};
    ASSERT_TRUE(back.LoadXmlFile(PathOf("plain.xml").c_str()));
    EXPECT_STREQ(back.m_Icon.c_str(), "");
    EXPECT_TRUE(back.m_InvalidSoilTypes.empty());
    EXPECT_EQ(SavedText(back), SavedText(p));
}

TEST_F(proDesignXml, UnknownElementsAreIgnored)
{
    // The unknown parts stand before and inside a known section: Level follows an emitter element
    // with no matching property and must still be read as 3. The file also has several top-level
    // elements, which the loader accepts.
    WriteText("extra.xml", "<PrototypeNameKey>kiosk</PrototypeNameKey><FUTURE><Thing>1</Thing></FUTURE>"
                           "<SIM><SimTansmitter><Radius>4</Radius></SimTansmitter><Level>3</Level></SIM>");
    proPrototype p;
    ASSERT_TRUE(p.LoadXmlFile(PathOf("extra.xml").c_str()));
    EXPECT_STREQ(p.m_Name.c_str(), "kiosk");
    EXPECT_EQ(p.m_Level, 3u);
}

TEST_F(proDesignXml, BadFilesAreRefusedAndChangeNothing)
{
    // Most texts put a good value beside the bad one, so that a partial load would show. In
    // number.xml the name and the hotel flag come before the bad UserID and must not take effect
    // either. An empty element is an error for a number such as Level, though a text may be empty.
    const struct
    {
        const char* m_Name;
        const char* m_Text;
        const char* m_Report;
    } cases[] = {
        {"cut.xml", "<PrototypeNameKey>broken</PrototypeNameKey><IDENTITY><UserID>5</UserID>", "cannot be read as XML"},
        {"mismatch.xml", "<PrototypeNameKey>broken</PrototypeNameKey><SIM></POSING>", "cannot be read as XML"},
        {"number.xml",
         "<PrototypeNameKey>broken</PrototypeNameKey><ENTITY><TransmitterHotel>1</TransmitterHotel></ENTITY>"
         "<IDENTITY><UserID>many</UserID></IDENTITY>",
         "IDENTITY/UserID"},
        {"bool.xml", "<GRAPHIC><CastShadow>yes</CastShadow></GRAPHIC><PrototypeNameKey>broken</PrototypeNameKey>",
         "GRAPHIC/CastShadow"},
        {"enum.xml", "<POSING><PosingType>HILL</PosingType></POSING>", "POSING/PosingType"},
        {"empty_value.xml", "<SIM><Level></Level></SIM>", "SIM/Level"},
        {"missing.xml", nullptr, "cannot be read as XML"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // missing.xml has no text and is never written, so this case loads a file that does not
        // exist. It must give the same report as one that cannot be parsed.
        if (c.m_Text != nullptr)
            WriteText(c.m_Name, c.m_Text);
        proPrototype p;
        p.SetName(qkString("kept"));
        // These values differ from what the files hold, such as UserID 5, so that a value taken
        // from a refused file would change the saved text.
        p.m_UserID = 17;
        p.m_Level = 4;
        const std::string before = SavedText(p);
        // Cleared for each case, right before the load, so the counts below belong to this file
        // alone.
        m_Reports.Clear();
        EXPECT_FALSE(p.LoadXmlFile(PathOf(c.m_Name).c_str()));
        EXPECT_GE(m_Reports.CountContaining(c.m_Report), 1u);
        EXPECT_GE(m_Reports.CountContaining(c.m_Name), 1u);
        // The saved text is the measure of "nothing changed", as it covers all the written
        // properties at once. The hotel pointer is checked as well, for the record that number.xml
        // asks for before its error.
        EXPECT_EQ(SavedText(p), before);
        EXPECT_EQ(p.m_TransmitterHotel, nullptr);
    }
}

namespace {

// A sub-record of a subsystem above the prototypes, which they only point to: one number, published as
// "Value". It stands behind the construction panel's leaf, the street light's description and the bridge
// pattern.
struct proTestSubRecord
{
    int32_t m_Value = 0;
};

// Kept over a restart of the manager, so the pointer may refer to a table of an earlier one. It is
// only compared until the current manager is found to list it.
qpPropertySet<proTestSubRecord>* s_TestSubRecordTable = nullptr;

// Makes the table once for each manager. The three hooks share it, and every further call finds it
// again by its address among the registered classes.
qpPropertySet<proTestSubRecord>* TestSubRecordTable()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_TestSubRecordTable)
            return s_TestSubRecordTable;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<proTestSubRecord>);
    // The root has to exist before a property is added under it.
    set->EnsureRoot();
    set->AddProperty("Value", &proTestSubRecord::m_Value);
    // Registration is what lets the loop above find the table on the next call. Without it each
    // hook would build a table of its own.
    manager->RegisterClass(set);
    s_TestSubRecordTable = set;
    return set;
}

// The test record is passed off as a type the prototype only points to. This works as long as
// nothing uses it as a real T: its one value is reached through the test table, and it is cast
// back before it is deleted.
template <class T> T* AsSubRecord(proTestSubRecord* record)
{
    return reinterpret_cast<T*>(record);
}
template <class T> proTestSubRecord* FromSubRecord(T* record)
{
    return reinterpret_cast<proTestSubRecord*>(record);
}

// The descriptor built while the subsystems above publish the tables of their three records.
class proDescriptorSubRecords : public proDescriptor
{
protected:
    void SetUp() override
    {
        proSimulationHooks& simulation = proGetSimulationHooks();
        simulation.m_CreateLightMapInfo = [] { return AsSubRecord<smoMobilierLMInfo>(new proTestSubRecord); };
        // The cast comes before the delete so that the object is destroyed as the type it was made
        // with. Each create hook needs a delete hook that matches it in this way.
        simulation.m_DeleteLightMapInfo = [](smoMobilierLMInfo* info) { delete FromSubRecord(info); };
        simulation.m_GetLightMapInfoProperties = [] {
            return reinterpret_cast<qpPropertySet<smoMobilierLMInfo>*>(TestSubRecordTable());
        };
        simulation.m_CreateBridgePattern = [] { return AsSubRecord<srdRoadBridgePattern>(new proTestSubRecord); };
        simulation.m_DeleteBridgePattern = [](srdRoadBridgePattern* pattern) { delete FromSubRecord(pattern); };
        simulation.m_GetBridgePatternProperties = [] {
            return reinterpret_cast<qpPropertySet<srdRoadBridgePattern>*>(TestSubRecordTable());
        };
        proGameModeHooks& gameMode = proGetGameModeHooks();
        // Unlike the other two records, a leaf stays owned by s_Leaves and the prototype only
        // points to it, so there is no delete hook. Its value starts as the length of the path, 11
        // for "Menu/Houses", which differs from the "1" the test writes later.
        gameMode.m_MakeCatalogueLeaf = [](const qkString& path, proPrototype&) {
            s_Leaves.push_back(std::make_unique<proTestSubRecord>());
            s_Leaves.back()->m_Value = static_cast<int32_t>(std::string(path.c_str()).size());
            return AsSubRecord<gmoLeaf>(s_Leaves.back().get());
        };
        gameMode.m_GetCatalogueLeafProperties = [] {
            return reinterpret_cast<qpPropertySet<gmoLeaf>*>(TestSubRecordTable());
        };
        // Called after the hooks are set, because the base SetUp builds the table and the three
        // entries are added only if their tables can be had at that moment.
        proDescriptor::SetUp();
    }
    void TearDown() override
    {
        proDescriptor::TearDown();
        // The leaves go last, after the manager has stopped. The prototypes that pointed to them
        // were local to the test body and are already gone.
        s_Leaves.clear();
    }

    vhKeptHooks m_Hooks;
    // Static because the leaf hook captures nothing and so has no access to the fixture object.
    static inline std::vector<std::unique_ptr<proTestSubRecord>> s_Leaves;
};

// Each of the twelve sub-record entries: the presence path that makes and deletes the record (none for the
// leaf, which the construction panel makes), a property under the entry's path, and the record it reaches.
struct SubRecordCase
{
    const char* m_Presence;
    const char* m_Path;
    // Looks at the record pointer itself, so the existence of the record is checked independently
    // of its path.
    std::function<bool(const proPrototype&)> m_Exists;
};

// Each path was chosen so that "1" is a valid value and reads back as "1", whether the property is
// a bool, an integer or a float. One loop can then treat all the entries alike.
const SubRecordCase kSubRecords[] = {
    {nullptr, "ENTITY/Leaf/Value", [](const proPrototype& p) { return p.m_Leaf != nullptr; }},
    {"ENTITY/ScenePrototype", "SCENE/ScenePrototype/Movable",
     [](const proPrototype& p) { return p.m_ScenePrototype != nullptr; }},
    {"ENTITY/MobilierLMInfo", "LM/Mobilier/Value", [](const proPrototype& p) { return p.m_MobilierLMInfo != nullptr; }},
    {"ENTITY/BridgePattern", "BRIDGE/BridgePattern/Value",
     [](const proPrototype& p) { return p.m_BridgePattern != nullptr; }},
    {"ENTITY/SimTransmitter", "SIM/SimTansmitter/HealthImpact",
     [](const proPrototype& p) { return p.m_Transmitter != nullptr; }},
    {"ENTITY/TransmitterCulture", "SIM/SimTansmitterCulture/SUITS",
     [](const proPrototype& p) { return p.m_TransmitterCulture != nullptr; }},
    {"ENTITY/TransmitterActivity", "SIM/SimTransmitterActivity/CustomerMax",
     [](const proPrototype& p) { return p.m_TransmitterActivity != nullptr; }},
    {"ENTITY/TransmitterJob", "SIM/SimTransmitterJob/TotalJob",
     [](const proPrototype& p) { return p.m_TransmitterJob != nullptr; }},
    {"ENTITY/SimBuilding", "SIM/SimBuilding/WaterLevelRuine",
     [](const proPrototype& p) { return p.m_SimBuilding != nullptr; }},
    {"ENTITY/TransmitterTourism", "SIM/SimTransmitterTourism/PREPPY",
     [](const proPrototype& p) { return p.m_TransmitterTourism != nullptr; }},
    {"ENTITY/TransmitterHotel", "SIM/SimTransmitterHotel/BOBOS",
     [](const proPrototype& p) { return p.m_TransmitterHotel != nullptr; }},
    {"ENTITY/TransmitterAction", "SIM/TransmitterAction/ActionPossible_Repair",
     [](const proPrototype& p) { return p.m_TransmitterAction != nullptr; }},
};

// The first element under a path's section in the saved design, or "" when the path is not written.
std::string SavedValue(const std::string& saved, const char* path)
{
    // Only the last part of the path is searched for, in the whole text, so "ENTITY/Leaf/Value"
    // looks for <Value>. The three test records share that name, which works because the calling
    // test gives a prototype only one of the twelve records at a time.
    const std::string text = path;
    const std::string leafName = text.substr(text.rfind('/') + 1);
    const size_t at = saved.find("<" + leafName + ">");
    if (at == std::string::npos)
        return "";
    // The 2 stands for the angle brackets. In "<Value>1</Value>" the element is at 0, the value
    // starts at 0 + 5 + 2 = 7 and ends before the next bracket at 8, which leaves "1".
    const size_t from = at + leafName.size() + 2;
    return saved.substr(from, saved.find('<', from) - from);
}

} // namespace

TEST_F(proDescriptorSubRecords, EveryPresenceMakesItsPathsReadableAndItsAbsenceRemovesThem)
{
    for (const SubRecordCase& c : kSubRecords)
    {
        SCOPED_TRACE(c.m_Path);
        proPrototype p;
        // Checked on the new prototype first, so that finding the path later is due to the record
        // and not to the entry in the table.
        EXPECT_EQ(p.FindVariable(c.m_Path), nullptr);
        EXPECT_EQ(SavedValue(SavedText(p), c.m_Path), "");
        if (c.m_Presence != nullptr)
            ASSERT_TRUE(Write(p, c.m_Presence, "1"));
        else
            p.SetLeafPath(qkString("Menu/Houses"));
        // Asserted before the path is used: if the record was not made, the case stops here with a
        // clear cause.
        ASSERT_TRUE(c.m_Exists(p));
        // The record's property is reached through the prototype, and a design file carries it both ways.
        ASSERT_NE(p.FindVariable(c.m_Path), nullptr);
        ASSERT_TRUE(Write(p, c.m_Path, "1"));
        EXPECT_EQ(Text(p, c.m_Path), "1");
        qkXML document;
        ASSERT_TRUE(p.WriteXml(document));
        qkString saved;
        document.XML_SaveToBuffer(saved, false, true);
        EXPECT_EQ(SavedValue(saved.c_str(), c.m_Path), "1");
        if (c.m_Presence == nullptr)
            continue; // the leaf is the panel's: a design file names its path, not its values
        // The presence flag is in the file too, so reading must make the record before it can
        // place the value in it.
        proPrototype back;
        ASSERT_TRUE(back.ReadXml(document, "memory"));
        ASSERT_TRUE(c.m_Exists(back));
        EXPECT_EQ(Text(back, c.m_Path), "1");
        // Cleared, the record goes and its paths with it, in the prototype and in its design file.
        ASSERT_TRUE(Write(p, c.m_Presence, "0"));
        EXPECT_FALSE(c.m_Exists(p));
        EXPECT_EQ(p.FindVariable(c.m_Path), nullptr);
        EXPECT_EQ(SavedValue(SavedText(p), c.m_Path), "");
    }
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(proDescriptorSubRecords, TheTwelveEntriesComeInTheirOrder)
{
    // The sections of a prototype holding every record, in the order its design file writes them.
    proPrototype p;
    p.SetLeafPath(qkString("Menu/Houses"));
    // The leaf has no presence path and was made through its path above, so its row is passed
    // over.
    for (const SubRecordCase& c : kSubRecords)
    {
        if (c.m_Presence != nullptr)
        {
            ASSERT_TRUE(Write(p, c.m_Presence, "1"));
        }
    }
    // A fixed part of the design file's layout: registering an entry at another place in the
    // descriptor changes this order and fails the test.
    const char* const order[] = {"ENTITY/Leaf/",
                                 "SCENE/ScenePrototype/",
                                 "LM/Mobilier/",
                                 "BRIDGE/BridgePattern/",
                                 "SIM/SimTansmitter/",
                                 "SIM/SimTansmitterCulture/",
                                 "SIM/SimTransmitterActivity/",
                                 "SIM/SimTransmitterJob/",
                                 "SIM/SimBuilding/",
                                 "SIM/SimTransmitterTourism/",
                                 "SIM/SimTransmitterHotel/",
                                 "SIM/TransmitterAction/"};
    // The walk goes level by level, each level in the order of registration.
    std::vector<std::string> seen;
    // Each prefix is noted when its first value appears, and later values under it are passed
    // over. All twelve prefixes are two folders deep, so their values share a level and the order
    // found is that of the sections and their entries.
    for (const std::string& path : ValuedPaths())
        for (const char* prefix : order)
            if (path.rfind(prefix, 0) == 0 && std::find(seen.begin(), seen.end(), prefix) == seen.end())
                seen.push_back(prefix);
    EXPECT_EQ(seen, (std::vector<std::string>(std::begin(order), std::end(order))));
}

TEST_F(proDescriptor, WithoutTheTablesAboveTheThreeRecordsArePathsOfNone)
{
    proPrototype p;
    // Writing the flags succeeds even without the hooks of the fixture above, as the flags are
    // properties of the prototype itself. Only the entries that need a table from elsewhere are
    // absent.
    ASSERT_TRUE(Write(p, "ENTITY/MobilierLMInfo", "1"));
    ASSERT_TRUE(Write(p, "ENTITY/BridgePattern", "1"));
    EXPECT_EQ(p.FindVariable("LM/Mobilier/Value"), nullptr);
    EXPECT_EQ(p.FindVariable("BRIDGE/BridgePattern/Value"), nullptr);
    EXPECT_EQ(p.FindVariable("ENTITY/Leaf/Value"), nullptr);
}
