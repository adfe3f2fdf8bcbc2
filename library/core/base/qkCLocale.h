// qkCLocale: the "C" locale in which the library formats and reads number text, whatever the process locale.
#pragma once

#include <locale.h>

// The process-wide "C" locale object, made on first use and kept until the process ends.
locale_t qkCLocale();

// Makes the "C" locale the calling thread's locale for the lifetime of the object.
class qkCLocaleScope
{
public:
    qkCLocaleScope() : m_Previous(uselocale(qkCLocale())) {}
    ~qkCLocaleScope() { uselocale(m_Previous); }
    qkCLocaleScope(const qkCLocaleScope&) = delete;
    qkCLocaleScope& operator=(const qkCLocaleScope&) = delete;

private:
    locale_t m_Previous;
};
