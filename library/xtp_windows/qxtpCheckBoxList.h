// qxtpCheckBoxList: a grid row of a set of bits, edited in a pop-up list of named check boxes.
#pragma once

#include "qkString.h"
#include "qxtpPropertyGridItem.h"

#include <cstdint>
#include <utility>
#include <vector>

// The pop-up opens below the value rectangle (a click inside it or the drop-down button; not when read-only
// or already open): one row per (bit value, name) pair and a last "Close" row. A click in a pair's row clears
// its bits when any of them are set and sets them otherwise, and gives the new number as "%d" to the
// value-changed hook; a click at or below the "Close" row closes the pop-up, and so do losing the selection,
// a double click on the row and a click outside the value.
class qxtpCheckBoxList : public qxtpPropertyGridItem
{
public:
    using Pair = std::pair<uint32_t, qkString>;

    explicit qxtpCheckBoxList(const qkString& caption);

    void SetPairs(const std::vector<Pair>& pairs) { m_Pairs = pairs; }
    const std::vector<Pair>& GetPairs() const { return m_Pairs; }
    // The text is a pair's name or a number; the current bits follow it.
    bool SetValue(const qkString& text) override;
    uint32_t GetBits() const { return m_Bits; }

    void OnDeselect() override;
    void OnLButtonDblClk() override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnInplaceButtonDown() override;

    // The widest and tallest name in the grid's font, measured by the view (0 until it does).
    void SetTextMetrics(int32_t widest, int32_t tallest);
    void OpenPopup();
    void ClosePopup() { m_PopupOpen = false; }
    bool IsPopupOpen() const { return m_PopupOpen; }
    // The pop-up's place and its rows' size, in view pixels.
    const qxtpRect& GetPopupRect() const { return m_PopupRect; }
    int32_t GetRowHeight() const { return m_RowHeight; }
    // A click at a height inside the pop-up (pixels from its top).
    void OnPopupClick(int32_t y);
    // Whether the pair's box is ticked.
    bool IsTicked(size_t pair) const { return pair < m_Pairs.size() && (m_Pairs[pair].first & m_Bits) != 0; }

private:
    std::vector<Pair> m_Pairs;
    uint32_t m_Bits = 0;
    int32_t m_Widest = 0;
    int32_t m_Tallest = 0;
    int32_t m_RowHeight = 0;
    qxtpRect m_PopupRect;
    bool m_PopupOpen = false;
};
