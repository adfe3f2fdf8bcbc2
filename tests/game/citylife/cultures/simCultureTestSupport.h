// simCultureTestSupport: a town for the culture tests: the citizen town, cultures.ini written to a folder, formula
// scripts compiled into the script runtime, and building prototypes the prototype hooks resolve by name.
#pragma once

#include "fwkTestSupport.h"
#include "qkINI.h"
#include "qscRuntime.h"
#include "simCitizenTestSupport.h"
#include "simCityHooks.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simCultureState.h"
#include "simMediaReportManager.h"
#include "simTownSettings.h"
#include "wdPrototypeHooks.h"

#include <cstring>
#include <string>

// Stands for the prototypes named "proto_a" to "proto_f": addresses the culture lists keep.
inline proPrototype* simTestPrototype(const char* name)
{
    static char s_Prototypes[6];
    if (name == nullptr || std::strncmp(name, "proto_", 6) != 0 || name[6] < 'a' || name[6] > 'f' || name[7] != '\0')
        return nullptr;
    return reinterpret_cast<proPrototype*>(&s_Prototypes[name[6] - 'a']);
}

// Six cultures with every key at hand; a test replaces what it examines.
inline std::string simSampleCultures(const std::string& suitsExtra = "", const std::string& rate = "1")
{
    std::string text = "[DEFAULT]\nInertiaRemoval=0.25\n";
    const char* const sections[6] = {"SUITS", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBOS"};
    for (int c = 0; c < 6; ++c)
    {
        text += std::string("[") + sections[c] + "]\n";
        if (c == 0)
            text += suitsExtra;
        text += "TimeToComing=" + std::to_string(c) + "\nImmigrationRate=" + rate + "\n";
    }
    return text;
}

class simCultureManagerTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("simCultureTest"));
        m_Saved[0] = wdGetPrototypeHooks().m_FindPrototype.GetErased();
        m_Saved[1] = simGetCityHooks().m_ShowScreenMessage.GetErased();
        wdGetPrototypeHooks().m_FindPrototype = simTestPrototype;
        simGetCityHooks().m_ShowScreenMessage = [](const char* text, int32_t ms) {
            s_Messages.push_back(std::string(text) + "|" + std::to_string(ms));
        };
        s_Messages.clear();
        SetMinimum(40.0f);
    }
    void TearDown() override
    {
        wdGetPrototypeHooks().m_FindPrototype.SetErased(m_Saved[0]);
        simGetCityHooks().m_ShowScreenMessage.SetErased(m_Saved[1]);
        qscShutdown();
        m_Temp.Remove();
        simCitizenTest::TearDown();
    }

    // Compiles the formulas; false with the compiler's verdict otherwise.
    bool Scripts(const std::string& text)
    {
        qscRuntime& runtime = qscInit();
        return runtime.m_Compiler.CompileText("c:\\scripts\\cultures.scp", text.c_str(), uint32_t(text.size()));
    }
    // Reads the cultures from that text and makes the states.
    bool Load(const std::string& text)
    {
        const std::string path = (m_Temp.Path() / "cultures.ini").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        qkINI ini;
        if (!ini.Load(qkString(path.c_str()), false, true))
            return false;
        const bool read = m_Cultures.LoadCultures(ini, "cultures.ini");
        m_Cultures.CreateStates();
        return read;
    }
    simFakeBuilding& House(int32_t culture, float attraction, bool room = true)
    {
        simFakeBuilding& house = m_Town.AddHouse(culture);
        for (float& a : house.m_Attraction)
            a = attraction;
        house.m_Room = room;
        return house;
    }

    // The town settings' minimum satisfaction of every culture.
    struct TownFile
    {
        float m_Minimum = 40.0f;
        void Write(const std::string& path) const
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << "[TOWN]\n";
            for (const char* key : {"Suits", "Preppy", "AllAm", "LowLife", "Fringe", "Bobos"})
                file << key << "=" << m_Minimum << "\n";
        }
    };
    void SetMinimum(float minimum)
    {
        TownFile town;
        town.m_Minimum = minimum;
        town.Write((m_Temp.Path() / "town.ini").string());
        m_Settings.Load((m_Temp.Path() / "town.ini").string().c_str(), 720.0f);
    }

    static inline std::vector<std::string> s_Messages;
    vhTempFolder m_Temp;
    fwkReportCatch m_Reports;
    simTownSettings m_Settings;
    simMediaReportManager m_MediaReports{nullptr};
    simCultureManager m_Cultures;
    qkHookEntry::Erased m_Saved[2] = {};
};
