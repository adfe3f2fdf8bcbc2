// gmoSelectionHotel: the hotel selection panel: a hotel's guests, accepted cultures, budget and energy.
#include "gmoSelectionHotel.h"

#include "entHotel.h"
#include "gmoCloneWidgetTree.h"
#include "gmoFindWidget.h"
#include "proPrototype.h"
#include "qoWidget.h"
#include "simTransmitterHotel.h"

#include <cstdio>
#include <string>

namespace {

const char* const s_HotelOwner = "gmoSelectionHotel";
const char* const s_HotelCultures[gmoSelectionHotel::CULTURE_COUNT] = {"SUIT",    "PREPPY", "ALLAM",
                                                                       "LOWLIFE", "FRINGE", "BOBO"};
const char* const s_HotelPositions[gmoSelectionHotel::ACCEPTED_POSITIONS] = {"RIGHT", "CENTER", "LEFT"};

qoWidget* FindHotelWidget(const std::string& name, int32_t index)
{
    return gmoFindWidget((index > 0 ? name + std::to_string(index) : name).c_str(), s_HotelOwner);
}

} // namespace

gmoSelectionHotel::gmoSelectionHotel()
{
    s_Instance = this;
}

gmoSelectionHotel::~gmoSelectionHotel()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionHotel::Init()
{
    FindCommon(s_HotelOwner, "BOX_INTERFACE_HOTEL", "BUT_INT_HOTEL_DESTRUCTION",
               "BUT_OPENCLOSE_WID_INTERF_FLOT_HOT_HINTDETAIL", "WID_INTERF_FLOT_HOT_HINTDETAIL");
    FindTitle("BOX_INT_HOTEL_TEXT_TITLE");
    qoWidget* model = gmoFindWidget("BOX_INT_HOTEL_CASE_HABITANT01", s_HotelOwner);
    for (int32_t k = 0; k < CASE_COUNT && model != nullptr; ++k)
    {
        if (k == 0)
            m_Cases[k] = model;
        else if (model->GetParent() != nullptr)
        {
            // As the house's cases: two rows of five sharing one pixel of border.
            m_Cases[k] = gmoCloneWidgetTree(model, model->GetParent(), k);
            if (m_Cases[k] != nullptr)
                m_Cases[k]->SetPositionAndUpdate(model->GetX() + float(k % 5) * (model->GetWidth() - 1.0f),
                                                 model->GetY() + float(k / 5) * (model->GetHeight() - 1.0f));
        }
        for (int32_t c = 0; c < CULTURE_COUNT; ++c)
            m_Tourists[k][c] = FindHotelWidget(std::string("BOX_INT_HOTEL_CASE_TOURISTE_") + s_HotelCultures[c], k);
    }
    for (int32_t p = 0; p < ACCEPTED_POSITIONS; ++p)
        for (int32_t c = 0; c < CULTURE_COUNT; ++c)
            m_Accepted[p][c] = FindHotelWidget(
                std::string("BOX_INT_HOTEL_3CULTURES_ICO_") + s_HotelPositions[p] + "_" + s_HotelCultures[c], 0);
    return true;
}

void gmoSelectionHotel::Release()
{
    gmoSelectionPanel::Release();
    for (int32_t k = 0; k < CASE_COUNT; ++k)
    {
        m_Cases[k] = nullptr;
        for (qoWidget*& tourist : m_Tourists[k])
            tourist = nullptr;
    }
    for (auto& position : m_Accepted)
        for (qoWidget*& icon : position)
            icon = nullptr;
}

void gmoSelectionHotel::Show(entBase* entity)
{
    ShowBuilding(entity, false);
}

void gmoSelectionHotel::Refresh()
{
    const entHotel* hotel = dynamic_cast<const entHotel*>(m_Entity);
    if (hotel == nullptr)
        return;
    FillTitle(0);
    // One case a guest, cultures in order, while fewer than ten are used; the rest hidden.
    int32_t used = 0;
    for (int32_t c = 0; c < CULTURE_COUNT; ++c)
        for (int32_t g = 0; g < hotel->GetCultureCount(c) && used < CASE_COUNT; ++g, ++used)
        {
            SetShown(m_Cases[used], true);
            for (int32_t other = 0; other < CULTURE_COUNT; ++other)
                SetShown(m_Tourists[used][other], other == c);
        }
    for (int32_t k = used; k < CASE_COUNT; ++k)
        SetShown(m_Cases[k], false);
    // The cultures it has rooms for, in culture order, from the right.
    for (auto& position : m_Accepted)
        for (qoWidget* icon : position)
            SetShown(icon, false);
    const proPrototype* prototype = hotel->GetPrototype();
    const simTransmitterHotel* rooms = prototype != nullptr ? prototype->m_TransmitterHotel : nullptr;
    int32_t position = 0;
    for (int32_t c = 0; c < CULTURE_COUNT && rooms != nullptr && position < ACCEPTED_POSITIONS; ++c)
        if (rooms->m_CultureRooms[c] > 0)
            SetShown(m_Accepted[position++][c], true);
}
