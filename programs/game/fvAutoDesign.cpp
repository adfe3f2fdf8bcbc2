// fvAutoDesign: the autodesign batch: each design file's first-state model, derived from its name, written in.
#include "fvAutoDesign.h"

#include "cVirtualTable.h"
#include "qkFileSystem.h"
#include "qkIniEditable.h"
#include "qkPath.h"
#include "qkString.h"
#include "qkVString.h"

#include <cctype>
#include <string>

namespace {

enum class Group
{
    Service,
    House,
    Culture,
    Shop
};

// The words searched in the upper-cased file name, in this order: a later word of a group replaces an
// earlier one.
const struct
{
    const char* m_Word;
    Group m_Group;
    const char* m_Code;
} kWords[] = {
    {"EDUCATION", Group::Service, "ed"},  {"LAND", Group::Service, "vi"},        {"NOVELTY", Group::Service, "tn"},
    {"SAFETY", Group::Service, "se"},     {"ENVIRONMENT", Group::Service, "en"}, {"HEALTH", Group::Service, "sa"},
    {"HOUSE", Group::House, ""},          {"BOBOS", Group::Culture, "bob"},      {"SUITS", Group::Culture, "sui"},
    {"PREPPY", Group::Culture, "pre"},    {"ALLAM", Group::Culture, "all"},      {"LOWLIFE", Group::Culture, "low"},
    {"FRINGE", Group::Culture, "fri"},    {"SHOPPING", Group::Shop, "sh"},       {"SOCIAL", Group::Shop, "so"},
    {"ENTERTAINMENT", Group::Shop, "lo"},
};

// The design files of one folder that lie on the disk.
void ListDesigns(qkVString& list, const char* folder)
{
    qkVString found;
    qkListFiles(found, qkString(folder), qkString("*.ini"), true, true, false);
    for (const qkString& path : found)
        if (qkPathExists(path, false))
            list.push_back(path);
}

} // namespace

bool fvDeriveModelName(qkString& value, qkString& name)
{
    std::string upper = name.c_str();
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    name = qkString(upper.c_str());

    bool service = false, house = false, shop = false;
    const char* serviceCode = "";
    const char* cultureCode = "";
    const char* shopCode = "";
    for (const auto& word : kWords)
    {
        if (upper.find(word.m_Word) == std::string::npos)
            continue;
        switch (word.m_Group)
        {
        case Group::Service:
            service = true;
            serviceCode = word.m_Code;
            break;
        case Group::House:
            house = true;
            break;
        case Group::Culture:
            cultureCode = word.m_Code;
            break;
        case Group::Shop:
            shop = true;
            shopCode = word.m_Code;
            break;
        }
    }
    const int level = upper.find('0') != std::string::npos   ? 1
                      : upper.find('1') != std::string::npos ? 2
                      : upper.find('2') != std::string::npos ? 3
                                                             : 0;
    // Each later form replaces an earlier one: a shop word wins over a house word, which wins over a service.
    qkString plain;
    if (service)
        plain.Sprintf("%s_%s_%s_T%d.sg", "B", serviceCode, "nom1", level);
    if (house)
        plain.Sprintf("H_%s01_T%d.sg", cultureCode, level);
    if (shop)
        plain.Sprintf("B_%s_%s_T%d.sg", shopCode, cultureCode, level);
    if (plain.GetLength() == 0)
        return false;
    cVirtualTable* table = cVirtualTable::Get();
    if (table == nullptr || table->Find(plain) == nullptr)
        return false;
    value.Sprintf("%c%s%c", 34, plain.c_str(), 34);
    return true;
}

uint32_t fvAutoDesign()
{
    qkVString list;
    ListDesigns(list, "..//data//design//buildings");
    ListDesigns(list, "..//data//design//houses");
    uint32_t failed = 0;
    for (const qkString& path : list)
    {
        qkString name;
        qkGetFileName(name, path);
        qkString value;
        if (!fvDeriveModelName(value, name))
            continue;
        qkIniEditable ini;
        if (!ini.Load(path, true, false))
        {
            ++failed;
            continue;
        }
        // The editable INI writes a value so that the reader gives it back: handed the quoted text it would
        // quote the quotes, and the design would name a model with quotes in its name. It is handed the
        // model's name, which the design reader then reads as a quoted value would read.
        const qkString model(std::string(value.c_str()).substr(1, value.GetLength() - 2).c_str());
        ini.SetString("STATES", "evolution0", model);
        if (!ini.Save(true))
            ++failed;
    }
    return failed;
}
