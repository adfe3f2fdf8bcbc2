// qoWidgetManager: the widget factory and the loading of widget definition files into the tree.
#include "qoWidgetManager.h"

#include "qkINI.h"
#include "qkReportError.h"
#include "qoGraphicCtrl.h"
#include "qoTexturePageBuilder.h"
#include "qoTexturePageSettings.h"
#include "qoWidget.h"
#include "qoWidgetType.h"

#include <cctype>
#include <cstdlib>

namespace {

// The tag in the message is fixed, so the helper serves CreateWidgetFromSection alone; each caller
// returns false right after it.
void ReportSection(const qkINI& ini, const qkString& section, const char* why)
{
    qkREPORT(qkERR_WARNING, "qoWidgetManager::CreateWidgetFromSection () : %s [%s] : %s", ini.GetFileName().c_str(),
             section.c_str(), why);
}

} // namespace

bool qoParseCellAddress(const qkString& text, int32_t& line, int32_t& cell)
{
    const char* c = text.c_str();
    if (c == nullptr || (*c != 'L' && *c != 'l'))
        return false;
    ++c;
    int32_t digits = 0;
    int64_t lineValue = 0;
    // The loop takes up to three digits although two are the limit, so that "L123i0" leaves it
    // with a count of 3 and is refused by the test below.
    while (std::isdigit(static_cast<unsigned char>(*c)) && digits < 3)
        lineValue = lineValue * 10 + (*c++ - '0'), ++digits;
    if (digits < 1 || digits > 2 || (*c != 'i' && *c != 'I'))
        return false;
    ++c;
    digits = 0;
    int64_t cellValue = 0;
    while (std::isdigit(static_cast<unsigned char>(*c)))
    {
        cellValue = cellValue * 10 + (*c++ - '0');
        // A tenth digit ends the parse. Nine digits reach at most 999999999, which fits the
        // int32_t cast at the end.
        if (++digits > 9)
            return false;
    }
    if (digits == 0 || *c != 0)
        return false;
    line = static_cast<int32_t>(lineValue);
    cell = static_cast<int32_t>(cellValue);
    return true;
}

// Returns the id given by AddWidget, or -1 when the type has no creator or the creator yields
// nothing. The type is set before AddWidget, so the widget enters the tree already typed.
int32_t qoWidgetManager::CreateWidgetOfType(int32_t type, qoWidget* parent)
{
    const qoWidgetCreator creator = qoGetWidgetCreator(type);
    if (creator == nullptr)
        return -1;
    qoWidget* widget = creator();
    if (widget == nullptr)
        return -1;
    widget->SetTypeId(type);
    return AddWidget(widget, parent);
}

// The way to make a widget from code, without a definition section: SetCodeDefaults takes the
// place of LoadDefinition. A failed creation passes -1 to GetWidgetById, and the null test relies
// on that id finding no widget.
qoWidget* qoWidgetManager::CreateWidget(int32_t type, qoWidget* parent)
{
    qoWidget* widget = GetWidgetById(CreateWidgetOfType(type, parent));
    if (widget == nullptr)
        return nullptr;
    for (int32_t state = 0; state < 4; ++state)
        widget->SetTextureFrame(0, state);
    widget->SetCodeDefaults();
    return widget;
}

bool qoWidgetManager::CreateWidgets(qkINI& ini)
{
    return CreateWidgetsIn(ini, 0);
}

// Reads a file's own sections first and its includes after them, depth first. A section can
// therefore hang its widget under one from earlier in the same file or from the including file,
// but not under one that only an include defines.
bool qoWidgetManager::CreateWidgetsIn(qkINI& ini, uint32_t depth)
{
    bool result = true;
    for (uint32_t i = 0; i < ini.GetSectionCount(); ++i)
    {
        const qkString section = ini.GetSectionName(i);
        // A section whose name starts with # is passed over and does not count as a failure.
        if (!section.IsEmpty() && section[0] == '#')
            continue;
        if (!CreateWidgetFromSection(ini, section))
        {
            // The rest of this file is skipped; its includes are still read.
            result = false;
            break;
        }
    }
    // The top file has depth 0, so a file at MAX_INCLUDE_DEPTH still has its sections read, but
    // its includes are not followed.
    if (depth >= qkINI::MAX_INCLUDE_DEPTH)
        return result;
    // The recursive call stands left of the && so that it runs even when result is already false;
    // the other way round, one failed file would skip all the includes after it.
    for (uint32_t i = 0; i < ini.GetIncludeCount(); ++i)
        if (qkINI* include = ini.GetInclude(i))
            result = CreateWidgetsIn(*include, depth + 1) && result;
    return result;
}

// Makes or finds the widget of one section and loads it. The steps depend on each other: the
// parent is needed to interpret EQUIVALENT, and the cell container must replace the parent before
// a widget is created.
bool qoWidgetManager::CreateWidgetFromSection(qkINI& ini, const qkString& sectionName)
{
    const char* section = sectionName.c_str();
    // GetCurrentValue belongs to the GetValue call just before it, so each value is copied out
    // before the next key is read.
    const qkString typeName = ini.GetValue(section, "TYPE", "NULL") ? ini.GetCurrentValue() : qkString("NULL");
    const uint32_t type = qoWidgetTypeFromName(typeName);
    const qkString parentName = ini.GetValue(section, "PARENT", "NULL") ? ini.GetCurrentValue() : qkString("NULL");
    qoWidget* parent = FindWidget(parentName);
    if (parent == nullptr)
    {
        ReportSection(ini, sectionName, "the PARENT is not defined before");
        return false;
    }
    const bool hasEquivalent = ini.GetValue(section, "EQUIVALENT", "");
    const qkString equivalent = hasEquivalent ? ini.GetCurrentValue() : qkString();
    // Under a list box, an EQUIVALENT starting with L is taken as a cell address and never as a
    // plain name. "List1" there fails to parse and the section is refused.
    if (hasEquivalent && parent->GetType() == qoWidget::Type_List && !equivalent.IsEmpty() &&
        (equivalent[0] == 'L' || equivalent[0] == 'l'))
    {
        int32_t line = 0;
        int32_t cell = 0;
        if (!qoParseCellAddress(equivalent, line, cell))
        {
            ReportSection(ini, sectionName, "the EQUIVALENT is not a cell address (L, the line, i, the cell)");
            return false;
        }
        // The lines are appended and the cell's type set even when the TYPE then fails below.
        qoWidget* container = parent->PrepareCell(line, cell, static_cast<int32_t>(type));
        if (container == nullptr)
        {
            ReportSection(ini, sectionName, "the list box has no cell of that address");
            return false;
        }
        parent = container;
    }
    if (type == qoWIDGET_TYPE_INVALID)
    {
        ReportSection(ini, sectionName, "unknown TYPE");
        return false;
    }
    // An EQUIVALENT that names an existing widget reuses it where it stands; the PARENT then only
    // had to exist. Otherwise a new widget is created under the parent or the cell container.
    qoWidget* widget = hasEquivalent ? FindWidget(equivalent) : nullptr;
    if (widget == nullptr)
    {
        widget = GetWidgetById(CreateWidgetOfType(static_cast<int32_t>(type), parent));
        if (widget == nullptr)
        {
            ReportSection(ini, sectionName, "no class of that TYPE is installed");
            return false;
        }
    }
    widget->LoadDefinition(ini, sectionName);
    // CreateParts runs only for a section without EQUIVALENT. It comes after LoadDefinition and
    // before LoadPartsDefinition, so the parts exist when their settings are read from the same
    // section.
    if (hasEquivalent)
        widget->SetEquivalentName(equivalent);
    else
        widget->CreateParts();
    widget->LoadPartsDefinition(ini, sectionName);
    return true;
}

bool qoWidgetManager::LoadDefinitionFile(const qkString& path, bool buildPages)
{
    return LoadDefinitionFile(path, qoTexturePageSettings(), buildPages);
}

// Only a file that cannot be loaded stops here. When a section fails, the widgets made so far are
// still sorted, the pages built if asked for and the hint frame made, and false is returned at the
// end.
bool qoWidgetManager::LoadDefinitionFile(const qkString& path, const qoTexturePageSettings& settings, bool buildPages)
{
    qkINI ini;
    if (!ini.Load(path, true, true))
    {
        qkREPORT(qkERR_WARNING, "qoWidgetManager::LoadDefinitionFile () : Cannot load file : %s", path.c_str());
        return false;
    }
    const bool result = CreateWidgets(ini);
    if (m_Root != nullptr)
        SortChildrenByZ(m_Root);
    if (buildPages)
        BuildTexturePages(settings);
    MakeHintFrame();
    return result;
}

void qoWidgetManager::BuildTexturePages()
{
    BuildTexturePages(qoTexturePageSettings());
}

// Without graphics nothing is done. The vertex buffer is created even when the settings name no
// definition file and the page builder is left out.
void qoWidgetManager::BuildTexturePages(const qoTexturePageSettings& settings)
{
    if (!m_Graphics)
        return;
    if (!settings.m_DefinitionFile.IsEmpty())
    {
        qoTexturePageBuilder builder(*m_Graphics);
        builder.Build(settings, m_Root);
    }
    m_Graphics->CreateVertexBuffer();
}

void qoWidgetManager::SortChildrenByZ(qoWidget* widget)
{
    if (widget != nullptr)
        widget->SortChildrenByZ();
}
