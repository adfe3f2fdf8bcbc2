// qxtpGridItemFactory: the choice of a property's row by its restriction or its value type.
#include "qxtpGridItemFactory.h"

#include "qkBoost.h"
#include "qkMem.h"
#include "qkString.h"
#include "qpIterator.h"
#include "qpMultipleVariable.h"
#include "qpRestrictionDirectory.h"
#include "qpRestrictionEnum.h"
#include "qpRestrictionFile.h"
#include "qpValueTypes.h"
#include "qpVariable.h"
#include "qxtpCheckBoxItem.h"
#include "qxtpCheckBoxList.h"
#include "qxtpColorItem.h"
#include "qxtpComboItem.h"
#include "qxtpDirectoryItem.h"
#include "qxtpFileItem.h"
#include "qxtpFloatItem.h"
#include "qxtpPropertyGridItem.h"
#include "qxtpSpinnerItem.h"

#include <vector>

// Picks and builds the row class for a property, and publishes one factory through a global
// pointer and two function hooks. CreateItem finds the variable, tries CreateByRestriction and
// falls back to CreateByType, then binds the row to the iterator. CreateArrayItems does the same
// for each element of a vector. Both creation methods are virtual, so a derived factory changes
// what the hooks make as well.
qxtpCreateByTypeHook g_qxtpCreateByType = nullptr;
qxtpCreateByRestrictionHook g_qxtpCreateByRestriction = nullptr;

namespace {

// Not owned: the constructor sets it and the destructor clears it.
qxtpGridItemFactory* g_Factory = nullptr;

std::unique_ptr<qxtpPropertyGridItem> CreateByTypeHook(uint32_t type, const qkString& caption, qpIterator& iterator,
                                                       qpVariable* variable)
{
    return g_Factory != nullptr ? g_Factory->CreateByType(type, caption, iterator, variable) : nullptr;
}

std::unique_ptr<qxtpPropertyGridItem> CreateByRestrictionHook(const qkString& caption, qpIterator& iterator,
                                                              qpVariable* variable)
{
    return g_Factory != nullptr ? g_Factory->CreateByRestriction(caption, iterator, variable) : nullptr;
}

// The variable an operation looks at: the one given, else the iterator's; of several merged objects, the
// first object's.
qpVariable* WorkVariable(qpIterator& iterator, qpVariable* variable)
{
    // The result can be null, when nothing was passed and the iterator is not valid, so callers
    // test it before use.
    if (variable == nullptr)
        variable = iterator.IsValid() ? iterator.GetVariable() : nullptr;
    if (variable != nullptr && variable->IsMultiple())
        variable = static_cast<qpMultipleVariable*>(variable)->GetObjectVariable(0);
    return variable;
}

} // namespace

qxtpGridItemFactory::qxtpGridItemFactory()
{
    // The latest factory made takes over the publication from an earlier one.
    g_Factory = this;
    g_qxtpCreateByType = &CreateByTypeHook;
    g_qxtpCreateByRestriction = &CreateByRestrictionHook;
}

qxtpGridItemFactory::~qxtpGridItemFactory()
{
    // If factory B was made after A, destroying A leaves B published; only the published factory
    // clears the pointer and the hooks.
    if (g_Factory == this)
    {
        g_Factory = nullptr;
        g_qxtpCreateByType = nullptr;
        g_qxtpCreateByRestriction = nullptr;
    }
}

qxtpGridItemFactory* qxtpGridItemFactory::Get()
{
    return g_Factory;
}

std::unique_ptr<qxtpPropertyGridItem> qxtpGridItemFactory::CreateItem(qpIterator& iterator)
{
    qpVariable* given = iterator.IsValid() ? iterator.GetVariable() : nullptr;
    qpVariable* work = WorkVariable(iterator, given);
    // Checked before any row is made, since both pointers are dereferenced below.
    if (given == nullptr || work == nullptr)
        return nullptr;
    const qkString caption(iterator.GetName());
    std::unique_ptr<qxtpPropertyGridItem> item;
    // A restriction found only on the merged variable passes this test, but CreateByRestriction
    // looks at the first object's variable, returns null, and the type decides. Vectors skip this
    // step because their restriction is meant for their elements.
    if (given->GetRestriction().get() != nullptr || work->GetRestriction().get() != nullptr)
        if (!qpIsVectorType(work->GetType()))
            item = CreateByRestriction(caption, iterator, work);
    // The fallback must give a row: the result is bound without a null check, so an override of
    // CreateByType may not return null.
    if (item == nullptr)
        item = CreateByType(work->GetType(), caption, iterator, work);
    // A row of merged objects edits all of them.
    item->Bind(iterator);
    return item;
}

void qxtpGridItemFactory::CreateArrayItems(qxtpPropertyGridItem& parent, qpIterator& iterator)
{
    // For merged objects the element rows come from the first object's vector.
    qpVariable* vector = WorkVariable(iterator, nullptr);
    if (vector == nullptr)
        return;
    const boost::shared_ptr<qpRestriction>& restriction = vector->GetRestriction();
    qkString caption;
    for (uint32_t index = 0;; ++index)
    {
        // The vector's size is not asked for; the first index without an element ends the loop, so
        // an empty vector adds no rows.
        qpVariable* element = vector->GetElement(index);
        if (element == nullptr)
            return;
        // The element needs the vector's restriction set on it before the row is made, because
        // CreateByRestriction reads it from the variable it is given.
        if (restriction.get() != nullptr)
            element->SetRestriction(restriction);
        // A vector named "Points" gives "Points[0]", "Points[1]" and so on.
        caption.Sprintf("%s[%d]", iterator.GetName(), static_cast<int32_t>(index));
        std::unique_ptr<qxtpPropertyGridItem> item;
        if (restriction.get() != nullptr)
            item = CreateByRestriction(caption, iterator, element);
        if (item == nullptr)
            item = CreateByType(vector->GetElementType(), caption, iterator, element);
        // The index lives only in the caption.
        item->Bind(iterator);
        item->SetValueColor(parent.GetValueColor());
        item->SetReadOnly(parent.IsReadOnly());
        parent.AddChild(std::move(item));
        // The loop owns the element and frees it once its text has been read. File and folder rows
        // keep a plain pointer to the restriction, which the vector's shared pointer still holds.
        qkDELETE(element);
    }
}

std::unique_ptr<qxtpPropertyGridItem> qxtpGridItemFactory::CreateByType(uint32_t type, const qkString& caption,
                                                                        qpIterator& iterator, qpVariable* variable)
{
    qpVariable* work = WorkVariable(iterator, variable);
    std::unique_ptr<qxtpPropertyGridItem> item;
    // A vector's own row is treated as a string and so gets the plain text row of the default
    // case.
    switch (qpIsVectorType(type) ? qpTYPE_STRING : type)
    {
    case qpTYPE_S64:
    case qpTYPE_U64:
    case qpTYPE_U32:
    case qpTYPE_U16:
    case qpTYPE_U8:
    case qpTYPE_S32:
    case qpTYPE_S16:
    case qpTYPE_S8:
        item = std::make_unique<qxtpSpinnerItem>(caption);
        break;
    case qpTYPE_BOOL:
        item = std::make_unique<qxtpCheckBoxItem>(caption);
        break;
    case qpTYPE_F32:
    case qpTYPE_F64:
        item = std::make_unique<qxtpFloatItem>(caption);
        break;
    case qpTYPE_ENUM: {
        qkEnum::ValueMap::const_iterator begin, end;
        // The iterators are used only when the call succeeds. The names then become choices in the
        // map's order, and the numeric values are not kept in the row.
        if (work != nullptr && work->GetEnumNamesByValue(begin, end))
        {
            auto combo = std::make_unique<qxtpComboItem>(caption);
            for (auto it = begin; it != end; ++it)
                combo->GetChoices().push_back(it->second);
            item = std::move(combo);
        }
        else
            // An enumeration that gives no names is edited as its text.
            item = std::make_unique<qxtpPropertyGridItem>(caption);
        break;
    }
    case qpTYPE_COLOR:
        item = std::make_unique<qxtpColorItem>(caption);
        break;
    default:
        item = std::make_unique<qxtpPropertyGridItem>(caption);
        break;
    }
    // Every row made by type shows the object's value in its own form at once.
    qkString text;
    // Without a variable, or when its value has no text form, the row is still returned, just
    // without a text set here.
    if (work != nullptr && work->ToString(text))
        item->SetValue(text);
    return item;
}

std::unique_ptr<qxtpPropertyGridItem>
qxtpGridItemFactory::CreateByRestriction(const qkString& caption, qpIterator& iterator, qpVariable* variable)
{
    qpVariable* work = WorkVariable(iterator, variable);
    // A null result tells the caller to choose the row by type, so it is not an error.
    if (work == nullptr || work->GetRestriction().get() == nullptr)
        return nullptr;
    qpRestriction* restriction = work->GetRestriction().get();
    switch (restriction->GetKind())
    {
    case qpRESTRICTION_FILE: {
        auto* file = static_cast<qpRestrictionFile*>(restriction);
        auto item = std::make_unique<qxtpFileItem>(caption, file);
        // No list exists until the folder has been listed; the row then starts without choices.
        if (file->GetList().get() != nullptr)
            item->SetChoices(file->GetList()->m_Entries);
        qkString text;
        // The qualified call goes straight to the base row's SetValue and bypasses virtual
        // dispatch.
        if (work->ToString(text))
            item->qxtpPropertyGridItem::SetValue(text);
        return item;
    }
    case qpRESTRICTION_DIRECTORY: {
        auto* folder = static_cast<qpRestrictionDirectory*>(restriction);
        auto item = std::make_unique<qxtpDirectoryItem>(caption, folder);
        if (folder->GetList().get() != nullptr)
            item->SetChoices(folder->GetList()->m_Entries);
        qkString text;
        if (work->ToString(text))
            item->qxtpPropertyGridItem::SetValue(text);
        return item;
    }
    case qpRESTRICTION_ENUM: {
        auto item = std::make_unique<qxtpComboItem>(caption);
        // The choices come from the restriction itself, not from the variable's enumeration names.
        for (const qkString& name : static_cast<qpRestrictionEnum*>(restriction)->GetValues())
            item->GetChoices().push_back(name);
        return item;
    }
    case qpRESTRICTION_ENUM_BITFIELD: {
        auto item = std::make_unique<qxtpCheckBoxList>(caption);
        std::vector<qxtpCheckBoxList::Pair> pairs;
        qkEnum::ValueMap::const_iterator begin, end;
        // Each pair joins a bit value with its name; if the variable gives no names, the check
        // list is made with no pairs.
        if (work->GetEnumNamesByValue(begin, end))
            for (auto it = begin; it != end; ++it)
                pairs.emplace_back(it->first, it->second);
        item->SetPairs(pairs);
        return item;
    }
    default:
        // Limits leave the row to the type; they act when a value is written.
        return nullptr;
    }
}
