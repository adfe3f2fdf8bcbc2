// entWorldEditCommand: the makers, the serializer of each edit kind, the run and the sender check.
#include "entWorldEditCommand.h"

#include "appGameCommandsManager.h"
#include "entPosing.h"
#include "entStreamCounts.h"
#include "entWorldEdit.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "wdMessageCodes.h"

#include <cmath>

namespace {

// Moves values one way, as the stream's mode says, and keeps the first failure: a short read, a count larger
// than the bytes left, a float that is not a finite number, a prototype index outside the table.
class Mover
{
public:
    // The direction is fixed here for the whole record. Writing and reading then run through the
    // same functions, and m_Reading switches on the checks and the resizing that concern incoming
    // data.
    explicit Mover(qkStreamIO& stream) : m_Stream(stream), m_Reading(entIsReading(stream)) {}
    bool Reading() const { return m_Reading; }
    bool Ok() const { return m_Why == nullptr; }
    const char* Why() const { return m_Why; }

    // The first reason stays, as later ones could merely follow from it. The pointer alone is
    // kept, so the text must outlive the Mover; string literals do.
    void Fail(const char* why)
    {
        if (m_Why == nullptr)
            m_Why = why;
    }
    // After a failure this does nothing and leaves the value as it was. That lets Serialize move a
    // whole record field by field and ask once at the end whether it went well.
    void Raw(void* value, uint32_t size, uint32_t count)
    {
        if (!Ok())
            return;
        const uint32_t moved = m_Reading ? m_Stream.Read(value, size, count) : m_Stream.Write(value, size, count);
        if (moved != count)
            Fail("the record ends early");
    }
    void Word(int32_t& value) { Raw(&value, 4, 1); }
    void Word(uint32_t& value) { Raw(&value, 4, 1); }
    // A flag travels as one byte, and any byte other than 0 reads as true. After an earlier
    // failure the byte still holds the flag's own value, so the flag comes out unchanged.
    void Byte(bool& value)
    {
        uint8_t byte = value ? 1 : 0;
        Raw(&byte, 1, 1);
        value = byte != 0;
    }
    // The values must lie side by side in memory, as they move in one call. The finite test runs
    // on reading alone: a bad float is written out as it is, and the reading side then drops the
    // record.
    void Floats(float* values, uint32_t count)
    {
        Raw(values, 4, count);
        for (uint32_t i = 0; m_Reading && Ok() && i < count; ++i)
            if (!std::isfinite(values[i]))
                Fail("a float is not a finite number");
    }
    void Float(float& value) { Floats(&value, 1); }
    // Both overloads start at x and run on through the members after it, so the coordinates must
    // stay adjacent floats in P3f and P2f.
    void Point(P3f& p) { Floats(&p.x, 3); }
    void Point(P2f& p) { Floats(&p.x, 2); }
    // A count, checked when read against the bytes left for items of that size.
    void Count(uint32_t& count, uint32_t itemBytes)
    {
        Word(count);
        // With 100 bytes left and items of 24 bytes, a count of 4 passes and 5 fails. Dividing the
        // bytes left, rather than multiplying the count, keeps a huge count from overflowing 32
        // bits. The refused count stays in the variable, so the callers' loops must test Ok() too.
        if (m_Reading && Ok() && count > entBytesLeft(m_Stream) / itemBytes)
            Fail("a list is longer than the bytes left");
    }
    void Text(qkString& text)
    {
        if (Ok() && !text.Serialize(m_Stream))
            Fail("a string is short or bad");
    }
    void Text(qkUniString& text)
    {
        if (Ok() && !text.Serialize(m_Stream))
            Fail("a string is short or bad");
    }
    // A prototype index: -1 (none) where the edit allows it, else one of the table.
    void Prototype(int32_t& index, bool noneAllowed)
    {
        Word(index);
        // The test needs the index just read, hence its place after Word. An index being written
        // is not looked up here.
        if (m_Reading && Ok() && !(noneAllowed && index == -1) && entPosing::FindPrototypeByIndex(index) == nullptr)
            Fail("a prototype index is outside the table");
    }
    void Pieces(qkVector<PosingRoadPiece>& pieces)
    {
        uint32_t count = uint32_t(pieces.size());
        // A piece is two points of three floats, 2 * 3 * 4 = 24 bytes. The number has to follow
        // the loop below when a field is added to the record.
        Count(count, 24);
        // The list grows after Count has accepted the number, so memory is reserved for no more
        // items than the remaining bytes could hold.
        if (m_Reading && Ok())
            pieces.resize(count);
        for (uint32_t i = 0; Ok() && i < count; ++i)
        {
            Point(pieces[i].m_Start);
            Point(pieces[i].m_End);
        }
    }
    void Polygon(qkVector<P2f>& points)
    {
        uint32_t count = uint32_t(points.size());
        Count(count, 8);
        if (m_Reading && Ok())
            points.resize(count);
        for (uint32_t i = 0; Ok() && i < count; ++i)
            Point(points[i]);
    }
    void Rect(entFootprintRect& rect)
    {
        // The eight numbers are gathered so that they move and are checked in one call. Their
        // order here must match the order in which they are put back below; when writing, the
        // rectangle simply gets its own values again.
        float values[8] = {rect.m_Origin.x, rect.m_Origin.y, rect.m_U.x,   rect.m_U.y,
                           rect.m_V.x,      rect.m_V.y,      rect.m_Width, rect.m_Depth};
        Floats(values, 8);
        rect.m_Origin = P2f(values[0], values[1]);
        rect.m_U = P2f(values[2], values[3]);
        rect.m_V = P2f(values[4], values[5]);
        rect.m_Width = values[6];
        rect.m_Depth = values[7];
    }
    void Matrices(qkVector<qmMatrix>& matrices)
    {
        uint32_t count = uint32_t(matrices.size());
        // A matrix is 16 floats of 4 bytes, 64 in all. The matrices made for a read are
        // placeholders that the loop overwrites element by element.
        Count(count, 64);
        if (m_Reading && Ok())
            matrices.assign(count, qmMatrix(true));
        for (uint32_t i = 0; Ok() && i < count; ++i)
            Floats(matrices[i].GetElements(), 16);
    }
    void Deck(srdRoadSubPiece& deck)
    {
        Point(deck.m_Start);
        Point(deck.m_End);
        uint32_t count = uint32_t(deck.m_Profile.size());
        // A profile entry is a height and a distance, 8 bytes together. The flags follow the list,
        // so they can be found only once every entry has been read.
        Count(count, 8);
        if (m_Reading && Ok())
            deck.m_Profile.resize(count);
        for (uint32_t i = 0; Ok() && i < count; ++i)
        {
            Float(deck.m_Profile[i].height);
            Float(deck.m_Profile[i].distance);
        }
        Word(deck.m_Flags);
    }
    // The order of these lines is the record's layout for both directions. A field added or moved
    // here changes writer and reader together, but machines that exchange strokes must then all
    // have the change. The player stands at the front because Serialize writes no player of its
    // own for this kind.
    void Stroke(tcBrushStroke& s)
    {
        Word(s.m_Player);
        Word(s.m_BrushId);
        Point(s.m_Footprint.m_Origin);
        Point(s.m_Footprint.m_EdgeA);
        Point(s.m_Footprint.m_EdgeB);
        Float(s.m_Footprint.m_Size);
        Word(s.m_Footprint.m_MinColumn);
        Word(s.m_Footprint.m_MinRow);
        Word(s.m_Footprint.m_MaxColumn);
        Word(s.m_Footprint.m_MaxRow);
        Point(s.m_Cursor);
        Float(s.m_Amount);
        Float(s.m_LevelHeight);
        Byte(s.m_Mask.m_On);
        Byte(s.m_Mask.m_Invert);
        Byte(s.m_Mask.m_Closed);
        Polygon(s.m_Mask.m_Outline);
        Point(s.m_Mask.m_Centre);
        Float(s.m_Mask.m_RadiusSquared);
        Word(s.m_TextureGroup);
        Word(s.m_TextureLayer);
        Word(s.m_TextureVariant);
        Word(s.m_Seed);
        Byte(s.m_Click);
        Byte(s.m_RemoveBuildings);
        uint32_t count = uint32_t(s.m_Trees.size());
        // A tree takes 16 bytes: 4 for the index, 8 for the point and 4 for the rotation.
        Count(count, 16);
        if (m_Reading && Ok())
            s.m_Trees.resize(count);
        for (uint32_t i = 0; Ok() && i < count; ++i)
        {
            // The index moves as a plain word, without the table check of Prototype. One bad tree
            // therefore does not cost the whole stroke; PlantTrees skips it when the stroke is
            // applied.
            Word(s.m_Trees[i].m_PrototypeIndex);
            Point(s.m_Trees[i].m_Point);
            Float(s.m_Trees[i].m_Rotation);
        }
    }

private:
    qkStreamIO& m_Stream;
    bool m_Reading;
    const char* m_Why = nullptr;
};

// The common start of the makers below. Each then fills the fields its kind uses, and the rest
// keep their defaults. The makers check nothing: that happens when the record is read and when the
// edit runs.
entWorldEditCommand Make(uint32_t kind, int32_t player)
{
    entWorldEditCommand command;
    command.m_Kind = kind;
    command.m_Player = player;
    return command;
}

// This machine's price of an edit, the one sent logged when it differs.
float OwnPrice(const char* edit, int32_t player, float sent, float own)
{
    // The price sent serves the log and nothing else; the result is this machine's own. The
    // comparison is exact while the log shows whole numbers, so 100.2 against 100.4 is logged as
    // 100 and 100.
    if (own != sent)
        qkREPORT(wdMSG_INFO, "%s for player %d was sent at %.0f; it costs %.0f", edit, player, double(sent),
                 double(own));
    return own;
}

} // namespace

// What a flag slot means depends on the kind. Here slots 0, 1 and 2 are extend, keepStart and
// keepTypes, and Run must hand them back in that order.
entWorldEditCommand entWorldEditCommand::LayRoadChain(int32_t player, const qkVector<PosingRoadPiece>& pieces,
                                                      int32_t roadType, bool extend, bool keepStart, bool keepTypes,
                                                      float cost)
{
    entWorldEditCommand c = Make(entEDIT_LAY_ROAD_CHAIN, player);
    c.m_Pieces = pieces;
    c.m_RoadType = roadType;
    c.m_Flags[0] = extend;
    c.m_Flags[1] = keepStart;
    c.m_Flags[2] = keepTypes;
    c.m_Cost = cost;
    return c;
}

// The bridge travels as a prototype index, since a pointer has no meaning on another machine. Run
// looks the prototype up again from the index.
entWorldEditCommand entWorldEditCommand::LayBridge(int32_t player, int32_t prototypeIndex, int32_t roadType,
                                                   const srdRoadSubPiece& deck, float cost)
{
    entWorldEditCommand c = Make(entEDIT_LAY_BRIDGE, player);
    c.m_PrototypeIndex = prototypeIndex;
    c.m_RoadType = roadType;
    c.m_Deck = deck;
    c.m_Cost = cost;
    return c;
}

entWorldEditCommand entWorldEditCommand::RetypeRoadSegment(int32_t player, uint32_t segment, int32_t roadType,
                                                           float cost)
{
    entWorldEditCommand c = Make(entEDIT_RETYPE_ROAD_SEGMENT, player);
    c.m_Serial = segment;
    c.m_RoadType = roadType;
    c.m_Cost = cost;
    return c;
}

entWorldEditCommand entWorldEditCommand::RemoveRoadSegment(int32_t player, uint32_t segment, float cost)
{
    entWorldEditCommand c = Make(entEDIT_REMOVE_ROAD_SEGMENT, player);
    c.m_Serial = segment;
    c.m_Cost = cost;
    return c;
}

// The carpet's identifier shares m_Serial with the segment and entity identifiers of other kinds,
// and the motif shares m_Text with the district's name. The edit's laid result has no counterpart
// in the command, so whoever issues it does not get the new carpet's identifier back this way.
entWorldEditCommand entWorldEditCommand::LayCarpet(int32_t player, const qkVector<P2f>& polygon, float height,
                                                   const qkString& motif, int32_t prototypeIndex, float rotation,
                                                   bool removeInside, float cost, uint32_t carpetId)
{
    entWorldEditCommand c = Make(entEDIT_LAY_CARPET, player);
    c.m_Polygon = polygon;
    c.m_Height = height;
    c.m_Text = motif;
    c.m_PrototypeIndex = prototypeIndex;
    c.m_Rotation = rotation;
    c.m_Flags[0] = removeInside;
    c.m_Cost = cost;
    c.m_Serial = carpetId;
    return c;
}

entWorldEditCommand entWorldEditCommand::TradeDistrict(int32_t player, const char* district, bool buy, float price)
{
    entWorldEditCommand c = Make(entEDIT_TRADE_DISTRICT, player);
    // A null name is replaced before the text is assigned, so no null pointer reaches the string.
    c.m_Text = district != nullptr ? district : "";
    c.m_Flags[0] = buy;
    c.m_Cost = price;
    return c;
}

entWorldEditCommand entWorldEditCommand::LayBorder(int32_t player, const P3f& from, const P3f& to)
{
    entWorldEditCommand c = Make(entEDIT_LAY_BORDER, player);
    c.m_From = from;
    c.m_To = to;
    return c;
}

// The position goes into m_From. m_To has no part in this kind and is not written to the stream.
entWorldEditCommand entWorldEditCommand::PlantTree(int32_t player, int32_t prototypeIndex, const P3f& position,
                                                   float rotation)
{
    entWorldEditCommand c = Make(entEDIT_PLANT_TREE, player);
    c.m_PrototypeIndex = prototypeIndex;
    c.m_From = position;
    c.m_Rotation = rotation;
    return c;
}

entWorldEditCommand entWorldEditCommand::FlattenTerrain(int32_t player, const entFootprintRect& footprint, float margin,
                                                        float smoothing, float height, float cost)
{
    entWorldEditCommand c = Make(entEDIT_FLATTEN_TERRAIN, player);
    c.m_Rect = footprint;
    c.m_Margin = margin;
    c.m_Smoothing = smoothing;
    c.m_Height = height;
    c.m_Cost = cost;
    return c;
}

// The roads use the same list as a road chain and the block the same rectangle as a flattening, so
// a change to the layout in Pieces or Rect affects both kinds.
entWorldEditCommand entWorldEditCommand::BuildHousingBlock(int32_t player, int32_t prototypeIndex,
                                                           const qkVector<PosingRoadPiece>& roads, int32_t roadType,
                                                           const qkVector<qmMatrix>& houses,
                                                           const entFootprintRect& block, float cost)
{
    entWorldEditCommand c = Make(entEDIT_BUILD_HOUSING_BLOCK, player);
    c.m_PrototypeIndex = prototypeIndex;
    c.m_Pieces = roads;
    c.m_RoadType = roadType;
    c.m_Houses = houses;
    c.m_Rect = block;
    c.m_Cost = cost;
    return c;
}

// The piece is split over m_From and m_To and the half width goes into m_Margin; Run joins the two
// points into a piece again.
entWorldEditCommand entWorldEditCommand::RemoveCoveredEntities(int32_t player, const PosingRoadPiece& piece,
                                                               float halfWidth)
{
    entWorldEditCommand c = Make(entEDIT_REMOVE_COVERED_ENTITIES, player);
    c.m_From = piece.m_Start;
    c.m_To = piece.m_End;
    c.m_Margin = halfWidth;
    return c;
}

// No cost is taken or sent, because the edit works out the destruction cost from the segment
// itself.
entWorldEditCommand entWorldEditCommand::DemolishRoadSegment(int32_t player, uint32_t segment)
{
    entWorldEditCommand c = Make(entEDIT_DEMOLISH_ROAD_SEGMENT, player);
    c.m_Serial = segment;
    return c;
}

entWorldEditCommand entWorldEditCommand::DemolishCarpet(int32_t player, uint32_t carpet)
{
    entWorldEditCommand c = Make(entEDIT_DEMOLISH_CARPET, player);
    c.m_Serial = carpet;
    return c;
}

entWorldEditCommand entWorldEditCommand::RemoveEntity(int32_t player, uint32_t guid)
{
    entWorldEditCommand c = Make(entEDIT_REMOVE_ENTITY, player);
    c.m_Serial = guid;
    return c;
}

// The player comes from the stroke, so the command and the stroke name the same one. RefusalFor
// compares the command's player, while the edit acts for the stroke's.
entWorldEditCommand entWorldEditCommand::ApplyBrushStroke(const tcBrushStroke& stroke)
{
    entWorldEditCommand c = Make(entEDIT_APPLY_BRUSH_STROKE, stroke.m_Player);
    c.m_Stroke = stroke;
    return c;
}

// The amount borrows the cost field, though it is credited to the player and not paid.
entWorldEditCommand entWorldEditCommand::TakeLoan(int32_t player, float amount)
{
    entWorldEditCommand c = Make(entEDIT_TAKE_LOAN, player);
    c.m_Cost = amount;
    return c;
}

entWorldEditCommand entWorldEditCommand::RenameCity(int32_t player, const qkUniString& name)
{
    entWorldEditCommand c = Make(entEDIT_RENAME_CITY, player);
    c.m_Name = name;
    return c;
}

// The order is not checked here or on reading; an unknown one is refused by the edit.
entWorldEditCommand entWorldEditCommand::OrderHelicopter(int32_t player, uint32_t building, int32_t order,
                                                         uint32_t target)
{
    entWorldEditCommand c = Make(entEDIT_ORDER_HELICOPTER, player);
    c.m_Serial = building;
    c.m_Order = order;
    c.m_Target = target;
    return c;
}

// Reads or writes the command, as the stream's mode says, through one list of moves per kind. The
// work is done on a copy: a blank one for reading, taken over at the end if everything was good,
// so that a bad record leaves this command untouched. Writing starts from the command's own
// values. A failed write may leave part of the record in the stream.
bool entWorldEditCommand::Serialize(qkStreamIO& stream)
{
    entWorldEditCommand c = entIsReading(stream) ? entWorldEditCommand() : *this;
    Mover m(stream);
    m.Word(c.m_Kind);
    // The kind decides the layout of all that follows, so it is checked before anything else
    // moves. The test holds for writing too: a command without a kind fails here. It counts every
    // number from the one after entEDIT_NONE up to entEDIT_LAST as known, so a new last kind must
    // move entEDIT_LAST.
    if (m.Ok() && (c.m_Kind == entEDIT_NONE || c.m_Kind > entEDIT_LAST))
        m.Fail("the edit kind is unknown");
    if (c.m_Kind != entEDIT_APPLY_BRUSH_STROKE)
        m.Word(c.m_Player);
    // The carpet record below carries flag 0 through this word. It is set before the switch so
    // that a write sends the present flag; a read replaces it.
    int32_t word = c.m_Flags[0] ? 1 : 0;
    switch (c.m_Kind)
    {
    case entEDIT_LAY_ROAD_CHAIN:
        m.Pieces(c.m_Pieces);
        m.Word(c.m_RoadType);
        m.Byte(c.m_Flags[0]);
        m.Byte(c.m_Flags[1]);
        m.Byte(c.m_Flags[2]);
        m.Float(c.m_Cost);
        break;
    case entEDIT_LAY_BRIDGE:
        m.Prototype(c.m_PrototypeIndex, false);
        m.Word(c.m_RoadType);
        m.Deck(c.m_Deck);
        m.Float(c.m_Cost);
        break;
    case entEDIT_RETYPE_ROAD_SEGMENT:
        m.Word(c.m_Serial);
        m.Word(c.m_RoadType);
        m.Float(c.m_Cost);
        break;
    case entEDIT_REMOVE_ROAD_SEGMENT:
        m.Word(c.m_Serial);
        m.Float(c.m_Cost);
        break;
    case entEDIT_LAY_CARPET:
        // The carpet-field record's layout: the remove-inside flag as a word.
        m.Polygon(c.m_Polygon);
        m.Float(c.m_Height);
        m.Text(c.m_Text);
        m.Prototype(c.m_PrototypeIndex, true);
        m.Float(c.m_Rotation);
        m.Word(word);
        c.m_Flags[0] = word != 0;
        m.Float(c.m_Cost);
        m.Word(c.m_Serial);
        break;
    case entEDIT_TRADE_DISTRICT:
        m.Text(c.m_Text);
        m.Byte(c.m_Flags[0]);
        m.Float(c.m_Cost);
        break;
    case entEDIT_LAY_BORDER:
        m.Point(c.m_From);
        m.Point(c.m_To);
        break;
    case entEDIT_PLANT_TREE:
        m.Prototype(c.m_PrototypeIndex, false);
        m.Point(c.m_From);
        m.Float(c.m_Rotation);
        break;
    case entEDIT_FLATTEN_TERRAIN:
        m.Rect(c.m_Rect);
        m.Float(c.m_Margin);
        m.Float(c.m_Smoothing);
        m.Float(c.m_Height);
        m.Float(c.m_Cost);
        break;
    case entEDIT_BUILD_HOUSING_BLOCK:
        m.Prototype(c.m_PrototypeIndex, false);
        m.Pieces(c.m_Pieces);
        m.Word(c.m_RoadType);
        m.Matrices(c.m_Houses);
        m.Rect(c.m_Rect);
        m.Float(c.m_Cost);
        break;
    case entEDIT_REMOVE_COVERED_ENTITIES:
        m.Point(c.m_From);
        m.Point(c.m_To);
        m.Float(c.m_Margin);
        break;
    // These three share one layout: kind, player and identifier, 12 bytes in all. What the
    // identifier names follows from the kind.
    case entEDIT_DEMOLISH_ROAD_SEGMENT:
    case entEDIT_DEMOLISH_CARPET:
    case entEDIT_REMOVE_ENTITY:
        m.Word(c.m_Serial);
        break;
    case entEDIT_APPLY_BRUSH_STROKE:
        m.Stroke(c.m_Stroke);
        // On reading, the player inside the stroke becomes the command's. Without this the sender
        // check would compare the default player instead of the one the edit acts for.
        c.m_Player = c.m_Stroke.m_Player;
        break;
    case entEDIT_TAKE_LOAN:
        m.Float(c.m_Cost);
        break;
    case entEDIT_RENAME_CITY:
        m.Text(c.m_Name);
        break;
    case entEDIT_ORDER_HELICOPTER:
        m.Word(c.m_Serial);
        m.Word(c.m_Order);
        m.Word(c.m_Target);
        break;
    default:
        break;
    }
    // The one place where a failure is acted on; the moves after it did nothing. A failed read is
    // logged with its reason, a failed write is reported by the result alone.
    if (!m.Ok())
    {
        if (m.Reading())
            qkREPORT(wdMSG_WARNING, "entWorldEditCommand: a world edit of kind %u is dropped: %s", c.m_Kind, m.Why());
        return false;
    }
    // The command changes here in one step, after the whole record has been accepted.
    if (m.Reading())
        *this = c;
    return true;
}

// With a commands manager the edit is handed to it, and the result is the manager's answer.
// Without one the edit runs here at once.
bool entWorldEditCommand::Issue() const
{
    appGameCommandsManager* commands = appGameCommandsManager::Get();
    return commands != nullptr ? commands->WorldEdit(*this) : Run();
}

// Hands the fields of the kind to the matching function of entWorldEdit and returns its answer.
// The fields must be taken as the maker filled them. The sender is not checked here; that is
// RefusalFor, which a caller has to ask beforehand.
bool entWorldEditCommand::Run() const
{
    switch (m_Kind)
    {
    case entEDIT_LAY_ROAD_CHAIN:
        return entWorldEdit::LayRoadChain(m_Player, m_Pieces, m_RoadType, m_Flags[0], m_Flags[1], m_Flags[2], m_Cost);
    case entEDIT_LAY_BRIDGE:
        return entWorldEdit::LayBridge(m_Player, entPosing::FindPrototypeByIndex(m_PrototypeIndex), m_RoadType, m_Deck,
                                       m_Cost);
    case entEDIT_RETYPE_ROAD_SEGMENT:
        return entWorldEdit::RetypeRoadSegment(m_Player, m_Serial, m_RoadType, m_Cost);
    case entEDIT_REMOVE_ROAD_SEGMENT:
        return entWorldEdit::RemoveRoadSegment(m_Player, m_Serial, m_Cost);
    case entEDIT_LAY_CARPET: {
        // The carpet and its building at this machine's price.
        const entPosing* posing = entPosing::Get();
        float cost = m_Cost;
        // The price is worked out anew only for a sent cost that is a finite number and not
        // negative. If 500 was sent and the carpet costs 620 here, both are logged and 620 is
        // passed on. A cost of -5 is passed on as it came, so that LayCarpet refuses it instead of
        // having it hidden by a good price.
        if (posing != nullptr && std::isfinite(cost) && cost >= 0.0f)
            cost = OwnPrice("A carpet field", m_Player, m_Cost,
                            posing->PriceCarpetField(entPosing::FindPrototypeByIndex(m_PrototypeIndex), m_Polygon));
        return entWorldEdit::LayCarpet(m_Player, m_Polygon, m_Height, m_Text, m_PrototypeIndex, m_Rotation, m_Flags[0],
                                       cost, m_Serial);
    }
    case entEDIT_TRADE_DISTRICT:
        return entWorldEdit::TradeDistrict(m_Player, m_Text.c_str(), m_Flags[0], m_Cost);
    case entEDIT_LAY_BORDER:
        return entWorldEdit::LayBorder(m_Player, m_From, m_To);
    case entEDIT_PLANT_TREE:
        return entWorldEdit::PlantTree(m_Player, m_PrototypeIndex, m_From, m_Rotation);
    case entEDIT_FLATTEN_TERRAIN:
        return entWorldEdit::FlattenTerrain(m_Player, m_Rect, m_Margin, m_Smoothing, m_Height, m_Cost);
    case entEDIT_BUILD_HOUSING_BLOCK: {
        const entPosing* posing = entPosing::Get();
        const proPrototype* prototype = entPosing::FindPrototypeByIndex(m_PrototypeIndex);
        float cost = m_Cost;
        // As for the carpet, a bad cost goes through unchanged. The prototype must be tested as
        // well, because the price takes it by reference; without one the sent cost is kept and the
        // edit gets the index to refuse.
        if (posing != nullptr && prototype != nullptr && std::isfinite(cost) && cost >= 0.0f)
            cost = OwnPrice("A housing block", m_Player, m_Cost,
                            posing->PriceHousingBlock(*prototype, m_Houses.size(), m_Pieces));
        return entWorldEdit::BuildHousingBlock(m_Player, m_PrototypeIndex, m_Pieces, m_RoadType, m_Houses, m_Rect,
                                               cost);
    }
    case entEDIT_REMOVE_COVERED_ENTITIES:
        return entWorldEdit::RemoveCoveredEntities(m_Player, PosingRoadPiece{m_From, m_To}, m_Margin);
    case entEDIT_DEMOLISH_ROAD_SEGMENT:
        return entWorldEdit::DemolishRoadSegment(m_Player, m_Serial);
    case entEDIT_DEMOLISH_CARPET:
        return entWorldEdit::DemolishCarpet(m_Player, m_Serial);
    case entEDIT_REMOVE_ENTITY:
        return entWorldEdit::RemoveEntity(m_Player, m_Serial);
    case entEDIT_APPLY_BRUSH_STROKE:
        // The stroke carries its own player, so m_Player is not passed.
        return entWorldEdit::ApplyBrushStroke(m_Stroke);
    case entEDIT_TAKE_LOAN:
        return entWorldEdit::TakeLoan(m_Player, m_Cost);
    case entEDIT_RENAME_CITY:
        return entWorldEdit::RenameCity(m_Player, m_Name);
    case entEDIT_ORDER_HELICOPTER:
        return entWorldEdit::OrderHelicopter(m_Player, m_Serial, m_Order, m_Target);
    default:
        return false;
    }
}

// Gives the reason why this sender may not have the edit, or null when nothing speaks against it.
// It looks at the present state of the world and changes nothing. A null result is no promise that
// the edit succeeds, since the edit makes its own checks when it runs.
const char* entWorldEditCommand::RefusalFor(int32_t sender) const
{
    // Stands before the switch, so it holds for every kind, including those without a case below.
    if (m_Player != sender)
        return "it names another player";
    const simTerritoryModule* territory = simTerritoryModule::Get();
    switch (m_Kind)
    {
    case entEDIT_RETYPE_ROAD_SEGMENT:
    case entEDIT_REMOVE_ROAD_SEGMENT:
    case entEDIT_DEMOLISH_ROAD_SEGMENT: {
        // A segment is the player's while it lies on no district held by another territory.
        const srdRoadManager* roads = srdRoadManager::Get();
        const srdMeshSegment* segment = roads != nullptr ? roads->FindSegmentBySerial(m_Serial) : nullptr;
        // A segment that is gone, or a game without territories, is no fault of the sender. The
        // edit is let through and deals with the missing segment itself.
        if (segment == nullptr || territory == nullptr)
            return nullptr;
        qkVector<P2f> points;
        // The test covers the segment's end points in the ground plane. A missing end is left out,
        // so the list can hold fewer than two points.
        for (const srdRoadMeshPoint* end : {segment->GetStart(), segment->GetEnd()})
            if (end != nullptr)
                points.emplace_back(end->GetPosition().x, end->GetPosition().y);
        return territory->FindForeignCellUnderRoad(points, 0.0f) != nullptr ? "the segment lies on another's district"
                                                                            : nullptr;
    }
    case entEDIT_TRADE_DISTRICT: {
        const simTerritoryCell* cell = territory != nullptr ? territory->FindCellByName(m_Text.c_str()) : nullptr;
        // A name that no district has is left to the edit in the same way.
        if (cell == nullptr)
            return nullptr;
        // A district is bought while free and sold while the player's.
        if (m_Flags[0] && cell->m_Owner != nullptr)
            return "the district is not free";
        if (!m_Flags[0] && !cell->IsPlayerOwned())
            return "the district is not the player's";
        return nullptr;
    }
    // The remaining kinds need no more than the matching player here.
    default:
        return nullptr;
    }
}
