// proPrototypeHooks: the calls a prototype makes into the subsystems built on the prototypes.
#pragma once

#include <cstdint>

class qkINI;
class qkStreamIO;
class qkString;
class cpLeaf;
class proPrototype;
class smoMobilierLMInfo;
class srdRoadBridgePattern;

// A prototype asks the construction panel, the game script module, the simulation, the technology tree, the
// carpet manager, the street furniture and the roads for what they know of it. Those subsystems are built on
// the prototypes and cannot be called by name from here, so each puts its operations into this one table when
// it starts (and takes them out when it stops); a prototype calls what is there and takes the default of what
// is not.
struct proPrototypeHooks
{
    // The construction panel: the catalogue leaf it makes for a path (none: no leaf), the path of a leaf for
    // the prototype cache (none, or false: the leaf is not written), and its bonus list.
    cpLeaf* (*m_MakeCatalogueLeaf)(const qkString& path) = nullptr;
    bool (*m_GetCatalogueLeafPath)(const cpLeaf& leaf, qkString& path) = nullptr;
    void (*m_AddBonusBuilding)(proPrototype& prototype) = nullptr;

    // The game script module: whether its set of blocked prototypes holds the name (lower case); default false.
    bool (*m_IsPrototypeBlocked)(const qkString& name) = nullptr;
    // The simulation: whether the free-technology cheat is on; default false.
    bool (*m_IsFreeTechnologyOn)() = nullptr;
    // The technology tree: whether the prototype's construction conditions are met; default true (without a
    // technology tree nothing holds a prototype back).
    bool (*m_CheckTechnology)(const proPrototype& prototype) = nullptr;

    // The carpet manager: the carpet code of a carpet-type word other than "UseCulture". Without it a word
    // that is a number is taken as the code and any other word takes the carpet of the culture.
    int32_t (*m_CarpetCodeOf)(const qkString& word) = nullptr;

    // The street furniture's light-map information (section "LIGHTMAPINFO") and the roads' bridge pattern
    // (section "BRIDGE_STRUCTURE"): each made empty, read from a design file, carried through its block of the
    // prototype cache and deleted by its subsystem. A subsystem that fills the maker fills the other three;
    // without the maker the prototype has no such record.
    smoMobilierLMInfo* (*m_CreateLightMapInfo)() = nullptr;
    bool (*m_LoadLightMapInfo)(smoMobilierLMInfo& info, qkINI& ini) = nullptr;
    bool (*m_SerializeLightMapInfo)(smoMobilierLMInfo& info, qkStreamIO& stream) = nullptr;
    void (*m_DeleteLightMapInfo)(smoMobilierLMInfo* info) = nullptr;
    srdRoadBridgePattern* (*m_CreateBridgePattern)() = nullptr;
    bool (*m_LoadBridgePattern)(srdRoadBridgePattern& pattern, qkINI& ini) = nullptr;
    bool (*m_SerializeBridgePattern)(srdRoadBridgePattern& pattern, qkStreamIO& stream) = nullptr;
    void (*m_DeleteBridgePattern)(srdRoadBridgePattern* pattern) = nullptr;
};

// The program's one table; every entry is empty until a subsystem fills it.
proPrototypeHooks& proGetPrototypeHooks();
