// appGameCommandsExec: the local executions of the game commands and the command-stream executor.
#include "appGameCommandsManager.h"

#include "appGameCommandsHooks.h"
#include "entBase.h"
#include "entConstructionManager.h"
#include "entGameCommandPayloads.h"
#include "entIdRegister.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entPosingCommand.h"
#include "entPosingPieceList.h"
#include "entSimulationHooks.h"
#include "entWorldEditCommand.h"
#include "qkReportError.h"
#include "simCitizenArrival.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCultureManager.h"
#include "simGroupManager.h"
#include "wdMessageCodes.h"

#include <cstdio>
#include <cstring>

namespace {

// The floating cost label's colour: white, opaque.
constexpr uint32_t COST_LABEL_COLOUR = 0xFFFFFFFFu;

// Also null when there is no entity manager or no register, so callers need a single null test.
entBase* FindEntity(uint32_t id)
{
    const entManager* manager = entManager::Get();
    return manager != nullptr && manager->GetIdRegister() != nullptr ? manager->GetIdRegister()->FindEntity(id)
                                                                     : nullptr;
}

// A citizen's trace label at a building: the citizen's culture and identifier.
void Trace(entBase* where, const char* format, const simCitoyen* citizen)
{
    // The format must take a string, then the identifier. A longer text is cut to 95 characters
    // and its terminator.
    char text[96];
    std::snprintf(text, sizeof text, format, simCultureManager::GetCultureName(citizen->GetCulture()),
                  citizen->GetGuid());
    simGetCitizenHooks().m_ShowTrace(where, text);
}

// Recording is off while a stream runs, so that the issue operations carry the commands out here.
struct RecordingOff
{
    // The initialisers run before the body, so m_Was holds the state from before recording is
    // switched off.
    explicit RecordingOff(appGameCommandsManager& manager) : m_Manager(manager), m_Was(manager.IsRecording())
    {
        manager.SetRecording(false);
    }
    // Runs on every way out of the scope, so a stream that stops half-way still gets its recording
    // state back.
    ~RecordingOff() { m_Manager.SetRecording(m_Was); }
    RecordingOff(const RecordingOff&) = delete;
    RecordingOff& operator=(const RecordingOff&) = delete;
    appGameCommandsManager& m_Manager;
    bool m_Was;
};

} // namespace

// Charges the owner, then starts the demolition. Null has two meanings: the command was dropped,
// or the entity had no construction site to create and was removed at once.
entConstruction* appGameCommandsManager::DestroyEntityNow(const entCommandWords& payload)
{
    const int32_t player = payload.GetPlayer();
    entBase* entity = FindEntity(payload.GetEntity());
    if (entity == nullptr)
        return nullptr;
    // A machine only demolishes for a player what that player owns, whoever sent the command.
    if (entity->GetPlayerID() != player)
    {
        qkREPORT(wdMSG_WARNING, "DestroyEntity: player %d does not own entity %u; the command is dropped", player,
                 payload.GetEntity());
        return nullptr;
    }
    // An entity already on its way out is left alone, so a second command for it does not charge
    // the player again.
    if (entity->IsRemoving() || entity->IsPendingDestruction())
        return nullptr;
    // The cost is taken anew: the one sent was the issuer's view at issue time.
    const float cost = entity->GetDestructionCost();
    entSimulationHooks& sim = entGetSimulationHooks();
    if (cost != 0.0f)
    {
        // The two calls take opposite signs: a cost of 250 passes -250 to the player's money and
        // +250 to the demolition budget.
        sim.m_AddPlayerMoney(player, -cost);
        sim.m_AddToBudget(player, BUDGET_DEMOLITION, cost);
    }
    entInterfaceHooks& ui = entGetInterfaceHooks();
    ui.m_Unselect(nullptr);
    // The command may run for another player than the one at this machine; the cost label appears
    // only where the payer is the current player.
    if (cost != 0.0f && player == sim.m_GetCurrentPlayer())
        ui.m_AddFloatingValue(entity, cost, COST_LABEL_COLOUR);
    if (!entity->IsOpened())
        if (entConstructionManager* construction = entConstructionManager::Get())
            construction->RemoveEntity(entity);
    entConstruction* site = entity->CreateConstruction();
    if (site == nullptr)
        entity->Remove();
    return site;
}

// Checks the order first, then the entity, then its owner, and reports each of these refusals. An
// entity already being removed is passed over silently.
void appGameCommandsManager::EntityActionNow(int32_t player, uint32_t id, int32_t action)
{
    if (action < entORDER_CLOSE || action > entORDER_LAST)
    {
        qkREPORT(wdMSG_WARNING, "EntityAction: order %d is not one of 1 to 8; the command is dropped", action);
        return;
    }
    entBase* entity = FindEntity(id);
    if (entity == nullptr)
    {
        qkREPORT(wdMSG_WARNING, "EntityAction: no entity %u; order %d is dropped", id, action);
        return;
    }
    // A machine only acts for a player on what that player owns, whoever sent the command.
    if (entity->GetPlayerID() != player)
    {
        qkREPORT(wdMSG_WARNING, "EntityAction: player %d does not own entity %u; order %d is dropped", player, id,
                 action);
        return;
    }
    if (entity->IsRemoving() || entity->IsPendingDestruction())
        return;
    switch (action)
    {
    case entORDER_CLOSE:
        entity->Close();
        break;
    case entORDER_OPEN:
        entity->Reopen();
        break;
    case entORDER_REPAIR:
        entity->StartRepair();
        break;
    // Only orders from entORDER_EVENT0 up are queued for the entity; another value within the
    // range does nothing.
    default:
        if (action >= entORDER_EVENT0 && action <= entORDER_LAST)
            entity->QueueGameplayAction(action);
        break;
    }
}

// Has two branches: a change of home, which may also change the culture, or a search for a
// workplace with housing as the fallback. False does not mean that nothing changed: a citizen may
// have been created, or have left its job or home, before the last step failed.
bool appGameCommandsManager::MoveCitizenNow(const simCitizenArrival& payload)
{
    simCitoyenManager* citizens = simCitoyenManager::Get();
    // Checked before anything else because both branches use the culture, and the population limit
    // is asked for it even when the citizen already lives in the town.
    const int32_t culture = payload.m_Culture;
    if (citizens == nullptr || culture < 0 || culture >= simCULTURE_COUNT)
    {
        qkREPORT(wdMSG_WARNING, "MoveCitizen: culture %d is not one of the six, or no city; dropped", culture);
        return false;
    }
    // The population limits hold whoever moves.
    if (citizens->IsMaxPopReached(culture))
        return false;
    const bool changeHome = payload.m_Mode == simCitizenArrival::MODE_CHANGE_HOME;
    // A new citizen moving into a home: the arrival of the culture simulation, with its checks.
    if (payload.m_Citizen == 0 && changeHome)
        return simCitizenArrival::Execute(payload.m_Home, culture);
    simCitizenHooks& hooks = simGetCitizenHooks();
    simCitoyen* citizen = nullptr;
    if (payload.m_Citizen == 0)
    {
        // Reached only outside the change of home. The citizen receives its guid before the
        // manager and the groups get it, and it stays in the town even if no workplace or home is
        // found below.
        citizen = citizens->CreateCitizen(culture);
        citizen->SetGuid(hooks.m_RegisterNewCitizen(citizen));
        citizens->AddCitizen(citizen);
        if (simGroupManager* groups = simGroupManager::Get())
            groups->AddCitizen(citizen);
    }
    else
    {
        const entManager* manager = entManager::Get();
        const entIdRegister* ids = manager != nullptr ? manager->GetIdRegister() : nullptr;
        citizen = ids != nullptr ? ids->FindCitizen(payload.m_Citizen) : nullptr;
        // Being in the register is not enough: the citizen must also belong to the town's manager
        // and not be leaving.
        if (citizen == nullptr || !citizens->Contains(citizen) || citizen->IsLeaving())
        {
            qkREPORT(wdMSG_WARNING, "MoveCitizen: no citizen %u in the town; dropped", payload.m_Citizen);
            return false;
        }
    }
    if (changeHome)
    {
        // The job is given up before the culture changes, so the trace label still names the old
        // culture.
        if (entBase* job = citizen->GetJob())
        {
            Trace(job, "Job -1 %s (sim) 0x%x", citizen);
            citizen->LeaveJob(false);
        }
        // The homeless lists are by culture: the citizen leaves them before its culture changes.
        citizens->RemoveFromHomelessLists(citizen);
        citizen->SetCulture(culture);
        if (entBase* home = citizen->GetHome())
        {
            const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(home);
            // This path ends before payload.m_Home is looked at: a lone resident keeps its house
            // instead of moving to the requested one.
            if (residents != nullptr && residents->size() == 1 && (*residents)[0] == citizen)
            {
                // The only occupant: the house changes its culture with it and it stays.
                hooks.m_RecomputeHouseCulture(home);
                return true;
            }
            Trace(home, "-1 %s (culture) 0x%x", citizen);
            citizens->MoveOut(home, citizen);
        }
        bool moved = false;
        // An identifier of 0 or of no entity skips the move and leaves moved false; the citizen
        // has already left its former home by then.
        if (entBase* home = FindEntity(payload.m_Home))
        {
            Trace(home, "+1 %s (culture) 0x%x", citizen);
            moved = citizens->MoveIntoHouse(citizen, home);
        }
        // Tests the home itself, not moved, so that a citizen without a home goes back on the
        // homeless lists it was taken from above.
        if (citizen->GetHome() == nullptr)
            citizens->MakeHomeless(citizen);
        return moved;
    }
    // A missing workplace and one that refuses the citizen both fall through to the housing step.
    if (entBase* workplace = FindEntity(payload.m_Target))
    {
        Trace(workplace, "+1 %s (sim) 0x%x", citizen);
        if (citizens->GiveWorkplace(citizen, workplace))
            return true;
    }
    // A citizen that already has a home needs no housing; the result is false because no workplace
    // was given.
    if (citizen->GetHome() != nullptr)
        return false;
    return citizens->HouseHomeless(citizen);
}

// False means that the record was short or its id unknown, so the stream position can no longer be
// relied on. A command refused by mayRun still gives true, because its bytes were read and the
// next command can follow.
bool appGameCommandsManager::ExecOne(int32_t id, qkStreamBin& stream, int32_t sender, int32_t host)
{
    // Each record is read whole before anything runs, then checked against its sender when it has one (-1: none;
    // -2: a sender the city does not know, whose every command is dropped).
    const bool checked = sender != -1;
    const char* refused = sender == -2 ? "the sender is no player of the city" : nullptr;
    // Decides whether a record that was read may run. The first reason found is kept, so an
    // unknown sender is reported as such whatever the record holds. Each refusal adds one to
    // m_Dropped, which Execute subtracts from its count; parsing only adds nothing.
    auto mayRun = [&](bool ok, const char* why) {
        // Parsing only: the record was read whole, nothing runs.
        if (m_ParseOnly)
            return false;
        if (checked && !ok && refused == nullptr)
            refused = why;
        if (refused == nullptr)
            return true;
        ++m_Dropped;
        qkREPORT(wdMSG_WARNING, "appGameCommandsManager: command %d from player %d is dropped: %s", id, sender,
                 refused);
        return false;
    };
    switch (id)
    {
    case CMD_SET_SPEED: {
        int32_t speed = 0;
        if (stream.Read(&speed, 4, 1) != 1)
            return false;
        if (speed < 0 || speed > 3)
        {
            qkREPORT(wdMSG_WARNING, "appGameCommandsManager: speed %d is not one of 0 to 3; dropped", speed);
            return true;
        }
        if (mayRun(true, nullptr))
            SetSpeed(speed);
        return true;
    }
    case CMD_PAIR: {
        entCommandPair pair;
        if (!pair.Serialize(stream))
            return false;
        // Needs no mayRun: Execute has switched recording off, so SendPair does nothing and
        // reading the record merely moves the stream past it. ParseCommand turns this id away
        // before it gets here. The same holds for the other Send operations below.
        SendPair(pair.m_A, pair.m_B);
        return true;
    }
    case CMD_PLACE: {
        entPosingCommand command;
        if (!command.Serialize(stream))
            return false;
        // The owner written in the command must be the sender; without a sender the test has no
        // effect.
        if (mayRun(command.m_Owner == sender, "it places for another player"))
            Place(command);
        return true;
    }
    case CMD_PLACEMENT_RECORD: {
        entPosingPieceList record;
        if (!record.Serialize(stream))
            return false;
        SendPlacementRecord(record);
        return true;
    }
    case CMD_DESTROY_ENTITY:
    case CMD_WORDS: {
        entCommandWords words;
        if (!words.Serialize(stream))
            return false;
        // Both ids carry the same payload, so one read serves them; only the demolition acts on it
        // here.
        if (id == CMD_WORDS)
            SendWords(words);
        else if (mayRun(words.GetPlayer() == sender, "it demolishes for another player"))
            DestroyEntity(words);
        return true;
    }
    case CMD_WORDS_AND_POINTS: {
        entCommandWordsAndPoints record;
        if (!record.Serialize(stream))
            return false;
        SendWordsAndPoints(record);
        return true;
    }
    case CMD_ENTITY_ACTION: {
        entCommandAction record;
        if (!record.Serialize(stream))
            return false;
        // Looked up only when there is a sender to compare with. An entity that is not found
        // passes this test and is reported by EntityActionNow. The && stops at the first refusal,
        // so a command is counted as dropped once.
        const entBase* entity = checked ? FindEntity(record.m_Entity) : nullptr;
        if (mayRun(record.m_Player == sender, "it acts for another player") &&
            mayRun(entity == nullptr || entity->GetPlayerID() == sender, "the entity is another player's"))
            EntityAction(record.m_Player, record.m_Entity, record.m_Action);
        return true;
    }
    case CMD_SAVE_SITUATION: {
        qkString name;
        if (!name.Serialize(stream))
            return false;
        // Sender and host are both player numbers here; a stream run without senders passes as
        // well.
        if (mayRun(sender == host, "only the host saves"))
            SaveSituation(name);
        return true;
    }
    case CMD_REVERSED_PAIR: {
        entCommandPair pair;
        if (!pair.SerializeReversed(stream))
            return false;
        SendReversedPair(pair.m_A, pair.m_B);
        return true;
    }
    case CMD_MOVE_CITIZEN: {
        simCitizenArrival record;
        if (!record.Serialize(stream))
            return false;
        if (mayRun(sender == host, "only the host moves citizens"))
            MoveCitizen(record);
        return true;
    }
    case CMD_WORLD_EDIT: {
        entWorldEditCommand edit;
        if (!edit.Serialize(stream))
            return false;
        // A null reason means that the edit is allowed, and RefusalFor is not asked when there is
        // no sender.
        const char* why = checked ? edit.RefusalFor(sender) : nullptr;
        if (mayRun(why == nullptr, why))
            WorldEdit(edit);
        return true;
    }
    default:
        return false;
    }
}

// Tests whether the bytes are exactly one complete command, without running it. A speed command
// takes 4 bytes of id and 4 of speed: 8 bytes pass, 7 fail in the read and 9 fail because one is
// left over.
bool appGameCommandsManager::ParseCommand(const uint8_t* bytes, uint32_t size, bool fromHost)
{
    if (bytes == nullptr || size < 4 || size > STREAM_CAPACITY)
        return false;
    int32_t id = CMD_NONE;
    std::memcpy(&id, bytes, 4);
    // The ids listed are those whose cases in ExecOne go through mayRun, which is what keeps
    // m_ParseOnly from running them. An id added here needs the same guard in its case.
    const bool known = id == CMD_SET_SPEED || id == CMD_PLACE || id == CMD_DESTROY_ENTITY || id == CMD_ENTITY_ACTION ||
                       id == CMD_SAVE_SITUATION || id == CMD_MOVE_CITIZEN || id == CMD_WORLD_EDIT;
    if (!known || ((id == CMD_SAVE_SITUATION || id == CMD_MOVE_CITIZEN) && !fromHost))
        return false;
    qkStreamBin stream;
    stream.CreateCopy(bytes, size);
    stream.SetMode(qkSTREAM_MODE_READ);
    stream.Seek(4, qkSEEK_SET);
    // Must be cleared again right after the read: while it is set, mayRun refuses every command,
    // those of a later Execute included.
    m_ParseOnly = true;
    const bool read = ExecOne(id, stream, -1, -1);
    m_ParseOnly = false;
    // One command, whole: nothing may follow it.
    return read && stream.Tell() == size;
}

// Commands follow each other without a sender byte, so ExecOne makes no ownership or host checks.
uint32_t appGameCommandsManager::ExecCommands(qkStreamBin& stream)
{
    return Execute(stream, false, -1);
}

// Each command is preceded by one byte with its sender's player number, against which it is
// checked.
uint32_t appGameCommandsManager::ExecDispatch(qkStreamBin& stream, int32_t hostPlayer)
{
    return Execute(stream, true, hostPlayer);
}

// Walks the stream command by command: the sender byte if there is one, the 4-byte id, then the
// record read by ExecOne. Returns the commands read whole less those dropped: three read and one
// refused give 2.
uint32_t appGameCommandsManager::Execute(qkStreamBin& stream, bool withSenders, int32_t host)
{
    RecordingOff off(*this);
    stream.SetMode(qkSTREAM_MODE_READ);
    const entSimulationHooks& sim = entGetSimulationHooks();
    uint32_t done = 0;
    m_Dropped = 0;
    while (stream.Tell() < stream.GetLength())
    {
        int32_t sender = -1;
        if (withSenders)
        {
            // Read as an unsigned byte, so a real sender lies in 0 to 255 and cannot be mistaken
            // for -1 or -2.
            uint8_t player = 0;
            if (stream.Read(&player, 1, 1) != 1)
                break;
            sender = player;
        }
        int32_t id = CMD_FILLER;
        if (stream.Read(&id, 4, 1) != 1)
        {
            qkREPORT(wdMSG_WARNING, "appGameCommandsManager::ExecCommands(): the stream ends inside a command id");
            break;
        }
        // Carries no record: the walk goes on with the next command, and this one is neither
        // logged nor counted.
        if (id == CMD_NONE || id == CMD_FILLER)
            continue;
        // The length of an unknown record cannot be told, so the start of the next command is lost
        // and the walk ends. Commands already run stay done.
        if (id < CMD_NONE || id > CMD_LAST)
        {
            qkREPORT(wdMSG_WARNING, "appGameCommandsManager::ExecCommands(): Unknown command: %d", id);
            break;
        }
        char line[32];
        std::snprintf(line, sizeof line, "EXEC Command %d", id);
        appGetGameCommandsHooks().m_LogNetwork(line);
        // A sender the city does not know has its command read and dropped: it makes nothing for nobody.
        const bool known = !withSenders || !sim.m_PlayerExists.IsFilled() || sim.m_PlayerExists(sender);
        // When the m_PlayerExists hook is empty, every sender passes as known.
        if (!known)
            sender = -2;
        // After a short record the position may lie in the middle of a command; reading on would
        // take data for ids.
        if (!ExecOne(id, stream, sender, host))
        {
            qkREPORT(wdMSG_WARNING, "appGameCommandsManager::ExecCommands(): command %d is short or bad; dropped", id);
            break;
        }
        ++done;
    }
    return done - m_Dropped;
}
