// gmoWidgetPool: copies of a template widget made on demand and reused, for the history window's markers.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qoWidget;
struct qoMouseState;

// A template widget and the copies made of it so far, the first m_InUse of them in use. Taking the next widget
// gives the next copy not in use, or first makes one: a widget of the template's type under the template's parent,
// copied from it, named after the template with the copy's index appended, shown and given the click callback.
// Resetting hides every copy and puts none in use. The copies belong to the widget manager.
class gmoWidgetPool
{
public:
    using Click = bool (*)(qoWidget* widget, int32_t button, const qoMouseState* state);

    gmoWidgetPool(qoWidget* source, Click click);

    // The next copy, shown; null without a template or a widget manager.
    qoWidget* Next();
    void Reset();

    qoWidget* GetTemplate() const { return m_Template; }
    int32_t GetInUse() const { return m_InUse; }
    int32_t GetMade() const { return int32_t(m_Copies.size()); }

private:
    qoWidget* m_Template = nullptr;
    Click m_Click = nullptr;
    qkVector<qoWidget*> m_Copies;
    int32_t m_InUse = 0;
};
