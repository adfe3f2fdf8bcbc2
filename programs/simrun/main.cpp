// simrun: the headless simulation driver: a generated city run for a number of ticks on a virtual clock, with a
// command script, saves and loads, printing the state hash.
#include "appGameCommandsManager.h"
#include "entBase.h"
#include "entGameCommandPayloads.h"
#include "entManager.h"
#include "entPosingCommand.h"
#include "entPosingPieceList.h"
#include "entWorldEditCommand.h"
#include "genFuncScript.h"
#include "genModuleScript.h"
#include "netNetworkController.h"
#include "netNetworkModule.h"
#include "netSessionStarter.h"
#include "netaNetworkController.h"
#include "netbConnection.h"
#include "netbMessage.h"
#include "netbRpcRegistry.h"
#include "netgGame.h"
#include "netgGameType.h"
#include "netgSessionManager.h"
#include "netgSimManager.h"
#include "pfFile.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qkErrorManager.h"
#include "qkProgramUsage.h"
#include "qscRuntime.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "simCitizenArrival.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCityGenerator.h"
#include "simCityHooks.h"
#include "simCultureManager.h"
#include "simDemography.h"
#include "simEmprunt.h"
#include "simEmpruntManager.h"
#include "simEventScript.h"
#include "simFunction.h"
#include "simHousingMoves.h"
#include "simObjectifManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRunScript.h"
#include "simRunView.h"
#include "simRunWorld.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "wdControllerBase.h"
#include "wdMessageCodes.h"
#include "wdNetworkSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const qkProgramUsage s_Usage(
    "simrun",
    "usage: simrun [--city tiny|S|M|L|sample] [--ticks N] [--frame-ms MS | --frames MS,MS,...] [--speed X]\n"
    "              [--seed N] [--native | --script] [--commands FILE [--via-stream]] [--hash-every K]\n"
    "              [--parts] [--cultures] [--scan-fill] [--scan-moves] [--scan-reads]\n"
    "              [--save TICK FILE]... [--load FILE] [--first-ticks N] [--data FOLDER] [--work FOLDER]\n"
    "              [--view street|game] [--host PORT | --join ADDRESS:PORT] [--name NAME] [--players N]\n"
    "              [--dispatches FILE] [--change-citizen TICK] [--hostile TICK]\n"
    "Builds a city from the sample data and the city generator (or, with --city sample, loads the sample map\n"
    "with the sample data's own designs) and runs N ticks (a tick is one simulation\n"
    "step) on a virtual clock: each frame advances the play time by the frame time (or by the next of a ragged\n"
    "list of frame times), and the city steps every 200 ms of play time, by 200 ms times the speed. Every K\n"
    "ticks a line gives the tick, the date, the citizens and the state hash, then the arrivals, departures,\n"
    "births and death ticks since the last line, the housed and the employed citizens and the money of\n"
    "player 1, who owns the town (--parts adds each part's hash by its id; --cultures adds a line per\n"
    "culture: its citizens, those with a job, the mean satisfaction of both groups, the mean the city keeps and\n"
    "the population cap); on the sample map a line \"carpets tick T surface N seeds S digest D\" follows it:\n"
    "the surface carpets, the automatic carpets' seeds waiting and a digest of every surface carpet's number,\n"
    "type, height and outline. --commands replays a command\n"
    "script through the game commands; with --via-stream each command is recorded as a network game sends it,\n"
    "then decoded from its bytes and run, which must print the same hashes. --save writes a situation after that tick; "
    "--load reads one after the\n"
    "generated city has run --first-ticks ticks (0 by default) and goes on from the loaded tick. --native\n"
    "(the default) runs the formulas' native forms, --script their scripts. The data folder is ../DATA beside\n"
    "the program unless --data names one; the working copy goes in a temporary folder unless --work names\n"
    "one. --view runs every frame as the game draws it: a game clock gives each frame its time and a camera of\n"
    "the street (or game) kind moves along a fixed path over the town, so that the traffic and the street scenes\n"
    "run in what it sees; a last line counts what they did. --scan-fill fills the city with the plain\n"
    "best-house search, which tests every house on every arrival, instead of the indexed one that gives the\n"
    "same answers. --scan-moves runs the housing moves' plain walk, which tests every house it passes, and a\n"
    "last line counts the refusals the walk would have kept instead and how many of them the test answered\n"
    "otherwise. --scan-reads makes every work preview spread that the workers read at their doors on the road\n"
    "records too, as the plain spread does, and compares every point with the spread kept in the flood's copy;\n"
    "a last line counts the spreads, those taken again from another culture's equal spread, the points compared\n"
    "and those that differ. --host opens a network game on the port for --players players (2 by default, the host\n"
    "among them), --join joins the one at that address, as the player --name (Player by default): once the city\n"
    "is built the players wait in the lobby (for at most a minute) until the host starts the game, then run\n"
    "their ticks with the simulation running; the players' cities and seeds must be the same. In a network\n"
    "game --commands issues the script's commands as this machine's player, and every frame's dispatch that\n"
    "runs prints a line \"dispatch TICK HEX\": the commands that ran before the step of that tick, each after\n"
    "its player's byte. --dispatches replays such lines from a file (other lines are skipped) in a run of\n"
    "one process that plays as a machine of the network game that is not its host. --change-citizen changes the\n"
    "first citizen's time in its job right after the step of that tick, on this machine alone, as a machine\n"
    "whose city parts from the others' would (a test of the network game's check). --hostile makes a joining\n"
    "machine send, right after the step of that tick, what a hostile client might: commands for another player,\n"
    "at frames -5, 1000000 and 2147483647, 17 commands in a frame, commands 9 and 11, cut commands, two check\n"
    "blocks for a frame, a block 100000 frames ahead, a block of 1,501 bytes and a dispatch to the server.\n");

// The city that is the sample map itself rather than a generated one.
const char* const s_SampleCity = "sample";

struct Options
{
    std::string m_City = "tiny";
    uint32_t m_Ticks = 100;
    std::vector<int64_t> m_Frames{16};
    float m_Speed = 1.0f;
    uint32_t m_Seed = 1;
    bool m_Native = true;
    std::string m_Commands;
    uint32_t m_HashEvery = 1;
    bool m_Parts = false;
    bool m_Cultures = false;
    bool m_ScanFill = false;
    bool m_ScanMoves = false;
    bool m_ScanReads = false;
    std::map<uint32_t, std::string> m_Saves;
    std::string m_Load;
    uint32_t m_FirstTicks = 0;
    std::string m_Data;
    std::string m_Work;
    bool m_View = false;
    simRunView::Kind m_ViewKind = simRunView::Kind::Street;
    bool m_ViaStream = false;
    // The network game: the mode, the port to open or the server to join, the player and the players awaited.
    netSessionRequest::Mode m_Network = netSessionRequest::Mode::None;
    uint32_t m_HostPort = 0;
    std::string m_Join;
    std::string m_Name = "Player";
    uint32_t m_Players = 2;
    // The dispatches of a network game replayed by one process.
    std::string m_Dispatches;
    // The tick after whose step this machine alone changes a citizen; 0: none.
    uint32_t m_ChangeCitizenTick = 0;
    // The tick after whose step a joining machine sends the hostile client's messages; 0: none.
    uint32_t m_HostileTick = 0;
};

// With --via-stream, what the game commands sent: one record a command.
std::vector<std::vector<uint8_t>> s_Recorded;

void RecordCommand(qkStreamBin& stream)
{
    s_Recorded.emplace_back(stream.GetBuffer(), stream.GetBuffer() + stream.Tell());
}

// A network game's dispatches as they run here, each printed with the tick of the step it runs before; then the
// network module's own executor runs it.
void (*s_ExecDispatch)(const void* bytes, uint32_t size) = nullptr;

// The hexadecimal form of the bytes, two digits a byte.
std::string Hex(const uint8_t* bytes, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i)
    {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

void PrintAndExecDispatch(const void* bytes, uint32_t size)
{
    static const uint8_t empty[4] = {0, 0, 0, 0};
    const simCity* city = simRunWorld::GetCity();
    if (bytes != nullptr && city != nullptr && !(size == 4 && std::memcmp(bytes, empty, 4) == 0))
        std::printf("dispatch %u %s\n", city->m_FrameCounter + 1,
                    Hex(static_cast<const uint8_t*>(bytes), size).c_str());
    if (s_ExecDispatch != nullptr)
        s_ExecDispatch(bytes, size);
}

// The replayed dispatches by the tick of the step they run before, and the manager that runs them: they run from
// the simulation's question before that step, as a network game runs them.
std::multimap<uint32_t, std::vector<uint8_t>> s_Replay;
appGameCommandsManager* s_ReplayCommands = nullptr;

bool RunReplayedDispatches(uint32_t tick)
{
    const auto [first, last] = s_Replay.equal_range(tick);
    for (auto it = first; it != last && s_ReplayCommands != nullptr; ++it)
    {
        qkStreamBin stream;
        stream.CreateCopy(it->second.data(), uint32_t(it->second.size()));
        s_ReplayCommands->ExecDispatch(stream, netNetworkModule::HOST_COMMAND_PLAYER);
    }
    s_Replay.erase(first, last);
    return true;
}

// The "dispatch TICK HEX" lines of a file (other lines are skipped); false with a message for a line of that kind
// that does not read whole.
bool LoadDispatches(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in.good())
    {
        error = "the file cannot be read";
        return false;
    }
    uint32_t number = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        if (line.rfind("dispatch ", 0) != 0)
            continue;
        char* end = nullptr;
        const unsigned long tick = std::strtoul(line.c_str() + 9, &end, 10);
        std::vector<uint8_t> bytes;
        bool ok = end != line.c_str() + 9 && *end == ' ' && tick > 0 && tick < 100000000ul;
        const char* at = ok ? end + 1 : end;
        auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1); };
        while (ok && *at != 0 && *at != '\r')
        {
            const int high = digit(at[0]);
            const int low = high >= 0 ? digit(at[1]) : -1;
            ok = low >= 0 && bytes.size() < netgSimManager::MAX_BUFFER;
            if (ok)
                bytes.push_back(uint8_t(high * 16 + low));
            at += ok ? 2 : 0;
        }
        if (!ok || bytes.empty())
        {
            error = "line " + std::to_string(number) + " is not a dispatch of a tick and its bytes";
            s_Replay.clear();
            return false;
        }
        s_Replay.emplace(uint32_t(tick), std::move(bytes));
    }
    return true;
}

// The serial identifier of the road segment whose middle lies nearest the point (0: no road).
uint32_t SegmentNear(float x, float y)
{
    const srdRoadManager* roads = srdRoadManager::Get();
    uint32_t best = 0;
    float bestDistance = 0.0f;
    for (const srdMeshSegment* segment : roads != nullptr ? roads->GetSegments() : qkVector<srdMeshSegment*>())
    {
        const P3f a = segment->GetStart()->GetPosition();
        const P3f b = segment->GetEnd()->GetPosition();
        const float dx = 0.5f * (a.x + b.x) - x;
        const float dy = 0.5f * (a.y + b.y) - y;
        const float distance = dx * dx + dy * dy;
        if (best == 0 || distance < bestDistance)
        {
            best = segment->m_nSerial;
            bestDistance = distance;
        }
    }
    return best;
}

// A prototype's index in the prototype table, -1 for none of that name.
int32_t PrototypeIndex(const char* name)
{
    const proPrototype* prototype = proFindPrototype(name);
    const proPrototypeController* prototypes = proPrototypeController::Get();
    for (uint32_t i = 0; prototype != nullptr && prototypes != nullptr && i < prototypes->GetPrototypeCount(); ++i)
        if (prototypes->GetPrototype(i) == prototype)
            return int32_t(i);
    return -1;
}

bool ParseFrames(const char* text, std::vector<int64_t>& frames)
{
    frames.clear();
    const char* at = text;
    while (*at != 0)
    {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 10);
        if (end == at || value <= 0 || value > 10000)
            return false;
        frames.push_back(value);
        at = *end == ',' ? end + 1 : end;
        if (*end != ',' && *end != 0)
            return false;
    }
    return !frames.empty();
}

bool ParseCount(const char* text, uint32_t& value, uint32_t low)
{
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (end == text || *end != 0 || text[0] == '-' || parsed < low || parsed > 100000000ul)
        return false;
    value = uint32_t(parsed);
    return true;
}

// With --cultures, the citizens' moves shown at buildings ("-1 culture (leave unhappy) guid", "Job +1 ..."),
// counted by their kind between two reports; the display they were shown on still shows them.
std::map<std::string, uint32_t> s_Moves;
void (*s_ShownTrace)(entBase*, const char*) = nullptr;

void CountMove(entBase* building, const char* text)
{
    // The kind: the words before the culture's name and the reason in brackets.
    const std::string line(text != nullptr ? text : "");
    const size_t open = line.find('(');
    const size_t close = line.find(')', open);
    const size_t culture = line.rfind(' ', open == std::string::npos || open == 0 ? 0 : open - 2);
    if (open != std::string::npos && close != std::string::npos && culture != std::string::npos)
        ++s_Moves[line.substr(0, culture) + " " + line.substr(open, close - open + 1)];
    if (s_ShownTrace != nullptr)
        s_ShownTrace(building, text);
}

std::string Absolute(const std::string& path)
{
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

// The run: the world, the plan's buildings in placement order, the command script and where it is.
class Run
{
public:
    explicit Run(const Options& options) : m_Options(options) {}

    int Main();

private:
    bool CompileScripts(qscRuntime& runtime) const;
    bool BuildCity();
    bool LoadSampleMap();
    bool RunCommand(const simRunScript::Command& command);
    // Issues through the game commands: at once, or with --via-stream recorded, then decoded from the recorded
    // bytes and run, as a network game runs it. False when a recorded command could not be read back.
    bool Issue(const std::function<void()>& issue);
    // A world edit of the town's owner issued so; whether it was made.
    bool Edit(const entWorldEditCommand& edit);
    // Frames until the tick count reaches that tick; every finished tick reported and saved as asked.
    bool RunTo(uint32_t tick, bool report);
    // The network game asked: the module started with its request, then the lobby until the simulation runs;
    // false, with a line on stderr, when it did not within the bound.
    bool StartNetworkGame();
    // This machine alone changes its first citizen's time in its job.
    void ChangeCitizen(uint32_t tick);
    // A joining machine sends the server what a hostile client might, through its own connection.
    void SendHostileMessages(uint32_t tick);
    // The end of a network game once this machine ran its ticks: a client leaves once the server has all it
    // sent; the host waits until every other player has left, so that none loses a dispatch it still needs.
    void EndNetworkGame(bool ranAll);
    // The replay of a network game's dispatches: from the built city on, this process plays as a machine of the
    // game that is not its host (its arrivals come with the dispatches) and runs them before their steps.
    void StartReplay();
    // The manager the script's commands go through: the network module's in a network game, where they are sent
    // as this machine's player and run once dispatched.
    appGameCommandsManager& Commands() const
    {
        return m_Network != nullptr ? *m_Network->GetCommandManager() : *m_Commands;
    }
    uint32_t CurrentTick() const;
    static entBase* FindAt(float x, float y);
    void Report(uint32_t tick) const;
    void ReportPopulation() const;
    static void ReportCarpets(uint32_t tick);
    // The population seen by the last line starts again from the city as it stands (after the fill, after a load).
    void ResetPopulation() const;
    void ReportCultures() const;

    struct Population
    {
        std::set<uint32_t> m_Present;
        uint32_t m_Births = 0;
        uint32_t m_Deaths = 0;
    };

    const Options& m_Options;
    simRunWorld m_World;
    simRunView m_View;
    std::unique_ptr<appGameCommandsManager> m_Commands;
    wdControllerBase m_NetworkOwner;
    std::unique_ptr<netNetworkModule> m_Network;
    // The player whose commands the script issues: the town's owner, or this machine's in a network game.
    int32_t m_Owner = simCityGenerator::OWNER;
    std::vector<simCityGenerator::Lot> m_Lots;
    simRunScript m_Script;
    size_t m_NextCommand = 0;
    std::set<uint32_t> m_Saved; // the ticks whose saves were written
    int64_t m_GameModeTime = 0;
    size_t m_Frame = 0;
    int64_t m_StepLength = simCity::STEP_PERIOD;
    mutable Population m_Population;
};

uint32_t Run::CurrentTick() const
{
    const simCity* city = simRunWorld::GetCity();
    return city != nullptr && m_StepLength > 0 ? uint32_t(city->GetStepClock() / m_StepLength) : 0u;
}

entBase* Run::FindAt(float x, float y)
{
    const entManager* manager = entManager::Get();
    for (uint32_t i = 0; manager != nullptr && i < manager->GetCount(); ++i)
    {
        entBase* entity = manager->GetEntity(i);
        const P3f at = entity != nullptr ? entity->GetPosition() : P3f(0.0f, 0.0f, 0.0f);
        if (entity != nullptr && !entity->IsRemoving() && at.x == x && at.y == y)
            return entity;
    }
    return nullptr;
}

void Run::Report(uint32_t tick) const
{
    const simCity* city = simRunWorld::GetCity();
    int32_t day = 1;
    int32_t month = 1;
    int32_t year = 0;
    city->GetDate(day, month, year);
    std::printf("tick %u date %d-%02d-%02d citizens %d hash %08x", tick, year, month, day, city->GetCitizenCount(),
                city->ComputeStateHash());
    ReportPopulation();
    // With --parts, the hash of each part by its id, to show which part two runs differ in.
    const simStateHashParts& parts = city->GetStateHashParts();
    for (uint32_t i = 0; m_Options.m_Parts && i < parts.GetCount(); ++i)
        std::printf(" %u:%08x", parts.GetId(i), parts.HashPart(*city, i));
    std::printf("\n");
    ReportCarpets(tick);
    if (m_Options.m_Cultures)
        ReportCultures();
}

// "carpets tick T surface N seeds S digest D": the surface carpets the automatic seeds grow (and those laid by
// a command), each by its serial, type, height and outline, so that two machines can be compared carpet by carpet.
void Run::ReportCarpets(uint32_t tick)
{
    const scaCarpetManager* carpets = scaCarpetManager::Get();
    if (carpets == nullptr)
        return;
    uint32_t digest = 2166136261u;
    const auto mix = [&digest](const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
        {
            digest ^= static_cast<const uint8_t*>(data)[i];
            digest *= 16777619u;
        }
    };
    for (const scaCarpet* carpet : carpets->GetSurfaceCarpets())
    {
        const auto* surface = static_cast<const scaCarpetSurface*>(carpet);
        const uint32_t serial = surface->GetSerial();
        const int32_t type = surface->GetType();
        const float height = surface->GetHeight();
        mix(&serial, sizeof(serial));
        mix(&type, sizeof(type));
        mix(&height, sizeof(height));
        for (uint32_t i = 0; i < surface->GetPointCount(); ++i)
        {
            const P2f point = surface->GetPoint(i);
            mix(&point.x, sizeof(point.x));
            mix(&point.y, sizeof(point.y));
        }
    }
    std::printf("carpets tick %u surface %zu seeds %zu digest %08x\n", tick, carpets->GetSurfaceCarpets().size(),
                const_cast<scaCarpetManager*>(carpets)->GetSeeds().size(), digest);
}

void Run::ReportPopulation() const
{
    // Arrivals and departures: the citizens that came and went since the last line; births and death ticks of the
    // demography likewise; the employed citizens; the money of the town's owner.
    std::set<uint32_t> present;
    uint32_t employed = 0;
    uint32_t housed = 0;
    if (const simCitoyenManager* manager = simCitoyenManager::Get())
        for (const simCitoyen* citizen : manager->GetCitizenList())
        {
            present.insert(citizen->GetGuid());
            employed += citizen->HasJob() ? 1u : 0u;
            housed += citizen->GetHome() != nullptr ? 1u : 0u;
        }
    uint32_t arrivals = 0;
    for (uint32_t guid : present)
        arrivals += m_Population.m_Present.count(guid) == 0 ? 1u : 0u;
    const uint32_t departures = uint32_t(m_Population.m_Present.size()) - (uint32_t(present.size()) - arrivals);
    const simDemography* demography = simDemography::Get();
    const uint32_t births = demography != nullptr ? demography->m_Births : 0u;
    const uint32_t deaths = demography != nullptr ? demography->m_DeathTicks : 0u;
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* owner = players != nullptr ? players->GetPlayer(uint32_t(simCityGenerator::OWNER)) : nullptr;
    std::printf(" arrivals %u departures %u births %u deaths %u housed %u employed %u money %.0f", arrivals, departures,
                births - m_Population.m_Births, deaths - m_Population.m_Deaths, housed, employed,
                owner != nullptr ? double(owner->GetMoney()) : 0.0);
    m_Population.m_Present = std::move(present);
    m_Population.m_Births = births;
    m_Population.m_Deaths = deaths;
}

void Run::ResetPopulation() const
{
    m_Population = Population();
    if (const simCitoyenManager* manager = simCitoyenManager::Get())
        for (const simCitoyen* citizen : manager->GetCitizenList())
            m_Population.m_Present.insert(citizen->GetGuid());
    if (const simDemography* demography = simDemography::Get())
    {
        m_Population.m_Births = demography->m_Births;
        m_Population.m_Deaths = demography->m_DeathTicks;
    }
}

void Run::ReportCultures() const
{
    const simCity* city = simRunWorld::GetCity();
    const simCitoyenManager* manager = simCitoyenManager::Get();
    for (int32_t c = 0; c < simCULTURE_COUNT && manager != nullptr; ++c)
    {
        uint32_t count = 0;
        uint32_t employed = 0;
        double employedSum = 0.0;
        double joblessSum = 0.0;
        for (const simCitoyen* citizen : manager->GetCitizenList())
        {
            if (citizen->GetCulture() != c)
                continue;
            ++count;
            if (citizen->HasJob())
            {
                ++employed;
                employedSum += citizen->GetSatisfaction();
            }
            else
                joblessSum += citizen->GetSatisfaction();
        }
        const uint32_t jobless = count - employed;
        std::printf("  culture %s citizens %u employed %u satisfaction employed %.1f jobless %.1f mean %.1f cap %u\n",
                    simCultureManager::GetCultureName(c), count, employed, employed > 0 ? employedSum / employed : 0.0,
                    jobless > 0 ? joblessSum / jobless : 0.0, double(city->m_CultureSatisfaction[c]),
                    city->m_CultureCap[c]);
    }
    if (s_Moves.empty())
        return;
    std::printf("  moves");
    for (const auto& [kind, count] : s_Moves)
        std::printf(" %s %u;", kind.c_str(), count);
    std::printf("\n");
    s_Moves.clear();
}

bool Run::CompileScripts(qscRuntime& runtime) const
{
    // The standard and formula scripts, as the game's script module compiles them.
    qkVString failed;
    genModuleScript::CompileBaseScriptFiles(runtime, m_Options.m_Data.c_str(), failed);
    for (const qkString& file : failed)
    {
        pfFileInfo info;
        if (!pfGetFileInfo(file.c_str(), &info))
            std::fprintf(stderr, "simrun: cannot read %s\n", file.c_str());
        else
            std::fprintf(stderr, "simrun: the script %s did not compile\n", file.c_str());
    }
    return failed.empty();
}

bool Run::BuildCity()
{
    if (m_Options.m_City == s_SampleCity)
        return LoadSampleMap();
    uint32_t houses = 0;
    simCityGenerator::HousesForSize(m_Options.m_City, houses);
    std::vector<simCityGenerator::Road> roads;
    simCityGenerator::Plan(houses, m_Lots, roads);
    float width = 0.0f;
    float height = 0.0f;
    simCityGenerator::Extent(roads, width, height);
    m_World.SetGroundExtent(width, height);
    std::vector<entBase*> placed;
    if (!simCityGenerator::PlaceRoads(roads) || !simCityGenerator::Place(m_Lots, &placed))
    {
        std::fprintf(stderr, "simrun: a road or a building of the plan could not be placed\n");
        return false;
    }
    simCityGenerator::LinkToRoads(placed);
    const simCityGenerator::Counts counts = simCityGenerator::CountsFor(houses);
    const int32_t citizens = simCityGenerator::FillByImmigration(
        int32_t(houses * simCityGenerator::HOUSE_PLACES), [this] { return RunTo(CurrentTick() + 1, false); },
        !m_Options.m_ScanFill);
    std::printf("simrun: city %s: %u houses of %u places, %u workplaces, %u activity buildings, %u services, %u "
                "training buildings, %zu road segments; %d citizens arrived by tick %u\n",
                m_Options.m_City.c_str(), counts.m_Houses, simCityGenerator::HOUSE_PLACES, counts.m_Workplaces,
                3 * counts.m_ActivitiesPerKind, simCityGenerator::LAYERS * counts.m_ServicesPerLayer, counts.m_Training,
                roads.size(), citizens, CurrentTick());
    ResetPopulation();
    return true;
}

bool Run::LoadSampleMap()
{
    // The sample map's terrain: 192 cells of 8 m a side, which the layers and the territory cover as the game's
    // terrain makes them.
    constexpr float side = 192.0f * 800.0f;
    m_World.SetGroundExtent(side, side);
    const std::string map = m_Options.m_Data + "/maps/sample.vhs";
    if (!m_World.Load(map))
    {
        std::fprintf(stderr, "simrun: the sample map %s could not be loaded\n", map.c_str());
        return false;
    }
    // The map's buildings are the script's lots in the order the map holds them, so that "demolish N" names the
    // map's N-th building.
    const entManager* manager = entManager::Get();
    for (uint32_t i = 0; manager != nullptr && i < manager->GetCount(); ++i)
    {
        const entBase* entity = manager->GetEntity(i);
        if (entity == nullptr || !entity->IsKindOf(entCLASS_BUILDING) || entity->GetPrototype() == nullptr)
            continue;
        const P3f at = entity->GetPosition();
        m_Lots.push_back({simCityGenerator::Kind::House, entity->GetPrototype()->GetName().c_str(), at.x, at.y});
    }
    const uint32_t buildings = uint32_t(m_Lots.size());
    const srdRoadManager* roads = srdRoadManager::Get();
    std::printf("simrun: city sample: %u buildings, %zu road segments, loaded at tick %u\n", buildings,
                roads != nullptr ? roads->GetSegments().size() : size_t(0), CurrentTick());
    ResetPopulation();
    return true;
}

bool Run::Issue(const std::function<void()>& issue)
{
    if (!m_Options.m_ViaStream || m_Network != nullptr)
    {
        issue();
        return true;
    }
    s_Recorded.clear();
    m_Commands->SetSendCallback(RecordCommand);
    m_Commands->SetRecording(true);
    issue();
    m_Commands->SetRecording(false);
    m_Commands->SetSendCallback(nullptr);
    bool read = !s_Recorded.empty();
    for (const std::vector<uint8_t>& bytes : s_Recorded)
    {
        qkStreamBin stream;
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        read = m_Commands->ExecCommands(stream) == 1 && read;
    }
    return read;
}

bool Run::Edit(const entWorldEditCommand& edit)
{
    bool made = false;
    const bool read = Issue([&] { made = Commands().WorldEdit(edit); });
    return read && (m_Options.m_ViaStream && m_Network == nullptr ? m_Commands->WasLastEditMade() : made);
}

bool Run::RunCommand(const simRunScript::Command& command)
{
    const std::vector<std::string>& a = command.m_Arguments;
    auto number = [&](size_t i) { return std::strtof(a[i].c_str(), nullptr); };
    auto whole = [&](size_t i) { return int32_t(std::strtol(a[i].c_str(), nullptr, 10)); };
    // The building standing on that lot of the plan (or of a placement), found by its place, so that the lot
    // means the same building after a load.
    auto atLot = [&](size_t i) {
        const size_t lot = std::strtoul(a[i].c_str(), nullptr, 10);
        return lot < m_Lots.size() ? FindAt(m_Lots[lot].m_X, m_Lots[lot].m_Y) : nullptr;
    };
    const int32_t owner = m_Owner;
    // A network game's commands name the sender's player; outside one the book's and the districts' player is 0.
    const int32_t buyer = m_Network != nullptr ? owner : 0;
    const bool network = m_Network != nullptr;
    simCity* city = simRunWorld::GetCity();
    if (command.m_Name == "place")
    {
        entPosingCommand placement;
        placement.m_PrototypeIndex = PrototypeIndex(a[0].c_str());
        placement.m_Owner = owner;
        placement.m_Transform.SetTranslationMatrix(P3f(number(1), number(2), 0.0f));
        entBase* placed = nullptr;
        Issue([&] { placed = Commands().Place(placement); });
        m_Lots.push_back({simCityGenerator::Kind::House, a[0], number(1), number(2)});
        // In a network game the building is made once the placement is dispatched, on every machine alike.
        if (network)
            return true;
        if (m_Options.m_ViaStream)
            placed = FindAt(number(1), number(2));
        simCityGenerator::LinkToRoads({placed});
        return placed != nullptr;
    }
    if (command.m_Name == "demolish")
    {
        entBase* entity = atLot(0);
        if (entity == nullptr)
            return false;
        const entCommandWords words =
            entCommandWords::MakeDestroy(owner, entity->GetGuid(), entity->GetDestructionCost());
        return Issue([&] { Commands().DestroyEntity(words); });
    }
    if (command.m_Name == "loan")
        return Edit(entWorldEditCommand::TakeLoan(buyer, number(0)));
    if (command.m_Name == "district")
    {
        const simTerritoryModule* territory = simTerritoryModule::Get();
        for (const simTerritoryCell* cell :
             territory != nullptr ? territory->GetCells() : qkVector<simTerritoryCell*>())
            if (cell != nullptr && cell->ContainsPoint(number(0), number(1)))
                return Edit(entWorldEditCommand::TradeDistrict(buyer, cell->m_Identifier.c_str(), true,
                                                               territory->GetTradePrice(cell)));
        return false;
    }
    if (command.m_Name == "event")
    {
        simEventScript* events = city->GetEventScript();
        return events != nullptr &&
               events->AddDayEvent(qkString(a[0].c_str()), int32_t(std::strtol(a[1].c_str(), nullptr, 10)),
                                   qkVector<float>());
    }
    if (command.m_Name == "speed")
        return Issue([&] { Commands().SetSpeed(whole(0)); });
    if (command.m_Name == "noop")
    {
        // Commands no operation issues in a game: they travel and change nothing.
        const int32_t id = whole(0);
        entPosingPieceList pieces;
        return Issue([&] {
            if (id == appGameCommandsManager::CMD_PAIR)
                Commands().SendPair(1, 2);
            else if (id == appGameCommandsManager::CMD_PLACEMENT_RECORD)
                Commands().SendPlacementRecord(pieces);
            else if (id == appGameCommandsManager::CMD_WORDS)
                Commands().SendWords(entCommandWords());
            else if (id == appGameCommandsManager::CMD_WORDS_AND_POINTS)
                Commands().SendWordsAndPoints(entCommandWordsAndPoints());
            else
                Commands().SendReversedPair(1, 2);
        });
    }
    if (command.m_Name == "action")
    {
        const entBase* entity = atLot(0);
        return entity != nullptr && Issue([&] { Commands().EntityAction(owner, entity->GetGuid(), whole(1)); });
    }
    if (command.m_Name == "citizen")
    {
        const entBase* home = atLot(1);
        if (home == nullptr)
            return false;
        simCitizenArrival arrival;
        arrival.m_Culture = whole(0);
        arrival.m_Home = home->GetGuid();
        bool moved = false;
        Issue([&] { moved = Commands().MoveCitizen(arrival); });
        return m_Options.m_ViaStream || network || moved;
    }
    if (command.m_Name == "road")
        return Edit(entWorldEditCommand::LayRoadChain(
            owner, {{P3f(number(0), number(1), 0.0f), P3f(number(2), number(3), 0.0f)}}, 0, false, false, false, 0.0f));
    if (command.m_Name == "retype")
    {
        // The conversion at the price where it runs.
        const uint32_t serial = SegmentNear(number(0), number(1));
        const srdRoadManager* roads = srdRoadManager::Get();
        const srdMeshSegment* segment = roads != nullptr ? roads->FindSegmentBySerial(serial) : nullptr;
        const float price = segment != nullptr ? segment->GetConversionPrice(whole(2)) : 0.0f;
        return Edit(entWorldEditCommand::RetypeRoadSegment(owner, serial, whole(2), price));
    }
    if (command.m_Name == "removeroad")
        return Edit(entWorldEditCommand::RemoveRoadSegment(owner, SegmentNear(number(0), number(1)), 0.0f));
    if (command.m_Name == "demolishroad")
        return Edit(entWorldEditCommand::DemolishRoadSegment(owner, SegmentNear(number(0), number(1))));
    if (command.m_Name == "border")
        return Edit(
            entWorldEditCommand::LayBorder(owner, P3f(number(0), number(1), 0.0f), P3f(number(2), number(3), 0.0f)));
    if (command.m_Name == "tree")
        return Edit(
            entWorldEditCommand::PlantTree(owner, PrototypeIndex(a[0].c_str()), P3f(number(1), number(2), 0.0f), 0.0f));
    if (command.m_Name == "flatten")
    {
        entFootprintRect square;
        square.InitAxisAligned(P2f(number(0), number(1)), number(2), number(2));
        return Edit(entWorldEditCommand::FlattenTerrain(owner, square, 0.0f, 0.0f, -1.0f, 0.0f));
    }
    if (command.m_Name == "housing")
    {
        qkVector<qmMatrix> houses(1, qmMatrix(true));
        houses[0].SetTranslation(P3f(number(1), number(2), 0.0f));
        entFootprintRect block;
        block.InitAxisAligned(P2f(number(1), number(2)), 2000.0f, 2000.0f);
        const bool made = Edit(
            entWorldEditCommand::BuildHousingBlock(owner, PrototypeIndex(a[0].c_str()), {}, 0, houses, block, 0.0f));
        m_Lots.push_back({simCityGenerator::Kind::House, a[0], number(1), number(2)});
        return made;
    }
    if (command.m_Name == "clear")
        return Edit(entWorldEditCommand::RemoveCoveredEntities(
            owner, PosingRoadPiece{P3f(number(0), number(1), 0.0f), P3f(number(2), number(3), 0.0f)}, number(4)));
    if (command.m_Name == "remove")
    {
        const entBase* entity = atLot(0);
        return entity != nullptr && Edit(entWorldEditCommand::RemoveEntity(owner, entity->GetGuid()));
    }
    if (command.m_Name == "carpet")
    {
        const float x = number(0), y = number(1), half = 0.5f * number(2);
        return Edit(entWorldEditCommand::LayCarpet(
            owner, {P2f(x - half, y - half), P2f(x + half, y - half), P2f(x + half, y + half), P2f(x - half, y + half)},
            0.0f, qkString(), -1, 0.0f, false, 0.0f, 0));
    }
    return false;
}

bool Run::RunTo(uint32_t tick, bool report)
{
    simCity* city = simRunWorld::GetCity();
    const std::vector<simRunScript::Command>& commands = m_Script.GetCommands();
    uint32_t done = CurrentTick();
    // A clock stuck (a city that cannot step) ends the run after a generous number of idle frames.
    uint32_t idle = 0;
    while (done < tick)
    {
        const int64_t frame = m_Options.m_Frames[m_Frame % m_Options.m_Frames.size()];
        ++m_Frame;
        m_GameModeTime += frame;
        // The commands of the next tick run just before the frame whose update steps.
        if (m_GameModeTime - int64_t(city->m_LastStepTime) >= simCity::STEP_PERIOD)
            while (m_NextCommand < commands.size() && commands[m_NextCommand].m_Tick <= done + 1)
            {
                const simRunScript::Command& command = commands[m_NextCommand++];
                if (command.m_Tick <= done)
                    continue;
                if (!RunCommand(command))
                    std::printf("simrun: tick %u: the command %s was refused\n", command.m_Tick,
                                command.m_Name.c_str());
            }
        if (m_Options.m_View)
            m_View.BeginFrame(frame);
        m_World.Frame(m_GameModeTime, m_Options.m_Speed);
        if (m_Options.m_View)
            m_View.EndFrame();
        const uint32_t now = CurrentTick();
        // A network game's frame runs after the tick's report: the report is the city right after its step, before
        // the dispatched commands run, which every machine runs after the same step but not in the same frame.
        struct NetworkAfter
        {
            netNetworkModule* m_Module;
            ~NetworkAfter()
            {
                if (m_Module != nullptr)
                    m_Module->Process();
            }
        } networkAfter{m_Network.get()};
        if (now == done)
        {
            // A network game's step waits for the other machines' commands: the frames then wait on the wall
            // clock, for at most a minute.
            if (m_Network != nullptr)
                usleep(1000);
            if (++idle > (m_Network != nullptr ? 60000u : 1000u))
            {
                std::fprintf(stderr, "simrun: the city does not step (tick %u)\n", done);
                return false;
            }
            continue;
        }
        idle = 0;
        done = now;
        if (report && m_Options.m_HashEvery > 0 && done % m_Options.m_HashEvery == 0)
            Report(done);
        if (done == m_Options.m_ChangeCitizenTick)
            ChangeCitizen(done);
        if (done == m_Options.m_HostileTick)
            SendHostileMessages(done);
        auto save = m_Options.m_Saves.find(done);
        if (report && save != m_Options.m_Saves.end())
        {
            if (!m_World.Save(save->second))
            {
                std::fprintf(stderr, "simrun: %s could not be saved\n", save->second.c_str());
                return false;
            }
            std::printf("simrun: saved %s at tick %u\n", save->second.c_str(), done);
            m_Saved.insert(done);
        }
    }
    return true;
}

bool Run::StartNetworkGame()
{
    netSessionRequest request;
    request.m_Mode = m_Options.m_Network;
    request.m_HostPort = m_Options.m_HostPort;
    request.m_Server = m_Options.m_Join;
    request.m_Name.assign(m_Options.m_Name.begin(), m_Options.m_Name.end());
    request.m_Players = m_Options.m_Players;
    // What the players share: the generated city's size and its seed, or the situation loaded (its name and CRC).
    request.m_Situation.m_Text1 = m_Options.m_City;
    request.m_Situation.m_Text2 = std::to_string(m_Options.m_Seed);
    request.m_Situation.m_Value1 = 1;
    if (!m_Options.m_Load.empty() &&
        !netSessionStarter::DescribeSituationFile(m_Options.m_Load.c_str(), 1, request.m_Situation))
    {
        std::fprintf(stderr, "simrun: %s cannot be read for the network game\n", m_Options.m_Load.c_str());
        return false;
    }
    netNetworkModule::SetSessionRequest(request);
    m_Network = std::make_unique<netNetworkModule>(&m_NetworkOwner);
    m_Network->Ignite("");
    m_Network->StartNetwork();
    netSessionStarter* starter = m_Network->GetSessionStarter();
    // The lobby: a bounded count of rounds of about a millisecond each.
    for (int round = 0; round < 60000 && starter != nullptr; ++round)
    {
        m_Network->Process();
        if (starter->GetPhase() == netSessionStarter::Phase::Running ||
            starter->GetPhase() == netSessionStarter::Phase::Failed || starter->IsSituationRefused())
            break;
        usleep(1000);
    }
    if (starter == nullptr || starter->GetPhase() != netSessionStarter::Phase::Running)
    {
        std::fprintf(stderr, "simrun: the network game did not start%s\n",
                     starter != nullptr && starter->IsSituationRefused() ? ": the server runs another city" : "");
        return false;
    }
    // The script's commands are this machine's player's (its place in the session, from 1); the dispatches
    // print as they run.
    m_Owner = m_Network->GetOwnerIndex() + 1;
    netaNetworkCallbacks& callbacks = netaGetNetworkCallbacks();
    s_ExecDispatch = callbacks.m_ExecStream;
    callbacks.m_ExecStream = PrintAndExecDispatch;
    return true;
}

void Run::ChangeCitizen(uint32_t tick)
{
    simCity* city = simRunWorld::GetCity();
    simCitoyenManager* citizens = city != nullptr ? city->GetCitizens() : nullptr;
    if (citizens == nullptr || citizens->GetCitizenList().empty())
    {
        std::printf("simrun: tick %u: no citizen to change\n", tick);
        return;
    }
    simCitoyen* citizen = citizens->GetCitizenList()[0];
    citizen->m_TimeCurrentJob += 1;
    std::printf("simrun: tick %u: citizen %u's time in its job changed on this machine alone\n", tick,
                unsigned(citizen->GetGuid()));
}

void Run::SendHostileMessages(uint32_t tick)
{
    netNetworkController* network = m_Network != nullptr ? m_Network->GetNetworkController() : nullptr;
    netgSessionManager* session = network != nullptr ? network->GetSessionManager() : nullptr;
    netgClientGame* client = session != nullptr && !session->IsHosting() ? session->GetClientGame() : nullptr;
    netgGameType* object = client != nullptr ? client->GetGameType() : nullptr;
    netbConnection* server = client != nullptr ? client->GetConnection() : nullptr;
    if (object == nullptr || server == nullptr || object->GetClients().empty())
    {
        std::printf("simrun: tick %u: no server to send the hostile messages to\n", tick);
        return;
    }
    // A speed command as this machine records it: the bytes of an honest command.
    s_Recorded.clear();
    m_Commands->SetSendCallback(RecordCommand);
    m_Commands->SetRecording(true);
    m_Commands->SetSpeed(1);
    m_Commands->SetRecording(false);
    m_Commands->SetSendCallback(nullptr);
    if (s_Recorded.size() != 1)
        return;
    const std::vector<uint8_t> speed = s_Recorded[0];
    s_Recorded.clear();
    const int32_t frame = netgSimManager::GetCurrentFrame();
    const std::vector<uint8_t>& mine = server->m_NameBuffer;
    const std::vector<uint8_t>& host = object->GetClients()[0].m_NameBuffer;
    uint32_t sent = 0;
    auto command = [&](const std::vector<uint8_t>& bytes, int64_t at, const std::vector<uint8_t>& name) {
        sent += object->c2sSendCommand(bytes, int32_t(at), name) ? 1 : 0;
    };
    // A command for another player, and at frames far behind and far ahead.
    command(speed, frame, host);
    for (int64_t at : {int64_t(-5), int64_t(1000000), int64_t(2147483647)})
        command(speed, at, mine);
    // 17 commands in one frame: the last is one too many.
    for (int i = 0; i < 17; ++i)
        command(speed, frame + 1, mine);
    // The host's own commands, and cut ones.
    for (uint8_t id :
         {uint8_t(appGameCommandsManager::CMD_SAVE_SITUATION), uint8_t(appGameCommandsManager::CMD_MOVE_CITIZEN)})
        command({id, 0, 0, 0, 1, 0, 0, 0}, frame + 1, mine);
    command(std::vector<uint8_t>(speed.begin(), speed.end() - 1), frame + 1, mine);
    command(std::vector<uint8_t>(speed.begin(), speed.begin() + 2), frame + 1, mine);
    // Two check blocks for a frame this machine has sent its own of, one far ahead, one too long.
    const std::vector<uint8_t> block(64, 0x5A);
    for (int i = 0; i < 2; ++i)
        sent += object->c2sSendSimuInfos(block, frame - 1) ? 1 : 0;
    sent += object->c2sSendSimuInfos(block, frame + 100000) ? 1 : 0;
    netbRpcMessage longBlock;
    longBlock.m_Id = netbRpcRegistry::C2S_SEND_SIMU_INFOS;
    longBlock.m_Args.resize(2);
    longBlock.m_Args[0].m_Bytes.assign(netbMAX_BUFFER, 0x5A);
    longBlock.m_Args[1].m_Word = uint32_t(frame + 2);
    std::vector<uint8_t> bytes;
    if (netbMessage::Write(longBlock, bytes))
    {
        // The buffer's length (after the id) grows by one, and so does the buffer.
        const uint32_t length = netbMAX_BUFFER + 1;
        bytes[2] = uint8_t(length & 0xFF);
        bytes[3] = uint8_t(length >> 8);
        bytes.insert(bytes.begin() + 4, 0x5A);
        sent += client->GetHost().SendRaw(*server, bytes) ? 1 : 0;
    }
    // A dispatch, which only the server sends.
    netbRpcMessage dispatch;
    dispatch.m_Id = netbRpcRegistry::S2C_DISPATCH_COMMANDS;
    dispatch.m_Args.resize(2);
    dispatch.m_Args[0].m_Bytes = speed;
    dispatch.m_Args[1].m_Word = uint32_t(frame + 1);
    sent += client->GetHost().Send(*server, dispatch) ? 1 : 0;
    std::printf("simrun: tick %u: %u hostile messages sent at frame %d\n", tick, sent, frame);
}

void Run::EndNetworkGame(bool ranAll)
{
    netNetworkController* network = m_Network->GetNetworkController();
    netgSessionManager* session = network != nullptr ? network->GetSessionManager() : nullptr;
    if (session == nullptr)
        return;
    netgServerGame* server = session->GetServerGame();
    netgClientGame* client = session->GetClientGame();
    // A bounded count of rounds of about a millisecond each: a player that never ends is not waited for.
    auto waitFor = [this](const std::function<bool()>& done) {
        for (int round = 0; round < 60000 && !done(); ++round)
        {
            m_Network->Process();
            usleep(1000);
        }
        return done();
    };
    if (server != nullptr)
    {
        // A host that could not run its ticks has nothing more for the others.
        if (ranAll && !waitFor([server] { return server->GetGameType()->GetClients().size() <= 1; }))
            std::printf("simrun: the other players did not leave the network game\n");
        // The messages the server could not read, by what was wrong with them.
        const netbReadCounts& dropped = server->GetHost().GetDropCounts();
        for (size_t result = 1; result < dropped.m_Count.size(); ++result)
            if (dropped.m_Count[result] != 0)
                std::printf("simrun: the server dropped %u messages: %s\n", dropped.m_Count[result],
                            netbReadResultName(netbReadResult(result)));
        return;
    }
    if (client == nullptr)
        return;
    // A client stays until the host has stepped its last tick too: the host dispatches the frame before it once
    // it has, and has then sent its last check block, which the server compares with the others'.
    const int32_t last = int32_t(CurrentTick()) - 1;
    auto hostEnded = [client, last] {
        netgGameType* object = client->GetGameType();
        if (object == nullptr || client->GetConnection() == nullptr)
            return true;
        const std::vector<netgFrameBuffer>& dispatches = object->GetReceivedDispatches();
        return std::any_of(dispatches.begin(), dispatches.end(), [last](const auto& d) { return d.m_Frame >= last; });
    };
    if (ranAll)
        waitFor(hostEnded);
    // The leave waits until every message this machine sent (its last check blocks) is acknowledged.
    session->Leave();
    if (!waitFor([client] { return client->GetHost().GetServerConnection() == nullptr; }))
        std::printf("simrun: the server did not see this machine leave\n");
}

void Run::StartReplay()
{
    wdSetNetworkSession(true);
    wdSetNetworkHost(false);
    s_ReplayCommands = m_Commands.get();
    simGetCityHooks().m_MayStep = RunReplayedDispatches;
}

int Run::Main()
{
    char folder[] = "/tmp/simrun.XXXXXX";
    std::string work = m_Options.m_Work;
    const bool temporary = work.empty();
    if (temporary)
    {
        const char* made = mkdtemp(folder);
        if (made == nullptr)
        {
            std::fprintf(stderr, "simrun: no temporary folder\n");
            return 1;
        }
        work = made;
    }
    // The temporary folder goes however the run ends.
    struct RemoveFolder
    {
        const std::string& m_Path;
        bool m_Remove;
        ~RemoveFolder()
        {
            if (!m_Remove)
                return;
            std::error_code ignored;
            std::filesystem::remove_all(m_Path, ignored);
        }
    } removeFolder{work, temporary};
    std::string error;
    if (!m_Options.m_Commands.empty() && !m_Script.Load(m_Options.m_Commands, error))
    {
        std::fprintf(stderr, "simrun: %s: %s\n", m_Options.m_Commands.c_str(), error.c_str());
        return 2;
    }
    if (!m_Options.m_Dispatches.empty() && !LoadDispatches(m_Options.m_Dispatches, error))
    {
        std::fprintf(stderr, "simrun: %s: %s\n", m_Options.m_Dispatches.c_str(), error.c_str());
        return 2;
    }
    // The script formulas are compiled before the world starts, so that the cultures find them when they load;
    // with --native the formulas that have a native form run it instead.
    qscRuntime& runtime = qscInit();
    genModuleScript::RegisterScriptFunctions(runtime.m_Functions);
    if (!CompileScripts(runtime))
    {
        qscShutdown();
        return 1;
    }
    int result = 1;
    // The switch is set before the world starts: the cultures read their streams' rates while they load.
    genScriptFunction::SetCodePure(m_Options.m_Native);
    if (m_World.Start(m_Options.m_Data, work,
                      m_Options.m_City == s_SampleCity ? simRunWorld::Designs::Sample
                                                       : simRunWorld::Designs::Generator))
    {
        if (m_Options.m_Native)
            simCityGenerator::BindNativeFormulas();
        simSetHousingWalkCheck(m_Options.m_ScanMoves);
        srdRoadManager::SetPreviewColumnCheck(m_Options.m_ScanReads);
        m_Commands = std::make_unique<appGameCommandsManager>();
        if (m_Options.m_View)
            m_View.Start(m_Options.m_ViewKind);
        if (m_Options.m_Cultures)
        {
            simCitizenHooks& hooks = simGetCitizenHooks();
            s_ShownTrace = hooks.m_ShowTrace.Get();
            hooks.m_ShowTrace = CountMove;
        }
        simCity* city = simRunWorld::GetCity();
        city->SeedRandom(m_Options.m_Seed);
        m_StepLength = simCity::ToInteger(double(float(simCity::STEP_PERIOD) * m_Options.m_Speed));
        bool ok = BuildCity();
        if (ok && !m_Options.m_Load.empty())
        {
            // Another city runs first, so that the load starts from a process that has run something.
            ok = RunTo(m_Options.m_FirstTicks, false);
            ok = ok && m_World.Load(m_Options.m_Load);
            if (ok)
            {
                ResetPopulation();
                std::printf("simrun: loaded %s at tick %u\n", m_Options.m_Load.c_str(), CurrentTick());
                if (m_Options.m_HashEvery > 0 && CurrentTick() % m_Options.m_HashEvery == 0)
                    Report(CurrentTick());
            }
            else
                std::fprintf(stderr, "simrun: %s could not be loaded\n", m_Options.m_Load.c_str());
            if (ok && m_Options.m_Saves.count(CurrentTick()) != 0)
            {
                const std::string& file = m_Options.m_Saves.at(CurrentTick());
                if (m_World.Save(file))
                {
                    std::printf("simrun: saved %s at tick %u\n", file.c_str(), CurrentTick());
                    m_Saved.insert(CurrentTick());
                }
                else
                {
                    std::fprintf(stderr, "simrun: %s could not be saved\n", file.c_str());
                    ok = false;
                }
            }
        }
        if (ok && m_Options.m_Network != netSessionRequest::Mode::None)
            ok = StartNetworkGame();
        if (ok && !m_Options.m_Dispatches.empty())
            StartReplay();
        ok = ok && RunTo(m_Options.m_Ticks, true);
        // A save asked for a tick that the run never reached wrote nothing: the run did not do what it was told.
        if (ok)
            for (const auto& [tick, file] : m_Options.m_Saves)
                if (m_Saved.count(tick) == 0)
                {
                    std::fprintf(stderr, "simrun: %s was not saved: the run never stood at tick %u (it ends at %u)\n",
                                 file.c_str(), tick, CurrentTick());
                    ok = false;
                }
        if (m_Options.m_View)
            std::printf("simrun: %s\n", m_View.Describe().c_str());
        if (m_Options.m_ScanMoves)
        {
            const simHousingWalkCounts counts = simGetHousingWalkCounts();
            std::printf("simrun: housing walk: %llu kept refusals, %llu answered otherwise by the test\n",
                        static_cast<unsigned long long>(counts.m_Kept),
                        static_cast<unsigned long long>(counts.m_Differ));
            simSetHousingWalkCheck(false);
        }
        if (m_Options.m_ScanReads)
        {
            const srdRoadManager::PreviewColumnCounts counts = srdRoadManager::GetPreviewColumnCounts();
            std::printf("simrun: preview spreads: %llu kept, %llu taken again, %llu points compared, %llu differ\n",
                        static_cast<unsigned long long>(counts.m_Kept),
                        static_cast<unsigned long long>(counts.m_Reused),
                        static_cast<unsigned long long>(counts.m_Compared),
                        static_cast<unsigned long long>(counts.m_Differing));
            srdRoadManager::SetPreviewColumnCheck(false);
        }
        m_View.Stop();
        if (m_Network != nullptr)
        {
            EndNetworkGame(ok);
            m_Network->Shutdown();
            m_Network.reset();
            s_ExecDispatch = nullptr;
        }
        if (!m_Options.m_Dispatches.empty())
        {
            simGetCityHooks().m_MayStep = nullptr;
            s_ReplayCommands = nullptr;
            wdSetNetworkSession(false);
            wdSetNetworkHost(true);
        }
        result = ok ? 0 : 1;
        m_Commands.reset();
    }
    m_World.Stop();
    qscShutdown();
    std::fflush(stdout);
    return result;
}

// The world's information messages (the hooks' count at its start, the controllers' saving lines) are news, not
// errors: they go to the standard output, as the game's log has them, instead of the error output's reports.
bool PrintInformation(const qkErrorInfo& info)
{
    std::printf("%s\n", info.m_Message);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("VH_MESSAGEBOX", "headless", 1);
    qkErrorManager::Get()->SetHandler({wdMSG_INFO, "Information", &PrintInformation});
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const char* option = argv[i];
        const bool hasValue = i + 1 < argc;
        uint32_t tick = 0;
        if (std::strcmp(option, "--city") == 0 && hasValue)
        {
            options.m_City = argv[++i];
            uint32_t houses = 0;
            if (options.m_City != s_SampleCity && !simCityGenerator::HousesForSize(options.m_City, houses))
                return s_Usage.Wrong("unknown city %s (tiny, S, M, L or sample)", options.m_City.c_str());
        }
        else if (std::strcmp(option, "--ticks") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.m_Ticks, 0))
                return s_Usage.Wrong("--ticks takes a whole number");
        }
        else if (std::strcmp(option, "--frame-ms") == 0 && hasValue)
        {
            if (!ParseFrames(argv[++i], options.m_Frames) || options.m_Frames.size() != 1)
                return s_Usage.Wrong("--frame-ms takes a number of milliseconds from 1 to 10000");
        }
        else if (std::strcmp(option, "--frames") == 0 && hasValue)
        {
            if (!ParseFrames(argv[++i], options.m_Frames))
                return s_Usage.Wrong("--frames takes a list of milliseconds from 1 to 10000, comma-separated");
        }
        else if (std::strcmp(option, "--speed") == 0 && hasValue)
        {
            char* end = nullptr;
            options.m_Speed = std::strtof(argv[++i], &end);
            if (*end != 0 || !(options.m_Speed > 0.0f && options.m_Speed <= 1000.0f))
                return s_Usage.Wrong("--speed takes a factor above 0, at most 1000");
        }
        else if (std::strcmp(option, "--seed") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.m_Seed, 0))
                return s_Usage.Wrong("--seed takes a whole number");
        }
        else if (std::strcmp(option, "--parts") == 0)
            options.m_Parts = true;
        else if (std::strcmp(option, "--cultures") == 0)
            options.m_Cultures = true;
        else if (std::strcmp(option, "--scan-fill") == 0)
            options.m_ScanFill = true;
        else if (std::strcmp(option, "--scan-moves") == 0)
            options.m_ScanMoves = true;
        else if (std::strcmp(option, "--scan-reads") == 0)
            options.m_ScanReads = true;
        else if (std::strcmp(option, "--native") == 0)
            options.m_Native = true;
        else if (std::strcmp(option, "--script") == 0)
            options.m_Native = false;
        else if (std::strcmp(option, "--commands") == 0 && hasValue)
            options.m_Commands = Absolute(argv[++i]);
        else if (std::strcmp(option, "--via-stream") == 0)
            options.m_ViaStream = true;
        else if (std::strcmp(option, "--hash-every") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.m_HashEvery, 1))
                return s_Usage.Wrong("--hash-every takes a whole number from 1");
        }
        else if (std::strcmp(option, "--save") == 0 && i + 2 < argc)
        {
            if (!ParseCount(argv[++i], tick, 1))
                return s_Usage.Wrong("--save takes a tick from 1 and a file");
            options.m_Saves[tick] = Absolute(argv[++i]);
        }
        else if (std::strcmp(option, "--load") == 0 && hasValue)
            options.m_Load = Absolute(argv[++i]);
        else if (std::strcmp(option, "--first-ticks") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.m_FirstTicks, 0))
                return s_Usage.Wrong("--first-ticks takes a whole number");
        }
        else if (std::strcmp(option, "--data") == 0 && hasValue)
            options.m_Data = Absolute(argv[++i]);
        else if (std::strcmp(option, "--view") == 0 && hasValue)
        {
            options.m_View = true;
            if (!simRunView::ParseKind(argv[++i], options.m_ViewKind))
                return s_Usage.Wrong("--view takes street or game");
        }
        else if (std::strcmp(option, "--host") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.m_HostPort, 1) || options.m_HostPort > 65535)
                return s_Usage.Wrong("--host takes a port from 1 to 65535");
            options.m_Network = netSessionRequest::Mode::Host;
        }
        else if (std::strcmp(option, "--join") == 0 && hasValue)
        {
            options.m_Join = argv[++i];
            uint32_t ip = 0;
            uint16_t port = 0;
            if (!netSessionStarter::ParseServer(options.m_Join, 28999, ip, port))
                return s_Usage.Wrong("--join takes a dotted IPv4 address with an optional :port");
            options.m_Network = netSessionRequest::Mode::Join;
        }
        else if (std::strcmp(option, "--name") == 0 && hasValue)
        {
            options.m_Name = argv[++i];
            if (options.m_Name.empty() || options.m_Name.size() > 32)
                return s_Usage.Wrong("--name takes a name of 1 to 32 characters");
        }
        else if (std::strcmp(option, "--players") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.m_Players, 1) || options.m_Players > 4)
                return s_Usage.Wrong("--players takes a count from 1 to 4");
        }
        else if (std::strcmp(option, "--dispatches") == 0 && hasValue)
            options.m_Dispatches = Absolute(argv[++i]);
        else if (std::strcmp(option, "--change-citizen") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.m_ChangeCitizenTick, 1))
                return s_Usage.Wrong("--change-citizen takes a tick from 1");
        }
        else if (std::strcmp(option, "--hostile") == 0 && hasValue)
        {
            if (!ParseCount(argv[++i], options.m_HostileTick, 1))
                return s_Usage.Wrong("--hostile takes a tick from 1");
        }
        else if (std::strcmp(option, "--work") == 0 && hasValue)
            options.m_Work = Absolute(argv[++i]);
        else
            return s_Usage.Wrong("unknown or incomplete option %s", option);
    }
    if (options.m_Network != netSessionRequest::Mode::None && !options.m_Dispatches.empty())
        return s_Usage.Wrong("--dispatches replays a network game in one process, outside a network game");
    if (options.m_Data.empty())
    {
        // The data folder lies beside the program's real folder, wherever the program was started from.
        const std::string self = pfGetProgramFolder();
        if (self.empty())
            return s_Usage.Fail("the program's own folder is not known; --data names the data folder");
        options.m_Data = (std::filesystem::path(self).parent_path() / "DATA").string();
    }
    Run run(options);
    return run.Main();
}
