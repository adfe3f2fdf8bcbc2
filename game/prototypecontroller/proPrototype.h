// proPrototype: the design record of one kind of unit, with its defaults, its INI reader, its cache record and
// its XML design file.
#pragma once

#include "proPropBox.h"
#include "qgColor.h"
#include "qkEnum.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qpIterator.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class qkINI;
class qkXMLNode;
class qpVariable;
template <class T> class qpPropertySet;
class qkStreamIO;
class proRecordStream;
class lcDataHandlerL;
class proDummyGraph;
class proScenePrototype;
class proAnimation;
class proPuppetLink;
class smoMobilierLMInfo;
class srdRoadBridgePattern;
class gmoLeaf;
class simTransmitter;
class simTransmitterCulture;
class simTransmitterJob;
class simTransmitterActivity;
class simTransmitterAction;
class simTransmitterTourism;
class simTransmitterHotel;
class simBuilding;
class simEvents;

// Posing types: how the ground height under a unit is taken.
enum E_POSING_TYPE : int32_t
{
    E_POSING_TYPE_GROUNDMIDLE = 0,
    E_POSING_TYPE_GROUNDMINCORNER,
    E_POSING_TYPE_SEA,
    E_POSING_TYPE_FLATTEN,
    E_POSING_TYPE_COUNT,
};
qkDECLARE_ENUM_DESCRIPTOR(E_POSING_TYPE);

// Influence types: how a unit's influence spreads.
enum E_PROTO_INFLUENCE_TYPE : int32_t
{
    E_PROTO_INFLUENCE_TYPE_NONE = 0,
    E_PROTO_INFLUENCE_TYPE_RADIUS,
    E_PROTO_INFLUENCE_TYPE_ROAD,
};
qkDECLARE_ENUM_DESCRIPTOR(E_PROTO_INFLUENCE_TYPE);

// Soil codes of the grounds on which a unit may not stand.
enum : uint32_t
{
    proSOIL_ROCK = 1,
    proSOIL_RIVER = 2,
};

// The carpet type that takes the carpet of the unit's culture.
constexpr int32_t proCARPET_USE_CULTURE = -2;

// One entry of the two entry lists that the cache carries: a name and four words.
struct proPrototypeEntry
{
    qkString m_Name;
    uint32_t m_A = 0;
    uint32_t m_B = 0;
    uint32_t m_C = 0;
    uint32_t m_D = 0;
};

// The design record of one kind of unit (a building, a tree, a prop, a bridge...). Every placed entity is
// made from one; the simulation, the placement rules, the construction panel, the sound and the graphics
// read their design values from it. It owns its optional sub-records; its manager owns it. Its fields are
// published by path through the prototype property descriptor, which reads and writes the XML design files.
class proPrototype : public qpIteratorMaster
{
public:
    // The version of the cache record this code writes.
    static constexpr uint32_t CACHE_VERSION = 6;

    proPrototype();
    // An iterator over the prototype's properties, bound to this prototype (invalid without a descriptor).
    virtual qpIterator GetPropertySet();
    // The variable of the property at the path, bound to this prototype; null when there is no such property
    // (or its sub-record is missing).
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    ~proPrototype() override;
    proPrototype(const proPrototype&) = delete;
    proPrototype& operator=(const proPrototype&) = delete;

    // Fills the record from an INI design file; true only when it describes a receptor building.
    bool LoadIni(qkINI& ini);
    // Reads or writes the cache record, as the stream's mode says; false when a record cannot be read.
    bool Serialize(qkStreamIO& stream);
    // The same record without the link table: the identity is written as 0 and ignored on reading. It
    // carries a record from one prototype into another, which stays the same object (the cache reader uses
    // it for a cached prototype that a manager already holds), without entering either in a save or a load.
    bool SerializeUnlinked(qkStreamIO& stream);

    void SetIndex(int32_t index) { m_InternalID = index; }
    // Places the prototype in the construction catalogue: a bonus building joins the construction panel's
    // bonus list; any other prototype gets the catalogue leaf that the panel makes for the path.
    void SetLeafPath(const qkString& path);
    // Whether the game script module blocks the prototype (by its name in lower case).
    bool IsLocked() const;
    // Whether the player may build it: the free-technology cheat is on, or it is not locked and the
    // technology tree finds its construction conditions met.
    bool IsAvailable() const;
    // The one writer of the name (the property path, the XML, INI and cache readers and the loaders use it):
    // it counts the change, so that an index of the prototypes by name knows to rebuild itself.
    void SetName(const qkString& name);
    // The name made lower case in place, through SetName.
    void MakeNameLower();
    qkString GetName() const { return m_NameValue; }
    // A counter that every change of a prototype's name, anywhere, advances.
    static uint64_t GetNameChangeCount() { return s_NameChanges; }
    // The name shown to a player for the variant (0 = none), through the table of localised texts.
    void GetVariantName(qkUniString& out, uint32_t variant) const;
    // The first model file: the file of look 0.
    void SetModelFile(const qkString& path) { m_MeshState[0] = path; }
    // Whether the model file of the look (0 to 2) is a tree-runtime file ("spt").
    bool IsMeshStateSpeedTree(int32_t look) const;
    bool UsesCultureCarpet() const { return m_CarpetType == proCARPET_USE_CULTURE; }
    // Whether the design or the running scenario's event script forbids demolishing it.
    bool IsProtectedFromDemolition() const;
    // The service impacts of the kinds first to last (0 to 16) that the prototype's transmitter emits and that
    // have a name, in kind order: the kind's name appended to labels and its impact to values. The number
    // appended; none without a transmitter.
    uint32_t GetImpactValues(int32_t first, qkVString& labels, qkVector<float>& values, int32_t last) const;
    // The dummy graph of the prototype's model: made on the first request and kept until the prototype dies.
    proDummyGraph* GetDummyGraph();
    // The model file of a look 0 to 2; null for any other index.
    const qkString* GetMeshState(int32_t look) const;

    // The table of localised texts through which variant names are looked up (null: none).
    static void SetTextTable(const lcDataHandlerL* texts) { s_Texts = texts; }

    // Sets the presence flags from the sub-records, but for the tourism and hotel flags, which only their
    // properties set; the city-hall flag is the prototype's own.
    void UpdatePresenceFlags();
    // The slope tolerance in degrees, as the editor shows it; setting limits it to 90 degrees.
    float GetSlopeToleranceDegrees() const;
    void SetSlopeToleranceDegrees(float degrees);
    bool HasInvalidSoil(uint32_t code) const;
    void AddInvalidSoil(uint32_t code);
    void RemoveInvalidSoil(uint32_t code);

    // The property descriptor of the class: built on the first call while the property manager runs, and
    // owned by the manager from then on (null while no manager runs).
    static qpPropertySet<proPrototype>* GetPropertyTable();

    // The XML design file form. Reading takes every element that names a property of the prototype; an
    // element whose value cannot be read is reported with the file's name (source) and its path, and leaves
    // the prototype as it was before the read. Writing puts every property with a value into the document.
    bool ReadXml(qkXMLNode& document, const char* source);
    bool WriteXml(qkXMLNode& document);
    // Reads and parses the file, then ReadXml; a file that cannot be read or parsed is reported and changes
    // nothing. Saving writes the whole file through a temporary file beside it.
    bool LoadXmlFile(const char* path);
    bool SaveXmlFile(const char* path);

    // The accessors behind the descriptor's getter and setter entries.
    qkString GetEntityClassName() const { return m_EntityClassName; }
    // Stores the name and sets the class id from the entity class registry (0 for an unknown name).
    void SetEntityClassName(const qkString& name);
    // A presence flag; setting it creates the sub-record empty when missing, or deletes it.
    template <bool proPrototype::*Flag> bool GetPresence() const { return this->*Flag; }
    template <bool proPrototype::*Flag> void SetPresence(bool present) { SetPresenceOf(Flag, present); }
    void SetPresenceOf(bool proPrototype::*flag, bool present);
    // Whether a soil code is among the invalid soils; setting adds or removes it.
    template <uint32_t Code> bool GetInvalidSoil() const { return HasInvalidSoil(Code); }
    template <uint32_t Code> void SetInvalidSoil(bool invalid)
    {
        if (invalid)
            AddInvalidSoil(Code);
        else
            RemoveInvalidSoil(Code);
    }
    // The soils that have no code of the prototype's own: never invalid, and a write changes nothing.
    bool GetUncodedSoil() const { return false; }
    void SetUncodedSoil(bool) {}
    template <int Look> qkString GetMeshStateText() const { return m_MeshState[Look]; }
    template <int Look> void SetMeshStateText(const qkString& file) { m_MeshState[Look] = file; }
    template <int Culture> int32_t GetCulturePercent() const { return m_CulturePercent[Culture]; }
    template <int Culture> void SetCulturePercent(int32_t percent) { m_CulturePercent[Culture] = percent; }
    template <int Figure> float GetMonthFigure() const { return m_MonthFigures[Figure]; }
    template <int Figure> void SetMonthFigure(float value) { m_MonthFigures[Figure] = value; }

    // Construction condition.
    int32_t m_NbCitizen = -1;
    int32_t m_CulturePercent[6] = {-1, -1, -1, -1, -1, -1}; // Suits, Preppy, Allam, Lowlife, Fringe, Bobos
    int32_t m_Money = -1;
    int32_t m_MonthIncome = -1;
    qkString m_Building1;
    int32_t m_NbBuilding1 = -1;
    qkString m_Building2;
    int32_t m_NbBuilding2 = -1;

    // Identity. The name is read here and changed only through SetName, which the lookup by name relies on.
    const qkString& m_Name = m_NameValue;
    qkString m_EntityClassName;
    uint32_t m_EntityClassID = 0;
    gmoLeaf* m_Leaf = nullptr;
    uint32_t m_CursorID = 1;
    uint32_t m_UserID = 0;
    uint32_t m_UserID2 = 0;
    int32_t m_InternalID = -1;
    bool m_IsSgActor = false;
    uint32_t m_ReservedWord = 0;
    uint32_t m_MaxPrototypeNameForPlayer = 0;
    qkString m_DesignFile;

    // Posing.
    bool m_LargeFlatten = false;
    bool m_PosingBorderWater = false;
    E_POSING_TYPE m_PosingType = E_POSING_TYPE_GROUNDMIDLE;
    qkVector<uint32_t> m_InvalidSoilTypes;
    // 90 degrees as the INI reader and the property store it (the nearest float to pi/2 lies one step above,
    // and no write through the degrees could give it back).
    float m_SlopeTolerance = 90.0f * 0.017453292f;
    int32_t m_SnapRotationAngle = 8;
    bool m_AboveWater = false;
    float m_GabaritWidth = 3000.0f;
    float m_GabaritHeight = 2000.0f;

    // Graphics and sound.
    qkString m_MeshState[3];
    qkString* m_MeshStatePointer[3];
    qkString m_Icon;
    qkString m_EmitSoundKeyName;
    uint32_t m_EmitSoundCategoryId = 0;
    uint32_t m_IntervalSilenceMin = 0;
    uint32_t m_IntervalSilenceMax = 0;
    qkString m_EmitSoundKeyNameSup;
    uint32_t m_EmitSoundCategoryIdSup = 0;
    uint32_t m_IntervalSilenceMinSup = 0;
    uint32_t m_IntervalSilenceMaxSup = 0;
    bool m_HasParticleDummy = false;
    qkString m_ParticleDummy;
    qkString m_ParticleName;
    float m_SpeedTreeHeight = 0.0f;
    uint32_t m_SpeedTreeSeed = 0;
    proScenePrototype* m_ScenePrototype = nullptr;
    proDummyGraph* m_DummyGraph = nullptr;
    bool m_CastShadow = true;
    bool m_ReceiveShadow = false;
    bool m_ShowGabarit = false;
    bool m_HasHumus = false;
    bool m_HasDummy = false;
    bool m_CloneShader = false;
    float m_CarpetExtraWidth = 0.0f;
    int32_t m_CarpetType = proCARPET_USE_CULTURE;
    // The box record of a carpet prop (m_HasPropBox clear: the prototype has no box).
    bool m_HasPropBox = false;
    proPropBox m_PropBox;
    bool m_HasMovingPart = false;
    bool m_HasParticle = false;
    bool m_IsParticle = false;
    proAnimation* m_AnimationSet = nullptr;
    proPuppetLink* m_PuppetLink = nullptr;
    smoMobilierLMInfo* m_MobilierLMInfo = nullptr;
    simBuilding* m_SimBuilding = nullptr;

    // Simulation.
    int32_t m_IncomeByCitoyen = 0;
    E_PROTO_INFLUENCE_TYPE m_InfluenceType = E_PROTO_INFLUENCE_TYPE_NONE;
    float m_InfluenceRange = 5000.0f;
    qgColor m_InfluenceColor{0xFF0000FFu}; // bytes 255, 0, 0, 255 in memory order
    float m_InfluenceRange2 = -1.0f;
    qgColor m_InfluenceColor2{0xFF0000FFu};
    float m_ConstructionCost = 0.0f;
    float m_DestructionCost = 0.0f;
    float m_ConstructionDuration = 1.0f;
    float m_DestructionDuration = 0.5f;
    float m_ErosionRatio = 0.0f;
    bool m_CantBeDemolished = false;
    uint32_t m_MaxCitoyen = 0;
    uint32_t m_Level = 0;
    uint32_t m_SpecificType = 0xFFFFFFFFu;
    int32_t m_ResourceType = 0;
    float m_ResourceRangeInfluence = 0.0f;
    // The amount a new resource entity of this prototype starts with.
    int32_t m_ResourceInitialAmount = 0;
    bool m_FlyingResource = false;
    bool m_ShowInfos = false;
    float m_DamagePoints = 0.0f;
    bool m_HasCpsSubway = false;
    qkVString m_StringList1;
    qkVString m_StringList2;
    bool m_CloseAble = false;
    bool m_BonusBuilding = false;
    uint32_t m_BonusBuildingMaxWorker = 0;
    uint32_t m_BonusBuildingTime = 0;
    uint32_t m_BonusBuildingCost = 0;
    qkVector<proPrototypeEntry> m_EntryList1;
    qkVector<proPrototypeEntry> m_EntryList2;
    simTransmitterCulture* m_TransmitterCulture = nullptr;
    simTransmitter* m_Transmitter = nullptr;
    simTransmitterJob* m_TransmitterJob = nullptr;
    simTransmitterActivity* m_TransmitterActivity = nullptr;
    simTransmitterAction* m_TransmitterAction = nullptr;
    simEvents* m_Events = nullptr;
    srdRoadBridgePattern* m_BridgePattern = nullptr;
    simTransmitterTourism* m_TransmitterTourism = nullptr;
    simTransmitterHotel* m_TransmitterHotel = nullptr;

    // Presence flags, in declaration order.
    bool m_HasTransmitterActivity = false;
    bool m_HasTransmitter = false;
    bool m_HasTransmitterAction = false;
    bool m_HasTransmitterCulture = false;
    bool m_HasTransmitterJob = false;
    bool m_HasScenePrototype = false;
    bool m_HasSimBuilding = false;
    bool m_HasMobilierLMInfo = false;
    bool m_IsCityHall = false;
    bool m_HasBridgePattern = false;
    bool m_HasTransmitterTourism = false;
    bool m_HasTransmitterHotel = false;

    bool m_IsCarpetMotif = false;
    bool m_IsMetaSnap = false;
    bool m_IsMetaSnapable = false;
    // Electricity used (base, by person), waste polluted (base, by person), electricity produced (base, by
    // worker), waste treated (base, by worker), monthly.
    float m_MonthFigures[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_CategorySoundInterfaceSelection = 0;
    bool m_IsStationTaxi = false;
    bool m_IsStationMetro = false;
    bool m_IsStationBus = false;
    bool m_IsGangLord = false;
    bool m_IsTrainingBuilding = false;
    uint32_t m_TrainingBuildingNbStudents = 0;
    bool m_IsHelicoPoliceBuilding = false;
    bool m_IsHelicoSwatBuilding = false;
    bool m_IsHelicoMediaBuilding = false;
    bool m_IsHelicoFireMenBuilding = false;
    bool m_HasZeppelin = false;
    float m_FireTimeResistance = 0.05f;
    int32_t m_FireRisk = 50;
    int32_t m_PropagationFireThreshold = 20;
    bool m_IsRuin = false;
    // The fire-exempt byte: such a building never catches a new fire. Not part of the design files or the
    // cache; set by code that needs a building kept from the fires.
    bool m_FireExempt = false;
    float m_IncomeMaxByDemography = 0.0f;
    qkString m_AdditionalLocInfo;

private:
    void DeleteSubRecords();
    // The event list, once read from the design file or the cache, gives the action emitter its event actions.
    void LinkEventsIntoAction();
    // The steps of LoadIni, in its order.
    void LoadIniIdentity(qkINI& ini);
    void LoadIniSubRecords(qkINI& ini);
    void LoadIniPosing(qkINI& ini);
    void LoadIniSimulation(qkINI& ini);
    void LoadIniGraphics(qkINI& ini);
    bool SerializeRecord(qkStreamIO& stream, bool linked);
    // The parts of SerializeRecord, in the record's order.
    void SerializeIdentity(proRecordStream& io);
    void SerializeSubRecords(proRecordStream& io, uint32_t version);
    bool SerializePlacement(proRecordStream& io, qkStreamIO& stream);
    void SerializeFigures(proRecordStream& io);

    static inline const lcDataHandlerL* s_Texts = nullptr;
    static inline uint64_t s_NameChanges = 0;

    qkString m_NameValue;
};
