// entCityHallModule: the city hall module of the entity controller: the look of the city hall, grown from parts.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class proPrototype;
class qmMatrix;
class secGraphicVH;

// The city hall is one entity, but its look grows with the town: central floors stacked on its core, two wings
// with floors of their own, a roof of the culture that runs the town, an obelisk in front. The module makes these
// parts from part prototypes, hangs them in the sector quad tree with an owner link to the city hall, keeps the
// five numbers of the look (program-wide, surviving a reset), saves them with the situation and builds the look
// again after a load. Its debug commands ("CityHall") change one number each.
class entCityHallModule : public wdModuleBase
{
public:
    static constexpr uint32_t STATE_VERSION = 0;
    // The counts of floors stay within 0 to 64, whatever a command or a save asks.
    static constexpr int32_t MAX_FLOORS = 64;
    static constexpr const char* DUMMY_BASE = "Dum_A_pos01";
    static constexpr const char* DUMMY_STEP = "Dum_A_pos02";
    static constexpr const char* DEBUG_CATEGORY = "CityHall";
    static constexpr const char* REPORT_GROW = "MR_TOWNHALL_GROW";
    static constexpr const char* REPORT_GROW_BIG = "MR_TOWNHALL_GROW_BIG";

    // The part prototypes, in the order of their names.
    enum PartPrototype : int32_t
    {
        PART_TOWNHALL = 0,
        PART_MAIRIE,
        PART_CENTRAL_FLOOR,
        PART_ROOF_BASE,
        PART_ROOF_FRINALLAM,
        PART_ROOF_BOBSUIT,
        PART_ROOF_PREPPY,
        PART_WING1_FLOOR,
        PART_WING1_GROUND,
        PART_WING1_ROOF,
        PART_WING2_FLOOR,
        PART_WING2_GROUND,
        PART_WING2_ROOF,
        PART_OBELISK,
        PART_COUNT
    };
    static const char* const PART_NAMES[PART_COUNT];

    // The five numbers of the look.
    struct Look
    {
        int32_t m_Central = 0;
        int32_t m_Wing1 = 0;
        int32_t m_Wing2 = 0;
        int32_t m_Culture = 0;
        uint8_t m_Obelisk = 0;
        bool operator==(const Look&) const = default;
    };

    explicit entCityHallModule(wdControllerBase* controller);
    ~entCityHallModule() override;

    // The module of the entity controller, or null.
    static entCityHallModule* Get();

    // Registers the debug commands (not in the world editor) and the prototype controller's call after loading.
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // Deletes every part graphic with its owner link; the five numbers stay.
    void Reset() override;
    // "CityHallModule_load": a tagged section of version 0 with the five numbers. Reading resets the parts;
    // the look is built again when the situation is linked.
    bool Serialize(qkStreamIO& stream) override { return SerializeState(stream); }
    bool SerializeState(qkStreamIO& stream);
    bool m_bLinkSituation() override;
    const char* GetName() override { return "entCityHallModule"; }

    // Builds the look of the city hall from the five numbers and returns the culture; without a city hall it
    // does nothing and returns 0.
    int32_t Build(int32_t central, int32_t wing1, int32_t wing2, int32_t culture, uint8_t obelisk);
    // Looks the part prototypes up by name (after the prototypes are loaded), and the city hall the player builds.
    void LoadPartPrototypes();
    // A part graphic of the prototype at a position of the city hall's local space under its transform, in the
    // sector quad tree and owned by the city hall; null when the prototype's graphic cannot be loaded.
    secGraphicVH* CreatePart(entBase* hall, const proPrototype* prototype, const qmMatrix& transform, const P3f& local);
    // The city hall entity's highlight, on every part graphic.
    void SetHighlight(uint32_t colour, bool on);
    void ClearHighlight();

    static const Look& GetLook() { return s_Look; }
    // Tests and the start of a new game set the numbers without building.
    static void SetLook(const Look& look) { s_Look = look; }
    proPrototype* GetPartPrototype(int32_t part) const
    {
        return part >= 0 && part < PART_COUNT ? m_Prototypes[part] : nullptr;
    }
    // The prototype the player builds as the city hall: the first building prototype marked as the city hall
    // ("city_hall" in the bundled data), else the part "townhall_01"; null when neither is loaded.
    proPrototype* GetCityHallPrototype() const { return m_CityHall; }
    // The roof's prototype of a culture (0 and 5 "mairie_roof_bobsuit", 1 "mairie_roof_preppy", 2 and 4
    // "mairie_roof_frinallam", 3 "mairie_roof_base"; others none).
    static int32_t RoofPart(int32_t culture);
    // Whether the stacking frame has been read in this run, and the frame (base and step).
    static bool IsFrameRead() { return s_FrameRead; }
    static void ForgetFrame() { s_FrameRead = false; }
    static const P3f& GetBase() { return s_Base; }
    static const P3f& GetStep() { return s_Step; }

    const qkVector<secGraphicVH*>& GetCentralFloors() const { return m_Central; }
    const qkVector<secGraphicVH*>& GetWingFloors(int32_t wing) const { return wing == 1 ? m_Wing1 : m_Wing2; }
    secGraphicVH* GetRoof() const { return m_Roof; }
    secGraphicVH* GetWingGround(int32_t wing) const { return wing == 1 ? m_Wing1Ground : m_Wing2Ground; }
    secGraphicVH* GetWingRoof(int32_t wing) const { return wing == 1 ? m_Wing1Roof : m_Wing2Roof; }
    secGraphicVH* GetObelisk() const { return m_Obelisk; }
    // Every part graphic, in the order central floors, roof, wing 1, wing 2, obelisk.
    qkVector<secGraphicVH*> GetParts() const;

private:
    bool ReadFrame(entBase* hall);
    void DeletePart(secGraphicVH*& part);
    void MovePart(secGraphicVH* part, const qmMatrix& transform, const P3f& local);
    void BuildStack(qkVector<secGraphicVH*>& stack, int32_t count, int32_t part, entBase* hall,
                    const qmMatrix& transform);
    void BuildWing(int32_t count, secGraphicVH*& ground, secGraphicVH*& roof, qkVector<secGraphicVH*>& floors,
                   int32_t first, entBase* hall, const qmMatrix& transform);
    static P3f Level(int32_t i);

    proPrototype* m_Prototypes[PART_COUNT] = {};
    proPrototype* m_CityHall = nullptr;
    qkVector<secGraphicVH*> m_Central;
    secGraphicVH* m_Roof = nullptr;
    secGraphicVH* m_Wing1Ground = nullptr;
    secGraphicVH* m_Wing1Roof = nullptr;
    qkVector<secGraphicVH*> m_Wing1;
    secGraphicVH* m_Wing2Ground = nullptr;
    secGraphicVH* m_Wing2Roof = nullptr;
    qkVector<secGraphicVH*> m_Wing2;
    secGraphicVH* m_Obelisk = nullptr;

    static Look s_Look;
    static bool s_FrameRead;
    static P3f s_Base;
    static P3f s_Step;
};
