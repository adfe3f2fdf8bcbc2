// DemoLevel: the campaign level of --level, laid from its description over the loaded map.
#include "DemoLevel.h"

#include "entWorldEdit.h"
#include "genModuleScript.h"
#include "qkINI.h"
#include "qkString.h"
#include "qkVString.h"
#include "simCity.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simTitleBriefModule.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// Each setting takes effect as soon as it is read, in the order money, keys, mission, borders,
// scripts. A false return from the mission onwards therefore leaves the earlier settings applied.
bool DemoLevel::Lay(const std::string& path)
{
    // The run tells the description by its file name.
    const std::string name = std::filesystem::path(path).filename().string();
    qkINI level;
    if (!level.Load(qkString(path.c_str()), true, false) || !level.HasSection("LEVEL"))
    {
        std::fprintf(stderr, "worlddemo: the level %s cannot be read\n", name.c_str());
        return false;
    }
    simPlayerManager* players = simPlayerManager::Get();
    simPlayer* first = players != nullptr ? players->GetPlayer(0) : nullptr;
    simTitleBriefModule* keys = simTitleBriefModule::Get();
    simCity* city = simCity::Get();
    if (first == nullptr || keys == nullptr || city == nullptr)
    {
        std::fprintf(stderr, "worlddemo: the level %s needs the city, its players and title-brief module\n",
                     path.c_str());
        return false;
    }
    // The player's present money is the default, so a level without the key leaves it unchanged.
    first->SetMoney(level.GetFloat("LEVEL", "Money", first->GetMoney()));
    qkString text;
    if (level.GetValueIn("LEVEL", "Title", text))
        keys->SetTitleKey(text);
    if (level.GetValueIn("LEVEL", "Brief", text))
        keys->SetBriefKey(text);
    // The campaign's mission of the level, "first second" as the scenario's SetMissionID gives them.
    if (level.GetValueIn("LEVEL", "Mission", text))
    {
        std::istringstream numbers(text.c_str());
        int32_t mission = -1;
        int32_t subMission = -1;
        std::string rest;
        // Exactly two integers pass: "3 2" gives mission 3 and submission 2, "3" fails at the
        // second read, and "3 2 x" fails because something is left for rest. The city is written
        // only after both numbers have been read.
        if (!(numbers >> mission >> subMission) || numbers >> rest)
        {
            std::fprintf(stderr, "worlddemo: the level's mission \"%s\" is not \"first second\"\n", text.c_str());
            return false;
        }
        city->MisionID = mission;
        city->SubMisionID = subMission;
    }
    // The borders: [BORDER], then [BORDER1], [BORDER2] ..., each a polyline of points "x y", closed unless
    // "Open = 1". A district's edge must meet the map's edge or another border: a loop laid alone inside a
    // district leaves the district around it whole.
    size_t points = 0;
    // The numbering must have no gaps, as the first missing section ends the loop: with BORDER and
    // BORDER2 but no BORDER1, only BORDER is laid.
    for (int32_t section = 0;; ++section)
    {
        char sectionName[24];
        std::snprintf(sectionName, sizeof sectionName, section == 0 ? "BORDER" : "BORDER%d", section);
        if (!level.HasSection(sectionName))
            break;
        std::vector<P3f> border;
        // Points count from Point0, and here too the first missing key ends the list.
        for (int32_t i = 0;; ++i)
        {
            char key[24];
            std::snprintf(key, sizeof key, "Point%d", i);
            if (!level.GetValueIn(sectionName, key, text))
                break;
            std::istringstream numbers(text.c_str());
            P3f point{0.0f, 0.0f, 0.0f};
            // Only x and y are read; z stays 0, and text after the second number is ignored.
            if (!(numbers >> point.x >> point.y))
            {
                std::fprintf(stderr, "worlddemo: the level's border point %s of %s is not \"x y\"\n", key, sectionName);
                return false;
            }
            border.push_back(point);
        }
        const bool open = level.GetInt(sectionName, "Open", 0) != 0;
        // Four points make four segments when closed, the last running from point 3 back to point
        // 0, and three when open. A closed border of fewer than three points, or an open one of
        // fewer than two, lays nothing.
        const size_t segments =
            open ? (border.size() >= 2 ? border.size() - 1 : 0) : (border.size() >= 3 ? border.size() : 0);
        // The modulo matters only for a closed border's last segment; an open one stops before its
        // index would wrap.
        for (size_t i = 0; i < segments; ++i)
            if (!entWorldEdit::LayBorder(0, border[i], border[(i + 1) % border.size()]))
            {
                std::fprintf(stderr, "worlddemo: the level's border segment %zu of %s was refused\n", i, sectionName);
                return false;
            }
        // This counts points read, not segments laid, so a border too short to lay still adds to
        // the printed total.
        points += border.size();
    }
    qkVString scripts;
    if (level.GetValueIn("LEVEL", "Scripts", text) && !text.IsEmpty())
        scripts.emplace_back(text.c_str());
    // The starting values are read only when there is a script module and a script to compile;
    // otherwise ScriptGlobals is passed over without a message.
    if (genModuleScript* module = genModuleScript::GetInstance(); module != nullptr && !scripts.empty())
    {
        module->SetCompileList(scripts);
        module->SetRunInitScripts(true);
        // The scenario's starting values: "name value" pairs of s32 globals, restored before InitGame runs.
        if (level.GetValueIn("LEVEL", "ScriptGlobals", text))
        {
            std::istringstream pairs(text.c_str());
            std::string global;
            int32_t value = 0;
            // The text splits at white space, so "A 1 B 2" gives A the value 1 and B the value 2.
            // An empty text adds nothing, while a name with no number after it fails the level.
            while (pairs >> global)
            {
                if (!(pairs >> value))
                {
                    std::fprintf(stderr, "worlddemo: the level's script global %s has no s32 value\n", global.c_str());
                    return false;
                }
                // Name and value are matched by their position in two lists, so both are appended
                // together, and only once the value has been read.
                module->GetSavedS32Names().emplace_back(global.c_str());
                module->GetSavedS32Values().push_back(value);
            }
        }
    }
    // The values are read back from the player, the module and the city, so a setting the level
    // leaves out shows what was there before.
    std::printf("worlddemo: laid the level %s: money %.0f, %zu border points, title %s, mission %d %d\n", name.c_str(),
                double(first->GetMoney()), points, keys->GetTitleKey().c_str(), city->MisionID, city->SubMisionID);
    return true;
}
