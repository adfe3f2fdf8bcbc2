// simDifficulty: the 47 difficulty settings of the city, read from Difficulty.ini, and their block.
#include "simDifficulty.h"

#include "cVirtualTable.h"
#include "qkFile.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStreamIO.h"
#include "simCity.h"
#include "simRuleHooks.h"
#include "simTransfer.h"
#include "wdMessageCodes.h"

#include <cstdlib>

namespace {

// Points at the instance constructed last. A destructor clears it only when it still names the
// object being destroyed.
simDifficulty* s_Difficulty = nullptr;

// The order is part of the key numbering: SettingKey uses this table twice, for indices 14 to 28
// and 29 to 43, so moving an entry renames two settings.
const char* const s_Kinds[15] = {"Wheat", "Orchard", "Vineyard",     "Kitchen",        "Cow",
                                 "Porc",  "Hen",     "Sheep",        "Hunt",           "Fish",
                                 "Water", "Health",  "ReligiousWar", "FeastNeighbour", "NoSecurity"};
// Position is the difficulty level, the same 0 to 2 that indexes m_Numbers and m_Flags.
const char* const s_DifficultyKeys[3] = {"EASY", "MEDIUM", "HARD"};

} // namespace

// Maps an index to its key in four ranges. Index 16 gives s_Kinds[2], so "CataPossibleVineyard";
// index 31 gives the same kind as "CataStrengthVineyard"; index 46 gives s_Last[2],
// "UpsetTaxeImpactFactor".
qkString simDifficulty::SettingKey(uint32_t index)
{
    static const char* const s_First[14] = {"FactorOnGoldAtStartGame",
                                            "FactorOnFoodAtStartGame",
                                            "FatherHelpPossible",
                                            "FatherHelpFactor",
                                            "TaxeFactor",
                                            "DestructionCostFactor",
                                            "PoorLandProductionFactor",
                                            "EnemyQuantityFactor",
                                            "BrigandProgressionPossible",
                                            "BrigandProgressionFrequencyFactor",
                                            "RazziaPossible",
                                            "RazziaFrequencyFactor",
                                            "CataPossible",
                                            "CataGlobalFrequencyFactor"};
    static const char* const s_Last[3] = {"UpsetPossible", "UpsetDelayFactor", "UpsetTaxeImpactFactor"};
    if (index < 14)
        return qkString(s_First[index]);
    if (index < 29)
        return qkString("CataPossible") + s_Kinds[index - 14];
    if (index < 44)
        return qkString("CataStrength") + s_Kinds[index - 29];
    // The bound is tested before s_Last is indexed, so an index of 47 or more yields an empty key
    // instead of reading past the table.
    return qkString(index < SETTING_COUNT ? s_Last[index - 44] : "");
}

bool simDifficulty::IsFlagSetting(uint32_t index)
{
    // These positions must stay in step with SettingKey: four "Possible" keys of the first table,
    // the fifteen "CataPossible" kinds and "UpsetPossible", 20 in all.
    return index == 2 || index == 8 || index == 10 || index == 12 || (index >= 14 && index < 29) || index == 44;
}

simDifficulty::simDifficulty()
{
    s_Difficulty = this;
    // The settings are made with an empty key and text, in the order of SettingKey; the loader names them.
    m_Settings.resize(SETTING_COUNT);
    // The kind of each setting is fixed here, before it has a key, because both the file reader
    // and the block's two passes branch on it.
    for (uint32_t i = 0; i < SETTING_COUNT; ++i)
        m_Settings[i].m_IsFlag = IsFlagSetting(i);
}

simDifficulty::~simDifficulty()
{
    // The settings go in reverse order of construction, each freeing its two strings.
    while (!m_Settings.empty())
        m_Settings.pop_back();
    if (s_Difficulty == this)
        s_Difficulty = nullptr;
}

simDifficulty* simDifficulty::Get()
{
    return s_Difficulty;
}

// The order matters: keys come first because the file reader uses them as section names, and the
// player file comes last so that its level replaces the default. The result speaks for the
// difficulty file alone.
bool simDifficulty::Load(const char* difficultyFile, const char* playerFile)
{
    // The registration gives each setting its key (the names of construction, in order) and its two block
    // fields the value 1.
    for (uint32_t i = 0; i < m_Settings.size(); ++i)
    {
        Setting& setting = m_Settings[i];
        setting.m_Key = SettingKey(i);
        setting.m_Label = simCity::GetLocalisedText(setting.m_Key.c_str());
        // Set again on every load, so values from an earlier player file do not survive when the
        // new one is absent or ends early.
        setting.m_BlockByte = 1;
        setting.m_BlockWord = 1;
    }
    m_LoaderWord = 1;
    const bool read = ReadDifficultyFile(difficultyFile);
    ReadPlayerFile(playerFile);
    return read;
}

bool simDifficulty::LoadDefault()
{
    cVirtualTable* table = cVirtualTable::Get();
    // A name the table does not hold becomes a null path, which Load accepts for either file.
    const qkString* difficulty = table != nullptr ? table->Find("Difficulty.ini") : nullptr;
    const qkString* player = table != nullptr ? table->Find("player.ini") : nullptr;
    return Load(difficulty != nullptr ? difficulty->c_str() : nullptr, player != nullptr ? player->c_str() : nullptr);
}

bool simDifficulty::ReadDifficultyFile(const char* path)
{
    qkINI ini;
    const bool read = path != nullptr && ini.Load(qkString(path), false, false);
    for (Setting& setting : m_Settings)
        for (int32_t d = 0; d < 3; ++d)
        {
            // A successful lookup leaves its text as the current value, which the number branch
            // reads straight afterwards; another lookup in between would replace it.
            const bool found = read && ini.GetValue(setting.m_Key.c_str(), s_DifficultyKeys[d], "");
            if (setting.m_IsFlag)
                setting.m_Flags[d] = read ? ini.GetBool(setting.m_Key.c_str(), s_DifficultyKeys[d], true) : true;
            else if (found)
                setting.m_Numbers[d] = float(std::atof(ini.GetCurrentValue().c_str()));
            else
            {
                // The marker is stored like any other value, so GetNumber returns 999999 for it
                // and not the caller's default. The test runs per level: with no file at all, 27
                // numbers times 3 levels give 81 warnings.
                setting.m_Numbers[d] = MISSING_NUMBER;
                qkREPORT(wdMSG_WARNING, "%s Not found dans Difficulty.ini", setting.m_Key.c_str());
            }
        }
    return read;
}

void simDifficulty::ReadPlayerFile(const char* path)
{
    if (path == nullptr)
        return;
    qkFile file;
    if (!file.Open(path, "rb"))
        return;
    const uint32_t length = file.GetLength();
    // A player file is a few hundred bytes; anything far larger is no player file.
    if (length == 0 || length > (1u << 20))
        return;
    qkStreamBin stream;
    // A short read gives up before parsing, so the level and block fields keep what Load has just
    // set.
    if (!stream.Create(length) || file.Read(stream.GetBuffer(), 1, length) != length)
        return;
    file.Close();
    stream.Seek(0, qkSEEK_SET);
    // Serialize takes its direction from the stream's mode, so this must precede the call.
    stream.SetMode(qkSTREAM_MODE_READ);
    // False means only that the data ran out. A block that ends early by its word, its suspend
    // byte or a setting's tag counts as read and is not reported.
    if (!Serialize(stream))
        qkREPORT(qkERR_CORRUPT_DATA, "[simDifficulty] the difficulty block of <%s> is cut short", path);
}

// One routine serves both directions so that the layouts cannot drift apart. The three values per
// difficulty are not part of the block; they come from Difficulty.ini.
bool simDifficulty::Serialize(qkStreamIO& stream)
{
    const bool writing = stream.GetMode() == qkSTREAM_MODE_WRITE;
    uint32_t word = 0;
    if (!simTransfer(stream, word))
        return false;
    if (!writing && word != 0)
        return true;
    // The game-mode interface's suspend flag; without that interface it is written clear.
    uint8_t suppression = writing && simGetRuleHooks().m_GetSuspendFlag() ? 1 : 0;
    if (!simTransfer(stream, suppression))
        return false;
    if (!writing && suppression != 0)
        return true;
    // Read into a local so that SetLevel can check it: a stored 2 is kept, while a stored 7
    // becomes 1.
    uint32_t loader = m_LoaderWord;
    if (!simTransfer(stream, loader))
        return false;
    if (!writing)
        SetLevel(int32_t(loader));
    // The numbers first, in the order of construction, then the flags.
    for (int32_t pass = 0; pass < 2; ++pass)
        for (Setting& setting : m_Settings)
        {
            if (setting.m_IsFlag != (pass == 1))
                continue;
            uint32_t version = 1;
            if (!simTransfer(stream, version))
                return false;
            // Writing uses tag 1, so this ends only a read. Settings already passed keep what was
            // read, the rest what they had.
            if (version > 1)
                return true;
            // Tag 0 carries the word without the byte; the byte then keeps its present value.
            if (version == 1 && !simTransfer(stream, setting.m_BlockByte))
                return false;
            if ((version == 0 || version == 1) && !simTransfer(stream, setting.m_BlockWord))
                return false;
        }
    return true;
}

// Keys are empty until Load names them, so a lookup by a real key finds nothing before that. A
// null key matches nothing.
const simDifficulty::Setting* simDifficulty::FindSetting(const char* key) const
{
    for (const Setting& setting : m_Settings)
        if (key != nullptr && setting.m_Key == key)
            return &setting;
    return nullptr;
}

float simDifficulty::GetNumber(const char* key, int32_t difficulty, float defaultValue) const
{
    const Setting* setting = FindSetting(key);
    // Asking for a flag as a number counts as unknown: "RazziaPossible" returns the default here,
    // as does a difficulty of 3.
    if (setting == nullptr || setting->m_IsFlag || difficulty < 0 || difficulty > 2)
        return defaultValue;
    return setting->m_Numbers[difficulty];
}

bool simDifficulty::GetFlag(const char* key, int32_t difficulty, bool defaultValue) const
{
    const Setting* setting = FindSetting(key);
    // The mirror of GetNumber: a number setting such as "TaxeFactor" yields the default.
    if (setting == nullptr || !setting->m_IsFlag || difficulty < 0 || difficulty > 2)
        return defaultValue;
    return setting->m_Flags[difficulty];
}
