// qpFactories: one factory per value type and restriction kind.
#include "qpFactories.h"

#include "qpRestrictionDirectory.h"
#include "qpRestrictionEnum.h"
#include "qpRestrictionEnumBitField.h"
#include "qpRestrictionFile.h"
#include "qpRestrictionLimit.h"
#include "qpValueVariable.h"

namespace {

// Each instantiation is a plain function without parameters, so that its address fits the
// qpVariableFactory pointer of the table below.
template <class T> qpVariable* NewValue()
{
    // T{} value-initialises, so a number starts at 0 and a bool at false instead of holding an
    // indeterminate value.
    return qkNEW(qkMEM_CAT_PROPERTIES, qpValueVariable<T>, T{}, uint8_t{0});
}

// T must derive from qpRestriction and be constructible without arguments; a class that is not
// fails to compile at its row in s_Restrictions.
template <class T> qpRestriction* NewRestriction()
{
    return qkNEW(qkMEM_CAT_PROPERTIES, T);
}

// Name and type are paired by hand: every factory has the same pointer type, so the compiler
// accepts a row whose text and template argument disagree. "s32", for instance, must stand beside
// int32_t. The string vector is built as qkVString, while the other vector rows name qkVector
// directly. qkBool has no vector row. Moving a row changes the registration order.
const qpVariableFactoryEntry s_Variables[] = {
    {"qkBool", NewValue<bool>},
    {"qkString", NewValue<qkString>},
    {"qkVector<qkString>", NewValue<qkVString>},
    {"qkUniString", NewValue<qkUniString>},
    {"qkVector<qkUniString>", NewValue<qkVector<qkUniString>>},
    {"s32", NewValue<int32_t>},
    {"qkVector<s32>", NewValue<qkVector<int32_t>>},
    {"f32", NewValue<float>},
    {"qkVector<f32>", NewValue<qkVector<float>>},
    {"s64", NewValue<int64_t>},
    {"qkVector<s64>", NewValue<qkVector<int64_t>>},
    {"u64", NewValue<uint64_t>},
    {"qkVector<u64>", NewValue<qkVector<uint64_t>>},
    {"u32", NewValue<uint32_t>},
    {"qkVector<u32>", NewValue<qkVector<uint32_t>>},
    {"s16", NewValue<int16_t>},
    {"qkVector<s16>", NewValue<qkVector<int16_t>>},
    {"u16", NewValue<uint16_t>},
    {"qkVector<u16>", NewValue<qkVector<uint16_t>>},
    {"s8", NewValue<int8_t>},
    {"qkVector<s8>", NewValue<qkVector<int8_t>>},
    {"u8", NewValue<uint8_t>},
    {"qkVector<u8>", NewValue<qkVector<uint8_t>>},
    {"f64", NewValue<double>},
    {"qkVector<f64>", NewValue<qkVector<double>>},
    {"qgColor", NewValue<qgColor>},
    {"qkVector<qgColor>", NewValue<qkVector<qgColor>>},
    {"P4f", NewValue<qpP4f>},
    {"qkVector<P4f>", NewValue<qkVector<qpP4f>>},
    {"P3f", NewValue<qpP3f>},
    {"qkVector<P3f>", NewValue<qkVector<qpP3f>>},
    {"P2f", NewValue<qpP2f>},
    {"qkVector<P2f>", NewValue<qkVector<qpP2f>>},
    {"P4u32", NewValue<qpP4u32>},
    {"qkVector<P4u32>", NewValue<qkVector<qpP4u32>>},
    {"P3u32", NewValue<qpP3u32>},
    {"qkVector<P3u32>", NewValue<qkVector<qpP3u32>>},
    {"P2u32", NewValue<qpP2u32>},
    {"qkVector<P2u32>", NewValue<qkVector<qpP2u32>>},
    {"P4s32", NewValue<qpP4s32>},
    {"qkVector<P4s32>", NewValue<qkVector<qpP4s32>>},
    {"P3s32", NewValue<qpP3s32>},
    {"qkVector<P3s32>", NewValue<qkVector<qpP3s32>>},
    {"P2s32", NewValue<qpP2s32>},
    {"qkVector<P2s32>", NewValue<qkVector<qpP2s32>>},
};

// Limits have one class per number type, hence three rows; a new kind needs its include above and
// a row here.
const qpRestrictionFactoryEntry s_Restrictions[] = {
    {"Enum", NewRestriction<qpRestrictionEnum>},
    {"File", NewRestriction<qpRestrictionFile>},
    {"Directory", NewRestriction<qpRestrictionDirectory>},
    {"Limit_f32", NewRestriction<qpRestrictionLimitF32>},
    {"Limit_s32", NewRestriction<qpRestrictionLimitS32>},
    {"Limit_u32", NewRestriction<qpRestrictionLimitU32>},
    {"EnumBitField", NewRestriction<qpRestrictionEnumBitField>},
};

} // namespace

// The table has static storage, so the pointer stays good for the whole run and the caller must
// not free it.
const qpVariableFactoryEntry* qpGetVariableFactories(uint32_t& count)
{
    // The division works only because s_Variables is a true array in this file; its 45 rows give
    // 45, and a new row is counted without further edits.
    count = static_cast<uint32_t>(sizeof(s_Variables) / sizeof(s_Variables[0]));
    return s_Variables;
}

// As with the variable table, count is overwritten whatever it held, and the rows remain owned by
// this file.
const qpRestrictionFactoryEntry* qpGetRestrictionFactories(uint32_t& count)
{
    count = static_cast<uint32_t>(sizeof(s_Restrictions) / sizeof(s_Restrictions[0]));
    return s_Restrictions;
}
