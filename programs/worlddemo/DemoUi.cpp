// DemoUi: worlddemo's --ui option, which plays interface commands by widget name at the frames they name.
#include "DemoUi.h"

#include "entManager.h"
#include "entPosing.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genFuncScriptBuildings.h"
#include "genFuncScriptObjectives.h"
#include "genModuleChrono.h"
#include "gmoGameState.h"
#include "pfHeadless.h"
#include "pfScanCode.h"
#include "qgEngineDx.h"
#include "qkStreamBin.h"
#include "qkStreamHelpers.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCitoyenSelection.h"
#include "simCity.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simScoringModule.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "srdRoadManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const char* const s_Verbs[] = {"state",         "hover",        "click",       "key",     "expect-visible",
                               "expect-hidden", "expect-text",  "type",        "char",    "move-at",
                               "click-at",      "expect-count", "right-click", "look-at", "key-down",
                               "key-up",        "city",         "screenshot",  "script",  "follow"};

bool IsVerb(const std::string& verb)
{
    for (const char* known : s_Verbs)
        if (verb == known)
            return true;
    return false;
}

// The pointer onto the middle of the widget, and the frame's hover chains made.
bool HoverOver(qoWidgetManager& widgets, const qoWidget& widget)
{
    widgets.OnMouseMove(int32_t(widget.GetX() + widget.GetWidth() / 2),
                        int32_t(widget.GetY() + widget.GetHeight() / 2));
    widgets.Process();
    return true;
}

} // namespace

bool DemoUi::Load(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
    {
        std::fprintf(stderr, "worlddemo: the interface commands %s cannot be read\n", path.c_str());
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        std::istringstream words(line);
        Command command{};
        if (!(words >> command.m_Frame >> command.m_Verb >> command.m_Name) || command.m_Frame < 0 ||
            !IsVerb(command.m_Verb))
        {
            std::fprintf(stderr, "worlddemo: line %d of %s is no interface command\n", number, path.c_str());
            return false;
        }
        std::getline(words >> std::ws, command.m_Text);
        m_Commands.push_back(command);
    }
    return true;
}

bool DemoUi::Play(int frame)
{
    bool ok = true;
    qoWidgetManager* widgets = qoWidgetManager::Get();
    for (const Command& command : m_Commands)
    {
        if (command.m_Frame != frame)
            continue;
        if (command.m_Verb == "state")
        {
            SetGameState(std::atoi(command.m_Name.c_str()));
            std::printf("worlddemo: ui frame %d: game state %d\n", frame, int(g_GameState));
            continue;
        }
        if (command.m_Verb == "key")
        {
            if (widgets != nullptr)
            {
                widgets->OnKeyDown(std::atoi(command.m_Name.c_str()));
                widgets->OnKeyUp(std::atoi(command.m_Name.c_str()));
            }
            continue;
        }
        if (command.m_Verb == "key-down" || command.m_Verb == "key-up")
        {
            // The keyboard itself, as a person's key would go: the key state the game reads and the window's
            // key message, held until its "key-up".
            const int32_t scancode = pfSdlFromVirtualKey(uint8_t(std::atoi(command.m_Name.c_str())));
            const bool passed = scancode >= 0 && pfHeadlessKey(scancode, command.m_Verb == "key-down");
            std::printf("worlddemo: ui frame %d: %s %s %s\n", frame, command.m_Verb.c_str(), command.m_Name.c_str(),
                        passed ? "ok" : "failed");
            ok = ok && passed;
            continue;
        }
        if (command.m_Verb == "type" || command.m_Verb == "char")
        {
            // The focused widget takes the characters: a word and the rest of the line, or one character's code.
            if (widgets != nullptr && command.m_Verb == "char")
                widgets->OnChar(uint16_t(std::atoi(command.m_Name.c_str())));
            else if (widgets != nullptr)
            {
                const std::string text =
                    command.m_Text.empty() ? command.m_Name : command.m_Name + " " + command.m_Text;
                for (unsigned char c : text)
                    widgets->OnChar(uint16_t(c));
            }
            std::printf("worlddemo: ui frame %d: %s %s\n", frame, command.m_Verb.c_str(), command.m_Name.c_str());
            continue;
        }
        if (command.m_Verb == "expect-count")
        {
            ok = ExpectCount(frame, command) && ok;
            continue;
        }
        if (command.m_Verb == "city")
        {
            // The city's block as a save writes it ("city block"): its size and checksum, its day and citizens,
            // so that a save and its load can be compared inside the play.
            simCity* city = simCity::Get();
            qkStreamBin block;
            block.SetMode(qkSTREAM_MODE_WRITE);
            const bool written = city != nullptr && city->Serialize(block);
            std::printf("worlddemo: ui frame %d: city block of %u bytes, checksum %08x, day %d, %d citizens\n", frame,
                        written ? unsigned(block.GetLength()) : 0u,
                        written ? unsigned(qkCrc32(block.GetBuffer(), block.GetLength())) : 0u,
                        city != nullptr ? int(city->GetDayCount()) : 0,
                        city != nullptr ? int(city->GetCitizenCount()) : 0);
            // "city block FILE" also writes the block there (a fuzz seed of the played town).
            bool stored = true;
            if (written && !command.m_Text.empty())
            {
                std::ofstream file(command.m_Text, std::ios::binary);
                file.write(reinterpret_cast<const char*>(block.GetBuffer()), std::streamsize(block.GetLength()));
                stored = bool(file);
            }
            ok = ok && written && stored;
            continue;
        }
        if (command.m_Verb == "screenshot")
        {
            // The picture of this frame, taken at the end of its scene, into the file named (a 24-bit BMP).
            qgEngineDx* engine = qgEngineDx::Get();
            if (engine != nullptr)
                engine->RequestScreenshot(command.m_Name.c_str(), nullptr, 1);
            std::printf("worlddemo: ui frame %d: screenshot %s %s\n", frame, command.m_Name.c_str(),
                        engine != nullptr ? "ok" : "failed");
            ok = ok && engine != nullptr;
            continue;
        }
        if (command.m_Verb == "script")
        {
            // A scenario's call, as its script would make it: "ForceCityHallConstruction" (the city hall becomes
            // the building to place first, handed to the construction panel at the script module's next step), or
            // "SetGameSpeed" with its speed mode (the game command 1, which sets the game clock's mode unforced).
            bool known = command.m_Name == "ForceCityHallConstruction";
            if (known)
                genForceCityHallConstructionNative(nullptr);
            char* end = nullptr;
            int32_t mode = int32_t(std::strtol(command.m_Text.c_str(), &end, 10));
            if (command.m_Name == "SetGameSpeed" && !command.m_Text.empty() && end != nullptr && *end == '\0')
            {
                int32_t result = 0;
                qscStackEntry stack[3] = {&mode, &result, nullptr};
                genSetGameSpeedNative(stack + 2);
                known = true;
            }
            std::printf("worlddemo: ui frame %d: script %s %s\n", frame, command.m_Name.c_str(),
                        known ? "ok" : "unknown");
            ok = ok && known;
            continue;
        }
        if (command.m_Verb == "follow")
        {
            // The citizen of that place in the city's list, followed without a figure: a run without a display
            // draws no pedestrians for the follow to bind, so its panel opens on the citizen alone.
            const simCitoyenManager* citizens = simCitoyenManager::Get();
            const long index = std::atol(command.m_Name.c_str());
            simCitoyen* citizen = citizens != nullptr && index >= 0 && size_t(index) < citizens->GetCitizenList().size()
                                      ? citizens->GetCitizenList()[size_t(index)]
                                      : nullptr;
            simCitoyenSelection* selection = simCitoyenSelection::GetInstance();
            if (citizen != nullptr && selection != nullptr)
                selection->FollowWithoutFigure(citizen);
            const bool followed = citizen != nullptr && selection != nullptr && selection->GetCurrent() != nullptr;
            const char* why = citizen == nullptr     ? " (no such citizen)"
                              : selection == nullptr ? " (no citizen selection)"
                              : followed             ? ""
                                                     : " (no identity)";
            std::printf("worlddemo: ui frame %d: follow %s %s%s\n", frame, command.m_Name.c_str(),
                        followed ? "ok" : "failed", why);
            ok = ok && followed;
            continue;
        }
        if (command.m_Verb == "look-at")
        {
            // The camera's target onto a point of the world ("x y"), as the player's scrolling would take it.
            genCameraModule* camera = genCameraModule::Get();
            const genCameraEx* controlled = camera != nullptr ? camera->GetControlledCamera() : nullptr;
            if (controlled != nullptr)
                camera->CenterOn(P3f(float(std::atof(command.m_Name.c_str())), float(std::atof(command.m_Text.c_str())),
                                     controlled->GetTarget().z));
            std::printf("worlddemo: ui frame %d: look-at %s %s %s\n", frame, command.m_Name.c_str(),
                        command.m_Text.c_str(), controlled != nullptr ? "ok" : "failed");
            ok = ok && controlled != nullptr;
            continue;
        }
        if (command.m_Verb == "move-at" || command.m_Verb == "click-at")
        {
            // A point of the screen ("x y"), over whatever lies there: the world in a game.
            const int32_t x = std::atoi(command.m_Name.c_str()), y = std::atoi(command.m_Text.c_str());
            if (widgets != nullptr)
            {
                widgets->OnMouseMove(x, y);
                widgets->Process();
                if (command.m_Verb == "click-at")
                {
                    widgets->OnButtonDown(0);
                    widgets->OnButtonUp(0);
                }
            }
            const entPosing* posing = entPosing::Get();
            const P3f point = posing != nullptr ? posing->GetPosition() : P3f();
            // The placement's answer there: valid, or its error's key.
            const char* answer = "not valid";
            if (posing != nullptr && posing->IsValid())
                answer = "valid";
            else if (const char* key = posing != nullptr ? entPosing::GetErrorKey(posing->GetError()) : nullptr)
                answer = key;
            std::printf("worlddemo: ui frame %d: %s %d %d: placement point %.0f %.0f, %s\n", frame,
                        command.m_Verb.c_str(), int(x), int(y), double(point.x), double(point.y), answer);
            continue;
        }
        qoWidget* widget = widgets != nullptr ? widgets->FindWidget(qkString(command.m_Name.c_str())) : nullptr;
        bool passed = widget != nullptr;
        // Whether the widget took presses, asked before the press: its handler may disable or hide it.
        const bool enabled = widget != nullptr && widget->IsEnabledInTree();
        if (passed && command.m_Verb == "hover")
            HoverOver(*widgets, *widget);
        else if (passed && (command.m_Verb == "click" || command.m_Verb == "right-click"))
        {
            HoverOver(*widgets, *widget);
            // The right button is the physical button 2 (the widget manager's default map).
            const int32_t button = command.m_Verb == "click" ? 0 : 2;
            widgets->OnButtonDown(button);
            widgets->OnButtonUp(button);
        }
        else if (passed && command.m_Verb == "expect-visible")
            passed = widget->IsVisibleInTree();
        else if (passed && command.m_Verb == "expect-hidden")
            passed = !widget->IsVisibleInTree();
        else if (passed && command.m_Verb == "expect-text")
            passed = std::string(qkToNarrow(widget->GetText()).c_str()) == command.m_Text;
        // A widget that should show and does not: the nearest hidden one of it and its parents.
        const qoWidget* hidden = widget;
        while (!passed && command.m_Verb == "expect-visible" && hidden != nullptr && hidden->IsVisible())
            hidden = hidden->GetParent();
        std::string under = !passed && hidden != nullptr && command.m_Verb == "expect-visible"
                                ? std::string(" (hidden: ") + hidden->GetName().c_str() + ")"
                                : std::string();
        // A click that another widget took (one over it, neither it nor a widget inside it).
        const qoWidget* pressed = passed && command.m_Verb == "click" ? widgets->GetHoveredWidget() : nullptr;
        const qoWidget* inside = pressed;
        while (inside != nullptr && inside != widget)
            inside = inside->GetParent();
        if (passed && command.m_Verb == "click" && !enabled)
            under = " (disabled)";
        else if (pressed != nullptr && inside == nullptr)
            under = std::string(" (pressed: ") + pressed->GetName().c_str() + ")";
        std::printf("worlddemo: ui frame %d: %s %s %s%s\n", frame, command.m_Verb.c_str(), command.m_Name.c_str(),
                    passed ? "ok" : "failed", under.c_str());
        ok = ok && passed;
    }
    // The city's state hash after a frame's checks, so that two runs can be compared at every expect line.
    bool expected = false;
    for (const Command& command : m_Commands)
        expected = expected || (command.m_Frame == frame && command.m_Verb.rfind("expect-", 0) == 0);
    if (expected)
    {
        const simCity* city = simCity::Get();
        std::printf("worlddemo: ui frame %d: state hash %08x\n", frame,
                    city != nullptr ? unsigned(city->ComputeStateHash()) : 0u);
    }
    return ok;
}

bool DemoUi::HoldsKeys() const
{
    for (const Command& command : m_Commands)
        if (command.m_Verb == "key-down" || command.m_Verb == "key-up")
            return true;
    return false;
}

bool DemoUi::ExpectCount(int frame, const Command& command) const
{
    // "roads N": the road segments; "entities N": the entities of the world; "placement N": the placement mode;
    // "medal N": the scoring's next medal; "state N": the game state;
    // "money N": the local player's money, rounded down; "districts N": the districts the local player owns;
    // "cells N": the districts of the map; "population N": the city's citizens; "speed N": the game clock's mode.
    const srdRoadManager* roads = srdRoadManager::Get();
    const entManager* entities = entManager::Get();
    const entPosing* posing = entPosing::Get();
    long count = -1;
    if (command.m_Name == "roads" && roads != nullptr)
        count = long(roads->GetSegments().size());
    else if (command.m_Name == "entities" && entities != nullptr)
        count = long(entities->GetCount());
    else if (command.m_Name == "placement" && posing != nullptr)
        count = posing->GetMode();
    else if (command.m_Name == "medal" && simScoringModule::Get() != nullptr)
        count = simScoringModule::Get()->GetNextMedal();
    else if (command.m_Name == "state")
        count = long(g_GameState);
    else if (command.m_Name == "money" && simPlayerManager::Get() != nullptr &&
             simPlayerManager::Get()->GetCurrentPlayerRecord() != nullptr)
        count = long(std::floor(simPlayerManager::Get()->GetCurrentPlayerRecord()->GetMoney()));
    else if (command.m_Name == "speed" && genModuleChrono::Get() != nullptr)
        count = genModuleChrono::Get()->GetSpeedMode();
    else if (command.m_Name == "population" && simCity::Get() != nullptr)
        count = long(simCity::Get()->GetCitizenCount());
    else if (command.m_Name == "cells" && simTerritoryModule::Get() != nullptr)
        count = long(simTerritoryModule::Get()->GetCells().size());
    else if (command.m_Name == "districts" && simTerritoryModule::Get() != nullptr)
    {
        const simTerritoryModule* territory = simTerritoryModule::Get();
        const simTerritory* player = territory->GetPlayerTerritory();
        count = 0;
        for (const simTerritoryCell* cell : territory->GetCells())
            count += cell != nullptr && player != nullptr && cell->m_Owner == player ? 1 : 0;
    }
    const bool passed = count == std::atol(command.m_Text.c_str());
    std::printf("worlddemo: ui frame %d: expect-count %s %s: %ld %s\n", frame, command.m_Name.c_str(),
                command.m_Text.c_str(), count, passed ? "ok" : "failed");
    return passed;
}
