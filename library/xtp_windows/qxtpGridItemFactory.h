// qxtpGridItemFactory: chooses and makes the grid row that edits one property, by restriction or by type.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <memory>

class qpIterator;
class qpVariable;
class qxtpPropertyGridItem;

// One factory serves the whole editor: the first property grid makes it and it is published while it lives.
// A property with a restriction (and not a vector) gets the restriction's row when the kind has one (a list
// of names, a check list of bits, file and folder choosers); every other property gets its type's row. The
// variable of an operation is the one the iterator gives unless another is passed (a vector's element).
class qxtpGridItemFactory
{
public:
    qxtpGridItemFactory();
    virtual ~qxtpGridItemFactory();
    qxtpGridItemFactory(const qxtpGridItemFactory&) = delete;
    qxtpGridItemFactory& operator=(const qxtpGridItemFactory&) = delete;

    // The published factory, or null.
    static qxtpGridItemFactory* Get();

    // A new row for the property under the iterator; always one (null only when the iterator has no variable).
    std::unique_ptr<qxtpPropertyGridItem> CreateItem(qpIterator& iterator);
    // A son row per element of the vector under the iterator, added to the parent row.
    void CreateArrayItems(qxtpPropertyGridItem& parent, qpIterator& iterator);

    virtual std::unique_ptr<qxtpPropertyGridItem> CreateByType(uint32_t type, const qkString& caption,
                                                               qpIterator& iterator, qpVariable* variable = nullptr);
    // Null when the restriction's kind has no row of its own (limits, or none).
    virtual std::unique_ptr<qxtpPropertyGridItem> CreateByRestriction(const qkString& caption, qpIterator& iterator,
                                                                      qpVariable* variable = nullptr);
};

// The two process-wide creation hooks, calling the published factory; null while none is published.
using qxtpCreateByTypeHook = std::unique_ptr<qxtpPropertyGridItem> (*)(uint32_t type, const qkString& caption,
                                                                       qpIterator& iterator, qpVariable* variable);
using qxtpCreateByRestrictionHook = std::unique_ptr<qxtpPropertyGridItem> (*)(const qkString& caption,
                                                                              qpIterator& iterator,
                                                                              qpVariable* variable);
extern qxtpCreateByTypeHook g_qxtpCreateByType;
extern qxtpCreateByRestrictionHook g_qxtpCreateByRestriction;
