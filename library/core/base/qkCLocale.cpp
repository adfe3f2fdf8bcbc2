// qkCLocale: the "C" locale object used for locale-free number text.
#include "qkCLocale.h"

locale_t qkCLocale()
{
    // newlocale of "C" cannot fail for lack of locale files; the object lives as long as the process.
    static const locale_t s_CLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return s_CLocale != static_cast<locale_t>(0) ? s_CLocale : LC_GLOBAL_LOCALE;
}
