// gmoHotelAttractivityDetail: the attractivity of a hotel for one culture: leisure, safety and environment.
#include "gmoHotelAttractivityDetail.h"

gmoHotelAttractivityDetail::gmoHotelAttractivityDetail()
{
    static const char* const rows[] = {"LOISIRS", "SECURITE", "ENVIRONMENT"};
    // Leisure, safety and environment of the formulas.
    static const int32_t factors[] = {6, 2, 4};
    static const char* const titles[CULTURES] = {
        "BOX_INT_HOTEL_ATTRAC_TITLE_SUIT_ICO",   "BOX_INT_HOTEL_ATTRAC_TITLE_PREPPY_ICO",
        "BOX_INT_HOTEL_ATTRAC_TITLE_ALLAM_ICO",  "BOX_INT_HOTEL_ATTRAC_TITLE_LOWLIFE_ICO",
        "BOX_INT_HOTEL_ATTRAC_TITLE_FRINGE_ICO", "BOX_INT_HOTEL_ATTRAC_TITLE_BOBO_ICO"};
    m_Prefix = "BOX_INT_HOTEL_ATTRAC_";
    m_Owner = "gmoHotelAttractivityDetail";
    m_RowWords = rows;
    m_Factors = factors;
    m_RowCount = 3;
    m_Truncate = true;
    m_HasNeighbours = false;
    for (int32_t c = 0; c < CULTURES; ++c)
        m_Titles[c] = titles[c];
}
