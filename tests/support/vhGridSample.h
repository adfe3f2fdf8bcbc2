// vhGridSample: an object that publishes every value type, restriction kind and flag, for the property grid.
#pragma once

#include "qgColor.h"
#include "qkBoost.h"
#include "qkEnum.h"
#include "qkMem.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qpFileList.h"
#include "qpFlags.h"
#include "qpIteratorMaster.h"
#include "qpPoint.h"
#include "qpProperty.h"
#include "qpPropertySet.h"
#include "qpRestrictionDirectory.h"
#include "qpRestrictionEnum.h"
#include "qpRestrictionEnumBitField.h"
#include "qpRestrictionFile.h"
#include "qpRestrictionLimit.h"
#include "qpVariable.h"

#include <cstdint>

// The weather of the sample: an enumeration with names.
enum vhGridWeather : int32_t
{
    vhGridWeather_SUN,
    vhGridWeather_RAIN,
    // The values run 0, 1, 7, so a value is not its position in the list: snow is the third name
    // but holds 7, and code that uses the position as the value gets 2 instead.
    vhGridWeather_SNOW = 7,
};
// The layers of the sample: a set of bits.
enum vhGridLayers : int32_t
{
    vhGridLayers_ROADS = 1,
    vhGridLayers_WATER = 2,
    vhGridLayers_TREES = 4,
    // Not a bit of its own but water and trees together (2 | 4 = 6), so a value of 6 fits both the
    // two single names and this one.
    vhGridLayers_LAND = 6,
};
qkDECLARE_ENUM_DESCRIPTOR(vhGridWeather);
qkDECLARE_ENUM_DESCRIPTOR(vhGridLayers);
// Kept by hand in step with the enumeration: a name carries "= value" where the enumerator sets
// one, as snow does with 7, and a null entry closes the list.
inline const char* const g_vhGridWeatherNames[] = {"vhGridWeather_SUN", "vhGridWeather_RAIN", "vhGridWeather_SNOW = 7",
                                                   nullptr};
inline const char* const g_vhGridLayersNames[] = {"vhGridLayers_ROADS = 1", "vhGridLayers_WATER = 2",
                                                  "vhGridLayers_TREES = 4", "vhGridLayers_LAND = 6", nullptr};
// The text in the middle is the start that all names in the list share; renaming the enumerators
// means changing it here and in the list too.
inline qkDEFINE_ENUM_DESCRIPTOR(vhGridWeather, "vhGridWeather_", g_vhGridWeatherNames);
inline qkDEFINE_ENUM_DESCRIPTOR(vhGridLayers, "vhGridLayers_", g_vhGridLayersNames);

// Every value type (ids 0 to 23) and vectors, under nested paths, with help texts on some; a value of each
// restriction kind; a read-only, a debug, a no-save and an inherited value. Its death invalidates the
// iterators on it.
struct vhGridSample : qpIteratorMaster
{
    // Lies below the smallest 32-bit number (-2147483648), so a path that narrows it to 32 bits
    // shows up as a changed value.
    int64_t m_S64 = -5000000000LL;
    uint64_t m_U64 = 7;
    // One above the greatest signed 32-bit number: read as signed it turns into -2147483648.
    uint32_t m_U32 = 0x80000000u;
    int32_t m_S32 = 3;
    uint16_t m_U16 = 65535;
    int16_t m_S16 = -2;
    // Above 127, so that signed and unsigned bytes can be told apart: 200 read as signed is -56,
    // just as the -100 below read as unsigned is 156.
    uint8_t m_U8 = 200;
    int8_t m_S8 = -100;
    bool m_Bool = true;
    float m_F32 = 1.5f;
    double m_F64 = 0.25;
    vhGridWeather m_Weather = vhGridWeather_RAIN;
    qkString m_String{"abc"};
    qgColor m_Color{10, 20, 30, 255};
    qpP4f m_P4f{{1, 2, 3, 4}};
    qpP3f m_P3f{{1, 2, 3}};
    qpP2f m_P2f{{1, 2}};
    // The signs alternate, so a swapped or unsigned component is visible in the signed points.
    qpP4s32 m_P4s32{{-1, 2, -3, 4}};
    qpP3s32 m_P3s32{{-1, 2, -3}};
    qpP2s32 m_P2s32{{-1, 2}};
    qpP4u32 m_P4u32{{1, 2, 3, 4}};
    qpP3u32 m_P3u32{{1, 2, 3}};
    qpP2u32 m_P2u32{{1, 2}};
    qkUniString m_Wide{u"wide"};
    qkVector<float> m_Floats{1.0f, 2.0f, 3.0f};
    qkVector<int32_t> m_Ints{4, 5};
    // Restricted values.
    qkString m_Texture{"wall"};
    // Holds its ending, unlike the texture's "wall": this property is restricted to two patterns,
    // the texture to one.
    qkString m_Model{"house.tga"};
    qkString m_Style{"Low"};
    qkString m_Folder{"north"};
    // The three numbers start inside the limits set in vhGridSampleSet: 1 in 0.5 to 10, 5 in 0 to
    // 10 and 100 in 10 to 1000. Change a default and its limits together.
    float m_Near = 1.0f;
    int32_t m_Level = 5;
    uint32_t m_Budget = 100;
    vhGridLayers m_Layers = vhGridLayers_WATER;
    // Flagged values.
    int32_t m_Fixed = 9;
    int32_t m_Secret = 1;
    int32_t m_Scratch = 2;
    int32_t m_Default = 3;
};

// The sample's property set; the file and folder restrictions look below the given folder (as the program
// speaks it).
class vhGridSampleSet : public qpPropertySet<vhGridSample>
{
public:
    explicit vhGridSampleSet(const char* folder = "data")
    {
        EnsureRoot();
        // The 0 means no flags; it is written out only where a help text follows it.
        AddProperty("Numbers/S64", &vhGridSample::m_S64, 0, "A signed 64-bit number");
        AddProperty("Numbers/U64", &vhGridSample::m_U64);
        AddProperty("Numbers/U32", &vhGridSample::m_U32);
        AddProperty("Numbers/S32", &vhGridSample::m_S32);
        AddProperty("Numbers/U16", &vhGridSample::m_U16);
        AddProperty("Numbers/S16", &vhGridSample::m_S16);
        AddProperty("Numbers/U8", &vhGridSample::m_U8);
        AddProperty("Numbers/S8", &vhGridSample::m_S8);
        AddProperty("Numbers/Bool", &vhGridSample::m_Bool);
        AddProperty("Numbers/F32", &vhGridSample::m_F32);
        AddProperty("Numbers/F64", &vhGridSample::m_F64);
        AddProperty("Weather", &vhGridSample::m_Weather, 0, "Today's weather");
        AddProperty("Name", &vhGridSample::m_String);
        AddProperty("Tint", &vhGridSample::m_Color);
        AddProperty("Points/P4f", &vhGridSample::m_P4f);
        AddProperty("Points/P3f", &vhGridSample::m_P3f);
        AddProperty("Points/P2f", &vhGridSample::m_P2f);
        AddProperty("Points/P4s32", &vhGridSample::m_P4s32);
        AddProperty("Points/P3s32", &vhGridSample::m_P3s32);
        AddProperty("Points/P2s32", &vhGridSample::m_P2s32);
        AddProperty("Points/P4u32", &vhGridSample::m_P4u32);
        AddProperty("Points/P3u32", &vhGridSample::m_P3u32);
        AddProperty("Points/P2u32", &vhGridSample::m_P2u32);
        AddProperty("Wide", &vhGridSample::m_Wide);
        AddProperty("Floats", &vhGridSample::m_Floats);
        AddProperty("Ints", &vhGridSample::m_Ints);

        qkVString one;
        one.push_back(qkString("*.dds"));
        // Starts from the first list and adds a second pattern, giving *.dds, then *.tga, while
        // the first list keeps *.dds alone.
        qkVString two = one;
        two.push_back(qkString("*.tga"));
        // One file list for each restriction, since the three look for different things: one
        // pattern, two patterns, and folders.
        const boost::shared_ptr<qpFileList> oneList = qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpFileList);
        const boost::shared_ptr<qpFileList> twoList = qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpFileList);
        const boost::shared_ptr<qpFileList> folderList = qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpFileList);
        Restrict(AddProperty("Looks/Texture", &vhGridSample::m_Texture),
                 qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionFile, folder, one, oneList));
        Restrict(AddProperty("Looks/Model", &vhGridSample::m_Model),
                 qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionFile, folder, two, twoList));
        auto style = qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionEnum);
        // The order is neither alphabetical nor by rank, so a reader that sorts the values can be
        // told from one that keeps the order they were added in.
        style->AddValue("Low");
        style->AddValue("High");
        style->AddValue("Medium");
        Restrict(AddProperty("Looks/Style", &vhGridSample::m_Style), style);
        Restrict(AddProperty("Looks/Folder", &vhGridSample::m_Folder),
                 qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionDirectory, folder, folderList));
        // The limit's type follows the member's: F32 for the float, S32 and U32 for the two
        // integers below.
        Restrict(AddProperty("Camera/Params/Near", &vhGridSample::m_Near, 0, "The near plane"),
                 qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionLimitF32, 0.5f, 10.0f));
        Restrict(AddProperty("Camera/Params/Level", &vhGridSample::m_Level),
                 qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionLimitS32, 0, 10));
        Restrict(AddProperty("Camera/Budget", &vhGridSample::m_Budget),
                 qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionLimitU32, 10u, 1000u));
        Restrict(AddProperty("Layers", &vhGridSample::m_Layers),
                 qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionEnumBitField));

        // Each of these four carries a single flag, so the effect of one is seen without the
        // others.
        AddProperty("Flags/Fixed", &vhGridSample::m_Fixed, qpEFlag_READONLY, "Cannot change");
        AddProperty("Flags/Secret", &vhGridSample::m_Secret, qpEFlag_DEBUG);
        AddProperty("Flags/Scratch", &vhGridSample::m_Scratch, qpEFlag_NOSAVE);
        AddProperty("Flags/Default", &vhGridSample::m_Default, qpEFlag_INHERITED);
    }

private:
    // A template so that callers can hand over a pointer to any restriction kind; R has to derive
    // from qpRestriction, and the converted pointer shares ownership with the caller's.
    template <class R> static void Restrict(qpProperty* property, const boost::shared_ptr<R>& restriction)
    {
        // The restriction belongs to the property's unbound variable, not to the property itself.
        // With no property or no such variable nothing is set and nothing is reported.
        if (property != nullptr && property->GetUnboundVariable() != nullptr)
            property->GetUnboundVariable()->SetRestriction(boost::shared_ptr<qpRestriction>(restriction));
    }
};
