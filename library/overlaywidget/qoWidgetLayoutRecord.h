// qoWidgetLayoutRecord: a widget's rectangle as it was before the screen size changed, in the tree's shape.
#pragma once

#include "qkVector.h"

// One record per widget, holding its width, height and place before a relayout, with the records of its
// children in list order. The widget manager builds the tree of records, lays the widgets out from it, and
// drops it; the root's record holds the former screen size.
class qoWidgetLayoutRecord
{
public:
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    qkVector<qoWidgetLayoutRecord> m_Children;
};
