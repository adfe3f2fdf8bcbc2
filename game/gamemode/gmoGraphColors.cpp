// gmoGraphColors: the graph and money colours of graphoption.ini.
#include "gmoGraphColors.h"

#include "cVirtualTable.h"
#include "qkINI.h"
#include "qkString.h"

#include <filesystem>

namespace {

// Points to the table constructed last and does not own it.
gmoGraphColors* s_GraphColors = nullptr;

// The position in this list is the colour index, shared with s_Defaults and m_Graph, so a key
// moved here must have its default moved as well. The spelling is what is looked up in the file.
const char* const s_Keys[gmoGraphColors::GRAPH_COLOR_COUNT] = {
    "depense",
    "recette",
    "treasure",
    "depense_construction",
    "depense_entretien",
    "depense_destruction",
    "depense_evenement",
    "depense_dette",
    "recette_impotresidence",
    "recette_impotEntreprise",
    "recette_impotcommerce",
    "recette_evenement",
    "recette_emprunt",
    "culture_suits",
    "culture_preppy",
    "culture_allam",
    "culture_lowlife",
    "culture_fringe",
    "culture_bobo",
};

// Spending in reds, income in greens and blues, the treasury gold, the six cultures in their own hues.
const uint32_t s_Defaults[gmoGraphColors::GRAPH_COLOR_COUNT] = {
    0xFFE04040, 0xFF40C040, 0xFFE0C040, 0xFFC05030, 0xFFD07050, 0xFF903020, 0xFFE09070,
    0xFF701818, 0xFF50A0E0, 0xFF3070C0, 0xFF70C0A0, 0xFF90E070, 0xFF40E0E0, 0xFF4060C0,
    0xFF40A0A0, 0xFFC04040, 0xFF909090, 0xFFA040C0, 0xFFE0A040,
};

constexpr uint32_t s_DefaultNegative = 0xFFFF4040;
constexpr uint32_t s_DefaultNeutral = 0xFFFFFFFF;
constexpr uint32_t s_DefaultPositive = 0xFF40FF40;

} // namespace

gmoGraphColors::gmoGraphColors()
    : m_Graph(s_Defaults, s_Defaults + GRAPH_COLOR_COUNT), m_Negative(s_DefaultNegative), m_Neutral(s_DefaultNeutral),
      m_Positive(s_DefaultPositive)
{
    s_GraphColors = this;
}

gmoGraphColors::~gmoGraphColors()
{
    // Only the registered table clears the pointer; destroying an earlier one leaves a later one
    // reachable through Get.
    if (s_GraphColors == this)
        s_GraphColors = nullptr;
}

gmoGraphColors* gmoGraphColors::Get()
{
    return s_GraphColors;
}

const char* gmoGraphColors::GetKey(uint32_t index)
{
    return index < GRAPH_COLOR_COUNT ? s_Keys[index] : nullptr;
}

uint32_t gmoGraphColors::GetDefaultColor(uint32_t index)
{
    return index < GRAPH_COLOR_COUNT ? s_Defaults[index] : s_Defaults[0];
}

uint32_t gmoGraphColors::GetGraphColor(uint32_t index) const
{
    // The fallback is the built-in first colour, even when the file has replaced entry 0 of
    // m_Graph.
    return index < m_Graph.size() ? m_Graph[index] : s_Defaults[0];
}

bool gmoGraphColors::Load()
{
    cVirtualTable* table = cVirtualTable::Get();
    // Without a virtual file table, or without an entry in it, the bare name is used, relative to
    // the current folder.
    const qkString* path = table != nullptr ? table->Find("graphoption.ini") : nullptr;
    return LoadFile(path != nullptr ? path->c_str() : "graphoption.ini");
}

bool gmoGraphColors::LoadFile(const char* path)
{
    // Both early exits come before any colour is written, so a failed load leaves the table as it
    // was.
    if (path == nullptr || !std::filesystem::is_regular_file(path))
        return false;
    qkINI ini;
    if (!ini.Load(qkString(path), false, false))
        return false;
    // The current value is passed as the fallback, so a second load keeps the colours of the first
    // for keys that its file lacks.
    for (uint32_t i = 0; i < GRAPH_COLOR_COUNT; ++i)
        m_Graph[i] = ini.GetColorOr("COLOR_GRAPH", s_Keys[i], m_Graph[i]);
    m_Negative = ini.GetColorOr("COLOR_TEXT_MONEY", "NEGATIV_VALUE", m_Negative);
    m_Neutral = ini.GetColorOr("COLOR_TEXT_MONEY", "NEUTRAL_VALUE", m_Neutral);
    m_Positive = ini.GetColorOr("COLOR_TEXT_MONEY", "POSITIV_VALUE", m_Positive);
    // True means the file was read, not that it held any of the keys.
    return true;
}
