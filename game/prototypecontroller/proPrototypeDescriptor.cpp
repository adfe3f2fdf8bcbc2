// proPrototypeDescriptor: the property table of the prototypes, its enumerations and the XML design files.
#include "proPrototypeDescriptor.h"

#include "pfDiskPath.h"
#include "proGameModeHooks.h"
#include "proPrototype.h"
#include "proScenePrototype.h"
#include "proSimulationHooks.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qkXML.h"
#include "qkXMLNode.h"
#include "qpFlags.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "simBuilding.h"
#include "simTransmitter.h"
#include "simTransmitterAction.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"
#include "simTransmitterTourism.h"

namespace {

// The null pointer closes the list, so a new name goes in front of it. Each entry carries the
// E_POSING_TYPE_ prefix that is also given to the descriptor macro below, and a new entry needs
// the same prefix.
const char* const s_PosingTypeNames[] = {
    "E_POSING_TYPE_GROUNDMIDLE = 0", "E_POSING_TYPE_GROUNDMINCORNER", "E_POSING_TYPE_SEA",
    "E_POSING_TYPE_FLATTEN",         "E_POSING_TYPE_COUNT",           nullptr,
};
const char* const s_InfluenceTypeNames[] = {
    "E_PROTO_INFLUENCE_TYPE_NONE = 0",
    "E_PROTO_INFLUENCE_TYPE_RADIUS",
    "E_PROTO_INFLUENCE_TYPE_ROAD",
    nullptr,
};

// The text is French in UTF-8, with its accented letters as byte escapes. A hexadecimal escape
// takes in every hexadecimal digit that follows it, and these work because the next letters, such
// as the s of "sents", are not such digits. After an escape, a letter from a to f would need the
// literal split in two.
const char* const kFireDescription = "risque relatif aux risques des buildings pr\xc3\xa9sents";
const char* const kAtLeastDescription = "sup\xc3\xa9rieur ou \xc3\xa9gal";

// The one table in use, or null. The constructor sets it and the destructor clears it; the pointer
// itself owns nothing. It is set before Build has run, so it can point to a table that is still
// being filled.
proPrototypeDescriptor* s_Table = nullptr;

// The path of a property node, for reports.
qkString PathOf(qpProperty* node)
{
    // A null node is allowed and gives the path as constructed, so a report can be made without a
    // check by the caller.
    qkString path;
    if (node != nullptr)
        node->GetFullPath(path);
    return path;
}

// Checks, without storing anything, that every element naming a property holds a value its type can read:
// each value is parsed by a copy of the property's variable. The first element that cannot be read is
// named in failed.
bool CheckElements(qpProperty* node, qkXMLNode& element, qkString& failed)
{
    // The node's variable may still be bound to another prototype: it is unbound first, so that the copy
    // holds the type's default and reads no prototype at all.
    qpVariable* field = node->GetUnboundVariable();
    // A node without a variable, such as one that only groups others, has no value to check, and
    // the walk goes straight on to its children.
    if (field != nullptr)
    {
        // The parse writes into this copy, so neither the shared variable nor a prototype changes.
        // Only the type's reading is tried: the property's setter is not run, which is why
        // ReadElements can still fail on a value that passed here.
        qpVariable* copy = field->CloneAsValue();
        const bool read = copy != nullptr && copy->SerializeXML(element, 0);
        if (copy != nullptr)
            qkDELETE(copy);
        // The copy is already deleted at this point, so the early return leaks nothing. A copy
        // that could not be made counts as a value that cannot be read.
        if (!read)
        {
            failed = PathOf(node);
            return false;
        }
    }
    // The walk follows the document and not the property tree, so a property that the file leaves
    // out is never an error. The steps must stay the same as in ReadElements, or values would be
    // stored that were never checked.
    for (qkXMLNode* child = element.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // Names are matched one level at a time: for SIM/Level, the element SIM is looked up among
        // the sons of the root and Level among the sons of SIM. An element that matches no son is
        // skipped with everything inside it, without a message.
        qpProperty* son = node->FindInSons(qkString(child->GetName() != nullptr ? child->GetName() : ""));
        if (son != nullptr && !CheckElements(son, *child, failed))
            return false;
    }
    return true;
}

// Stores the value of every element that names a property with a value for the prototype, in document
// order, so that a presence flag read first makes the sub-record whose properties follow.
bool ReadElements(qpProperty* node, qkXMLNode& element, proPrototype* prototype, qkString& failed)
{
    // Unlike the check, this binds the property to the prototype. A null variable is no failure:
    // the element's own value is passed over and its children are still visited. So values of a
    // sub-record that come ahead of its presence flag in the file can be dropped silently.
    qpVariable* variable = node->GetVariable(prototype);
    if (variable != nullptr && !variable->SerializeXML(element, 0))
    {
        // The deepest failing node sets the path and each level above returns at once, so the
        // report names the first element that failed. Values stored before it stay in the
        // prototype, as nothing is rolled back.
        failed = PathOf(node);
        return false;
    }
    // Only elements present in the file are stored. When a design is read again into a prototype
    // whose Level is 3 and the file has no SIM/Level, nothing here resets the 3. A repeated
    // element is read once for each time it occurs, in document order.
    for (qkXMLNode* child = element.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        qpProperty* son = node->FindInSons(qkString(child->GetName() != nullptr ? child->GetName() : ""));
        if (son != nullptr && !ReadElements(son, *child, prototype, failed))
            return false;
    }
    return true;
}

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(E_POSING_TYPE, "E_POSING_TYPE_", s_PosingTypeNames);
qkDEFINE_ENUM_DESCRIPTOR(E_PROTO_INFLUENCE_TYPE, "E_PROTO_INFLUENCE_TYPE_", s_InfluenceTypeNames);

// Publishing the table from the constructor lets GetPropertyTable find it while Build is still
// running, so a nested call gets this table instead of making a second one.
proPrototypeDescriptor::proPrototypeDescriptor()
{
    s_Table = this;
}

proPrototypeDescriptor::~proPrototypeDescriptor()
{
    // A table made later takes over the pointer, and the end of the older one must not clear it.
    // Once the pointer is null, the next GetPropertyTable builds a new table.
    if (s_Table == this)
        s_Table = nullptr;
}

// Only looks the table up and never makes it, so null is a normal answer before the first
// GetPropertyTable.
proPrototypeDescriptor* proPrototypeDescriptor::GetExisting()
{
    return s_Table;
}

// The entity: its name, class and presence flags of the sub-records.
void proPrototypeDescriptor::BuildEntity()
{
    using P = proPrototype;
    // A property reached through a getter and a setter names its value type explicitly, while one
    // given as a member pointer has it deduced. Reading a design therefore sets the name through
    // SetName and not by writing the field.
    AddProperty<qkString>("PrototypeNameKey", &P::GetName, &P::SetName);
    AddProperty<qkString>("ENTITY/EntityClassName", &P::GetEntityClassName, &P::SetEntityClassName);
    // Read-only, unlike the class name above it, which has a setter.
    AddProperty("ENTITY/EntityClassID", &P::m_EntityClassID, qpEFlag_READONLY);
    AddProperty("ENTITY/AdditionalLocInfo", &P::m_AdditionalLocInfo);
    AddProperty("ENTITY/MaxPrototypeNameForPlayer", &P::m_MaxPrototypeNameForPlayer);

    // The presence flags of the sub-records.
    AddProperty<bool>("ENTITY/TransmitterActivity", &P::GetPresence<&P::m_HasTransmitterActivity>,
                      &P::SetPresence<&P::m_HasTransmitterActivity>);
    // The flag's member pointer is the template argument, so one pair of accessors serves all
    // these flags. The records' own properties are added in the later steps, each under the record
    // pointer that goes with its flag.
    AddProperty<bool>("ENTITY/SimTransmitter", &P::GetPresence<&P::m_HasTransmitter>,
                      &P::SetPresence<&P::m_HasTransmitter>);
    AddProperty<bool>("ENTITY/TransmitterAction", &P::GetPresence<&P::m_HasTransmitterAction>,
                      &P::SetPresence<&P::m_HasTransmitterAction>);
    AddProperty<bool>("ENTITY/TransmitterCulture", &P::GetPresence<&P::m_HasTransmitterCulture>,
                      &P::SetPresence<&P::m_HasTransmitterCulture>);
    AddProperty<bool>("ENTITY/TransmitterJob", &P::GetPresence<&P::m_HasTransmitterJob>,
                      &P::SetPresence<&P::m_HasTransmitterJob>);
    AddProperty<bool>("ENTITY/ScenePrototype", &P::GetPresence<&P::m_HasScenePrototype>,
                      &P::SetPresence<&P::m_HasScenePrototype>);
    AddProperty<bool>("ENTITY/SimBuilding", &P::GetPresence<&P::m_HasSimBuilding>,
                      &P::SetPresence<&P::m_HasSimBuilding>);
    AddProperty<bool>("ENTITY/MobilierLMInfo", &P::GetPresence<&P::m_HasMobilierLMInfo>,
                      &P::SetPresence<&P::m_HasMobilierLMInfo>);
    // This uses the same presence accessors, but no record's properties are added for a city hall
    // in this table.
    AddProperty<bool>("ENTITY/CityHall", &P::GetPresence<&P::m_IsCityHall>, &P::SetPresence<&P::m_IsCityHall>);
    AddProperty<bool>("ENTITY/BridgePattern", &P::GetPresence<&P::m_HasBridgePattern>,
                      &P::SetPresence<&P::m_HasBridgePattern>);
    AddProperty<bool>("ENTITY/TransmitterTourism", &P::GetPresence<&P::m_HasTransmitterTourism>,
                      &P::SetPresence<&P::m_HasTransmitterTourism>);
    AddProperty<bool>("ENTITY/TransmitterHotel", &P::GetPresence<&P::m_HasTransmitterHotel>,
                      &P::SetPresence<&P::m_HasTransmitterHotel>);
}

// The identity numbers and kinds, then the placement rules.
void proPrototypeDescriptor::BuildIdentityAndPosing()
{
    using P = proPrototype;
    AddProperty("IDENTITY/UserID", &P::m_UserID);
    AddProperty("IDENTITY/UserID2", &P::m_UserID2);
    // The controller keeps each prototype in its table at this index, so a changed value must stay
    // in step with that table.
    AddProperty("IDENTITY/InternalD", &P::m_InternalID);
    // The construction panel's leaf, present while the prototype has one in the catalogue.
    if (qpPropertySet<gmoLeaf>* leaf = proGetGameModeHooks().m_GetCatalogueLeafProperties())
        AddAggregation(leaf, &P::m_Leaf, "ENTITY/Leaf");
    AddProperty("IDENTITY/IsSgActor", &P::m_IsSgActor);
    AddProperty("IDENTITY/CursorID", &P::m_CursorID);
    AddProperty("IDENTITY/IsParticle", &P::m_IsParticle);
    AddProperty("IDENTITY/IsCarpetMotif", &P::m_IsCarpetMotif);
    AddProperty("IDENTITY/IsMetaSnap", &P::m_IsMetaSnap);
    AddProperty("IDENTITY/IsMetaSnapable", &P::m_IsMetaSnapable);
    AddProperty("IDENTITY/IsStationTaxi", &P::m_IsStationTaxi);
    AddProperty("IDENTITY/IsStationMetro", &P::m_IsStationMetro);
    AddProperty("IDENTITY/IsStationBus", &P::m_IsStationBus);
    AddProperty("IDENTITY/IsGangLord", &P::m_IsGangLord);
    AddProperty("IDENTITY/IsTrainingBuilding", &P::m_IsTrainingBuilding);
    AddProperty("IDENTITY/TrainingBuildingNbStudents", &P::m_TrainingBuildingNbStudents);
    AddProperty("IDENTITY/IsHelicoPoliceBuilding", &P::m_IsHelicoPoliceBuilding);
    AddProperty("IDENTITY/IsHelicoSwatBuilding", &P::m_IsHelicoSwatBuilding);
    AddProperty("IDENTITY/IsHelicoMediaBuilding", &P::m_IsHelicoMediaBuilding);
    AddProperty("IDENTITY/IsHelicoFireMenBuilding", &P::m_IsHelicoFireMenBuilding);
    AddProperty("IDENTITY/HasZeppelin", &P::m_HasZeppelin);
    AddProperty("IDENTITY/IsRuin", &P::m_IsRuin);

    AddProperty("POSING/PosingType", &P::m_PosingType);
    AddProperty("POSING/SnapRotationAngle", &P::m_SnapRotationAngle);
    AddProperty("POSING/LargeFlatten", &P::m_LargeFlatten);
    AddProperty("POSING/PosingBorderWater", &P::m_PosingBorderWater);
    AddProperty("POSING/InfluenceColor2", &P::m_InfluenceColor2);
    // The soils: rock and river have codes of the prototype's own and are read and written both ways; the
    // other soils have no code, so nothing stands behind them.
    AddProperty<bool>("POSING/InvalidSoilType_Swamp", &P::GetUncodedSoil, &P::SetUncodedSoil);
    AddProperty<bool>("POSING/InvalidSoilType_Rock", &P::GetInvalidSoil<proSOIL_ROCK>,
                      &P::SetInvalidSoil<proSOIL_ROCK>);
    // Although nothing is kept for these soils, their names stay registered, so an element for one
    // of them is still found and its value checked as a boolean. A value that cannot be read there
    // refuses the whole file.
    AddProperty<bool>("POSING/InvalidSoilType_Dry", &P::GetUncodedSoil, &P::SetUncodedSoil);
    AddProperty<bool>("POSING/InvalidSoilType_Poor", &P::GetUncodedSoil, &P::SetUncodedSoil);
    AddProperty<bool>("POSING/InvalidSoilType_Rich", &P::GetUncodedSoil, &P::SetUncodedSoil);
    AddProperty<bool>("POSING/InvalidSoilType_River", &P::GetInvalidSoil<proSOIL_RIVER>,
                      &P::SetInvalidSoil<proSOIL_RIVER>);
    AddProperty("POSING/AboveWater", &P::m_AboveWater);
    AddProperty("POSING/eInfluenceType", &P::m_InfluenceType);
    AddProperty("POSING/fInfluenceRange", &P::m_InfluenceRange);
    AddProperty("POSING/InfluenceColor", &P::m_InfluenceColor);
    AddProperty("POSING/fInfluenceRange2", &P::m_InfluenceRange2);
    // The value goes through accessors in degrees and not straight to a field, so the number in a
    // design file need not equal the one the prototype holds.
    AddProperty<float>("POSING/SlopeTolerance", &P::GetSlopeToleranceDegrees, &P::SetSlopeToleranceDegrees);
}

// The graphics, the model names and the scene, then the sounds.
void proPrototypeDescriptor::BuildGraphicsAndSounds()
{
    using P = proPrototype;
    AddProperty("HasDummy", &P::m_HasDummy);
    AddProperty("GRAPHIC/ShowGabarit", &P::m_ShowGabarit);
    AddProperty("GRAPHIC/GabaritWidth", &P::m_GabaritWidth);
    AddProperty("GRAPHIC/GabaritHeight", &P::m_GabaritHeight);
    // The template argument picks the mesh state, so the digit in the path and the one in both
    // accessors must agree.
    AddProperty<qkString>("ENTITY/MeshState0", &P::GetMeshStateText<0>, &P::SetMeshStateText<0>);
    AddProperty<qkString>("ENTITY/MeshState1", &P::GetMeshStateText<1>, &P::SetMeshStateText<1>);
    AddProperty<qkString>("ENTITY/MeshState2", &P::GetMeshStateText<2>, &P::SetMeshStateText<2>);
    // The scene's own properties, present while the prototype has a scene.
    if (qpPropertySet<proScenePrototype>* scene = proScenePrototype::GetPropertySet())
        AddAggregation(scene, &P::m_ScenePrototype, "SCENE/ScenePrototype");
    AddProperty("GRAPHIC/CastShadow", &P::m_CastShadow);
    AddProperty("GRAPHIC/ReceiveShadow", &P::m_ReceiveShadow);
    AddProperty("GRAPHIC/CarpetType", &P::m_CarpetType);
    AddProperty("GRAPHIC/CarpetExtraWidth", &P::m_CarpetExtraWidth);
    AddProperty("GRAPHIC/HasHumus", &P::m_HasHumus);
    AddProperty("MENU/Icon", &P::m_Icon);
    AddProperty("GRAPHIC/CloneShader", &P::m_CloneShader);
    AddProperty("GRAPHIC/ShowInfos", &P::m_ShowInfos);
    AddProperty("GRAPHIC/HasMovingPart", &P::m_HasMovingPart);
    AddProperty("GRAPHIC/HasParticle", &P::m_HasParticle);
    AddProperty("GRAPHIC/SpeedTreeHeight", &P::m_SpeedTreeHeight);
    AddProperty("GRAPHIC/SpeedTreeSeed", &P::m_SpeedTreeSeed);

    AddProperty("SOUND/EmitSoundKeyName", &P::m_EmitSoundKeyName);
    AddProperty("SOUND/EmitSoundCategoryId", &P::m_EmitSoundCategoryId);
    AddProperty("SOUND/IntervalSilenceMin", &P::m_IntervalSilenceMin);
    AddProperty("SOUND/IntervalSilenceMax", &P::m_IntervalSilenceMax);
    AddProperty("SOUND/EmitSoundKeyName_sup", &P::m_EmitSoundKeyNameSup);
    AddProperty("SOUND/EmitSoundCategoryId_sup", &P::m_EmitSoundCategoryIdSup);
    AddProperty("SOUND/IntervalSilenceMin_sup", &P::m_IntervalSilenceMinSup);
    AddProperty("SOUND/IntervalSilenceMax_sup", &P::m_IntervalSilenceMaxSup);
    // The street light's description and the bridge pattern, present while the prototype has them.
    proSimulationHooks& simulation = proGetSimulationHooks();
    // A null property set leaves the record out of this table for good, because Build fills a
    // table once. Its elements in a design file then match no son and are skipped silently. The
    // simulation's hooks must therefore be in place before the first GetPropertyTable. The same
    // holds for the other property sets that are tested this way.
    if (qpPropertySet<smoMobilierLMInfo>* light = simulation.m_GetLightMapInfoProperties())
        AddAggregation(light, &P::m_MobilierLMInfo, "LM/Mobilier");
    if (qpPropertySet<srdRoadBridgePattern>* bridge = simulation.m_GetBridgePatternProperties())
        AddAggregation(bridge, &P::m_BridgePattern, "BRIDGE/BridgePattern");
}

// The simulation's figures.
void proPrototypeDescriptor::BuildSimulation()
{
    using P = proPrototype;
    AddProperty("SIM/SpecificType", &P::m_SpecificType);
    AddProperty("SIM/DamagePoints", &P::m_DamagePoints);
    AddProperty("SIM/CloseAble", &P::m_CloseAble);
    AddProperty("SIM/CantBeDemolished", &P::m_CantBeDemolished);
    // The emitters' own properties, present while the prototype has the emitter.
    if (qpPropertySet<simTransmitter>* transmitter = simTransmitter::GetPropertyTable())
        AddAggregation(transmitter, &P::m_Transmitter, "SIM/SimTansmitter");
    // The path is what the elements of a design file are matched against, so it is kept letter for
    // letter, SimTansmitterCulture here and SimTransmitterActivity below. Under another spelling
    // the values in existing files would be skipped without a message.
    if (qpPropertySet<simTransmitterCulture>* culture = simTransmitterCulture::GetPropertyTable())
        AddAggregation(culture, &P::m_TransmitterCulture, "SIM/SimTansmitterCulture");
    if (qpPropertySet<simTransmitterActivity>* activity = simTransmitterActivity::GetPropertyTable())
        AddAggregation(activity, &P::m_TransmitterActivity, "SIM/SimTransmitterActivity");
    AddProperty("COMPOSITE/HasCpsSubway", &P::m_HasCpsSubway);
    AddProperty("SIM/MaxCitoyen", &P::m_MaxCitoyen);
    AddProperty("SIM/Level", &P::m_Level);
    if (qpPropertySet<simTransmitterJob>* job = simTransmitterJob::GetPropertyTable())
        AddAggregation(job, &P::m_TransmitterJob, "SIM/SimTransmitterJob");
    if (qpPropertySet<simBuilding>* building = simBuilding::GetPropertyTable())
        AddAggregation(building, &P::m_SimBuilding, "SIM/SimBuilding");
    if (qpPropertySet<simTransmitterTourism>* tourism = simTransmitterTourism::GetPropertyTable())
        AddAggregation(tourism, &P::m_TransmitterTourism, "SIM/SimTransmitterTourism");
    if (qpPropertySet<simTransmitterHotel>* hotel = simTransmitterHotel::GetPropertyTable())
        AddAggregation(hotel, &P::m_TransmitterHotel, "SIM/SimTransmitterHotel");
    AddProperty("SIM/IncomeByCitoyen", &P::m_IncomeByCitoyen);
    AddProperty("SIM/IncomeMaxByDemography", &P::m_IncomeMaxByDemography);
    AddProperty("SIM/ConstructionCost", &P::m_ConstructionCost);
    AddProperty("SIM/DestructionCost", &P::m_DestructionCost);
    AddProperty("SIM/ConstructionDuration", &P::m_ConstructionDuration);
    AddProperty("SIM/DestructionDuration", &P::m_DestructionDuration);
    AddProperty("SIM/ErosionRatio", &P::m_ErosionRatio);
    if (qpPropertySet<simTransmitterAction>* action = simTransmitterAction::GetPropertyTable())
        AddAggregation(action, &P::m_TransmitterAction, "SIM/TransmitterAction");
    AddProperty("SIM/ResourceRangeInfluence", &P::m_ResourceRangeInfluence);
    AddProperty("SIM/FlyingResource", &P::m_FlyingResource);
    AddProperty("SIM/BonusBuilding", &P::m_BonusBuilding);
    AddProperty("SIM/BonusBuildingMaxWorker", &P::m_BonusBuildingMaxWorker);
    AddProperty("SIM/BonusBuildingTime", &P::m_BonusBuildingTime);
    AddProperty("SIM/BonusBuildingCost", &P::m_BonusBuildingCost);
    // The eight monthly figures are one array of the record; each is reached through its element.
    AddProperty<float>("SIM/MonthElectricityUsedBase", &P::GetMonthFigure<0>, &P::SetMonthFigure<0>);
    // The template argument is the position in the array and must be the same in the getter and
    // the setter. The figures go in pairs, a base and a part per person or worker: electricity
    // used in 0 and 1, waste made in 2 and 3, electricity produced in 4 and 5, waste treated in 6
    // and 7. A SIM/MonthWasteTreatBase of 50 thus lands in element 6.
    AddProperty<float>("SIM/MonthElectricityUsedByPerson", &P::GetMonthFigure<1>, &P::SetMonthFigure<1>);
    AddProperty<float>("SIM/MonthWastePolluteBase", &P::GetMonthFigure<2>, &P::SetMonthFigure<2>);
    AddProperty<float>("SIM/MonthWastePolluteByPerson", &P::GetMonthFigure<3>, &P::SetMonthFigure<3>);
    AddProperty<float>("SIM/MonthElectricityProduceBase", &P::GetMonthFigure<4>, &P::SetMonthFigure<4>);
    AddProperty<float>("SIM/MonthElectricityProduceByWorker", &P::GetMonthFigure<5>, &P::SetMonthFigure<5>);
    AddProperty<float>("SIM/MonthWasteTreatBase", &P::GetMonthFigure<6>, &P::SetMonthFigure<6>);
    AddProperty<float>("SIM/MonthWasteTreatByWorker", &P::GetMonthFigure<7>, &P::SetMonthFigure<7>);
    // The zero means no flags and is written out to reach the description, which is the parameter
    // after it.
    AddProperty("SIM/fFireTimeResistance", &P::m_FireTimeResistance, 0, "multiplicator standard value");
    AddProperty("SIM/FireRisk", &P::m_FireRisk, 0, kFireDescription);
    AddProperty("SIM/PropagationFireThreshold", &P::m_PropagationFireThreshold, 0, kFireDescription);
}

// The construction conditions, then the design values of the INI files.
void proPrototypeDescriptor::BuildConditions()
{
    using P = proPrototype;
    AddProperty("ConstructionCondition/NbCitizen", &P::m_NbCitizen);
    // The six culture percentages also go by position, from 0 for Suits to 5 for Bobos. Exchanging
    // two numbers would still compile, but would give one culture's condition to another.
    AddProperty<int32_t>("ConstructionCondition/PercentSuits", &P::GetCulturePercent<0>, &P::SetCulturePercent<0>);
    AddProperty<int32_t>("ConstructionCondition/PercentPreppy", &P::GetCulturePercent<1>, &P::SetCulturePercent<1>);
    AddProperty<int32_t>("ConstructionCondition/PercentAllam", &P::GetCulturePercent<2>, &P::SetCulturePercent<2>);
    AddProperty<int32_t>("ConstructionCondition/PercentLowlife", &P::GetCulturePercent<3>, &P::SetCulturePercent<3>);
    AddProperty<int32_t>("ConstructionCondition/PercentFringe", &P::GetCulturePercent<4>, &P::SetCulturePercent<4>);
    AddProperty<int32_t>("ConstructionCondition/PercentBobos", &P::GetCulturePercent<5>, &P::SetCulturePercent<5>);
    AddProperty("ConstructionCondition/Money", &P::m_Money);
    AddProperty("ConstructionCondition/MonthIncome", &P::m_MonthIncome);
    AddProperty("ConstructionCondition/Building1", &P::m_Building1);
    // The description marks the number as a minimum: a value of 3 stands for three or more of
    // Building1.
    AddProperty("ConstructionCondition/NbBuilding1", &P::m_NbBuilding1, 0, kAtLeastDescription);
    AddProperty("ConstructionCondition/Building2", &P::m_Building2);
    AddProperty("ConstructionCondition/NbBuilding2", &P::m_NbBuilding2, 0, kAtLeastDescription);
    // The path alone decides the group, so this lands under SOUND although it is added with the
    // conditions. The path and the field are spelled differently, and design files go by the path.
    AddProperty("SOUND/CategorySoundIntefaceSelection", &P::m_CategorySoundInterfaceSelection);

    // Design values that the INI files give and that would otherwise be lost when a prototype read from them
    // is written as an XML design file.
    AddProperty("PARTICLE/ParticleName", &P::m_ParticleName);
    AddProperty("PARTICLE/ParticleDummy", &P::m_ParticleDummy);
    // A plain field in spite of its name: it is added without the presence accessors, so reading
    // it makes no sub-record.
    AddProperty("PARTICLE/HasParticleDummy", &P::m_HasParticleDummy);
    AddProperty("SIM/ResourceType", &P::m_ResourceType);
}

// Runs once for each table, after the constructor and before the table is registered.
void proPrototypeDescriptor::Build()
{
    // The root comes first, since the paths added below hang from it and both XML directions start
    // at it.
    CreateRootProperty();
    // The entity step comes first, so the presence flags enter the tree ahead of the records that
    // depend on them. Reading needs that same order in a file, because a flag has to be stored
    // before its record's values.
    BuildEntity();
    BuildIdentityAndPosing();
    BuildGraphicsAndSounds();
    BuildSimulation();
    BuildConditions();
}

// Makes the table at the first call and returns the same one afterwards. There is no lock, so the
// first call must not come from two threads at once. Callers have to handle null.
qpPropertySet<proPrototype>* proPrototype::GetPropertyTable()
{
    proPrototypeDescriptor* table = proPrototypeDescriptor::GetExisting();
    if (table != nullptr)
        return table;
    // The manager is looked for before anything is allocated, so no table is left unregistered.
    // While there is no manager the answer is null, and a later call tries again.
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    table = qkNEW(qkMEM_CAT_PROPERTIES, proPrototypeDescriptor);
    if (table == nullptr)
        return nullptr;
    // The table is filled before it is registered, so the manager receives a complete one. Nothing
    // here deletes it afterwards.
    table->Build();
    manager->RegisterClass(table);
    return table;
}

// Without a table the caller gets a default iterator instead of an error.
qpIterator proPrototype::GetPropertySet()
{
    qpPropertySet<proPrototype>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

// Takes a full path as given to AddProperty, such as SIM/Level. Null covers three cases: no table,
// an unknown path, or a property with no variable for this prototype. A node's variable can be
// bound to one prototype after another, so the result should be used before the same property is
// asked for another prototype.
qpVariable* proPrototype::FindVariable(const char* path)
{
    qpPropertySet<proPrototype>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}

// Reads in two passes over the same document, a check and then the storing. The source serves only
// to name the file in messages.
bool proPrototype::ReadXml(qkXMLNode& document, const char* source)
{
    qpPropertySet<proPrototype>* table = GetPropertyTable();
    if (table == nullptr || table->GetRoot() == nullptr)
    {
        qkREPORT(qkERR_FAILED, "Design file %s: the prototype properties are not registered",
                 pfDisplayPath(source).c_str());
        return false;
    }
    // Every value is checked before the first is stored, so that a file with a bad value changes nothing.
    qkString failed;
    if (!CheckElements(table->GetRoot(), document, failed))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Design file %s: the value of %s cannot be read; the prototype is unchanged",
                 pfDisplayPath(source).c_str(), failed.c_str());
        return false;
    }
    // This pass can still fail where a value is refused on storing. Earlier values are then
    // already in the prototype, so this message, unlike the one above, does not call it unchanged.
    if (!ReadElements(table->GetRoot(), document, this, failed))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Design file %s: the value of %s could not be stored",
                 pfDisplayPath(source).c_str(), failed.c_str());
        return false;
    }
    return true;
}

// Fails without a message when the table or its root is missing; the caller learns it from the
// result alone.
bool proPrototype::WriteXml(qkXMLNode& document)
{
    qpPropertySet<proPrototype>* table = GetPropertyTable();
    if (table == nullptr || table->GetRoot() == nullptr)
        return false;
    return table->GetRoot()->SerializeXML(document, 2, this);
}

bool proPrototype::LoadXmlFile(const char* path)
{
    qkXML document;
    // The whole file is parsed into a local document first, so malformed XML is refused before the
    // prototype is touched.
    if (!document.XML_InitFromFile(path))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Design file %s cannot be read as XML; the prototype is unchanged",
                 pfDisplayPath(path).c_str());
        return false;
    }
    return ReadXml(document, path);
}

bool proPrototype::SaveXmlFile(const char* path)
{
    qkXML document;
    // The document is completed in memory before the path is used, so a failure here leaves an
    // existing design file as it was. This case returns false with no report from this method;
    // only a failed write is reported below.
    if (!WriteXml(document))
        return false;
    if (!document.XML_SaveAs(path))
    {
        qkREPORT(qkERR_FILE_WRITE, "Design file %s could not be written", pfDisplayPath(path).c_str());
        return false;
    }
    return true;
}
