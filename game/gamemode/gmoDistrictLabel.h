// gmoDistrictLabel: one district's label of the district overlay: its box, button, price and refusal texts.
#pragma once

#include <cstdint>

class qoWidget;

// The widgets of one district's purchase or resale label, a plain record copied into the overlay's vectors.
// The purchase label has the purchase-refused and too-far texts, the resale label the resale-refused text;
// the texts a kind lacks are null. The three state boxes mark a district at the start of a game: 0 clickable
// to begin there, 1 and 2 locked until that level.
struct gmoDistrictLabel
{
    static constexpr int32_t STATE_COUNT = 3;

    qoWidget* m_Box = nullptr;
    qoWidget* m_Button = nullptr;
    qoWidget* m_Price = nullptr;
    qoWidget* m_ResaleRefused = nullptr;
    qoWidget* m_PurchaseRefused = nullptr;
    qoWidget* m_TooFar = nullptr;
    qoWidget* m_States[STATE_COUNT] = {};

    // Binds the template label ("BOX_FRONTIER_BUY" or "BOX_FRONTIER_RESELL", "BOX_FRONTIER_0" to "_2"): user
    // value 0, the district click on the button and on state box 0.
    void Init(bool purchase);
    // The label of district i: the template's box (and its state boxes when asked) cloned with index i, user
    // value i on each.
    static gmoDistrictLabel CloneFor(const gmoDistrictLabel& model, int32_t index, bool withStates);
    // The label's box hidden (its widgets with it) and its state boxes.
    void Hide() const;
};
