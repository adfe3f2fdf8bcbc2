// gmoHintBlock: one information block of the construction hint, its widgets and how it is placed and shown.
#pragma once

#include "qkString.h"

#include <array>
#include <cstdint>

class proPrototype;
class qoWidget;
class qoWidgetListBox;

// The base of the hint's blocks. A kind finds its widgets in Init and sets its level (0 to 4: the column is the
// level halved); AppliesTo, AppliesToCategory and Fill decide whether it shows for a building or a category and
// what values it shows. Every operation on a widget member does nothing while that member is missing, and a block
// without its frame (Main) is never visible and measures 0.
class gmoHintBlock
{
public:
    static constexpr int32_t BackLineCount = 50;

    virtual ~gmoHintBlock() = default;
    virtual void Init() {}
    virtual bool AppliesTo(const proPrototype* prototype, const qkString& nodeName);
    virtual void Fill(const proPrototype* prototype, const qkString& nodeName);
    virtual bool AppliesToCategory(int32_t mode, const proPrototype* prototype, const qkString& nodeName);
    virtual void SetPosition(float x, float y);
    virtual void MoveDown(float dy);
    virtual float GetBottom() const;
    virtual void SetX(float x);
    virtual float GetWidth() const;
    virtual int32_t GetLevel() const { return m_Level; }
    virtual bool IsVisible() const;
    virtual void Show();
    virtual void Hide();
    virtual void SetDarkened(bool dark);
    virtual void ClearTexts();

    // The background of blocks with a definition list of any length: a top piece, fifty middle pieces (one for
    // two lines of text) and a bottom piece copied from the "LVL345" templates under Main, the value widgets
    // copied above them. FitBackground shows as many middle pieces as List's lines need.
    void BuildDynamicBackground();
    void FitBackground();

    const proPrototype* m_CachedPrototype = nullptr;
    int32_t m_Level = 0;
    qoWidget* m_Main = nullptr;
    qoWidget* m_Dark = nullptr;
    qoWidget* m_Text1 = nullptr;
    qoWidget* m_Text2 = nullptr;
    qoWidget* m_Text3 = nullptr;
    qoWidgetListBox* m_List = nullptr;
    qoWidgetListBox* m_List2 = nullptr;
    qoWidget* m_BackTop = nullptr;
    qoWidget* m_BackBottom = nullptr;
    std::array<qoWidget*, BackLineCount> m_BackLines{};
};
