// qoResizableObject: a frame of nine graphics (corners, edges, centre) drawn around a rectangle of any size.
#pragma once

#include <cstdint>

class qoGraphicCtrl;
struct qoRect;

// The nine pieces are the graphics "HINT_TEXTURE_0" to "HINT_TEXTURE_8", frame 0: the corners top-left,
// top-right, bottom-left, bottom-right, the edges top, bottom, left, right, and the centre. The corner size is
// the height of piece 0; a frame whose pieces are not all registered is not valid.
class qoResizableObject
{
public:
    static constexpr uint32_t s_Pieces = 9;

    // Looks the nine names up; the first one missing is reported and ends the search.
    explicit qoResizableObject(qoGraphicCtrl& graphics);
    virtual ~qoResizableObject() = default;

    // A rectangle not above twice the corner size grows to twice it plus one (written back); then the nine
    // pieces in the opaque white colour, at the depth.
    void Draw(qoRect& rect, float depth);

    bool IsValid() const { return m_Valid; }
    float GetCornerSize() const { return m_CornerSize; }
    uint16_t GetPieceGraphic(uint32_t piece) const { return piece < s_Pieces ? m_Pieces[piece][0] : 0xFFFF; }
    uint16_t GetPieceFrame(uint32_t piece) const { return piece < s_Pieces ? m_Pieces[piece][1] : 0xFFFF; }
    uint32_t GetColor() const { return m_Color; }

private:
    qoGraphicCtrl& m_Graphics;
    uint16_t m_Pieces[s_Pieces][2];
    uint32_t m_Color = 0xFFFFFFFFu;
    float m_CornerSize = 20.0f;
    bool m_Valid = true;
};
