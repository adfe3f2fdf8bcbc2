// gmoWorkerRows: the worker rows of the workplace and plant panels: a row a culture the building employs.
#include "gmoWorkerRows.h"

#include "entBase.h"
#include "gmoCloneWidgetTree.h"
#include "gmoFindWidget.h"
#include "gmoSelectionPanel.h"
#include "gmoUserValue.h"
#include "qkVector.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "simCulture.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Builds a grid of worker cases from one template case and fills it from a building's job record.
// Init must run first, as it finds and clones the widgets that Fill later shows or hides; Release
// forgets them. The culture's position in this list is the index used for the icons and for the
// job record, so the order must not change.
const char* const s_RowCultures[gmoWorkerRows::CULTURES] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"};

} // namespace

void gmoWorkerRows::Init(const char* casePrefix, const char* rowIcons, const char* owner)
{
    const std::string prefix = casePrefix;
    qoWidget* model = gmoFindWidget((prefix + "1_01").c_str(), owner);
    const qoWidget* second = gmoFindWidget((prefix + "2_01").c_str(), owner);
    for (int32_t r = 0; r < ROWS; ++r)
        for (int32_t c = 0; c < CULTURES; ++c)
        {
            char name[96];
            // The caller's text is itself the format, so it must hold exactly one integer
            // conversion.
            std::snprintf(name, sizeof(name), rowIcons, r + 1);
            m_RowIcons[r][c] = gmoFindWidget((std::string(name) + s_RowCultures[c]).c_str(), owner);
        }
    if (model == nullptr || model->GetParent() == nullptr)
        return;
    // Without a second-row template the rows are stacked one template height apart.
    const float rowStep = second != nullptr ? second->GetY() - model->GetY() : model->GetHeight();
    for (int32_t i = 0; i < ROWS * CASES; ++i)
    {
        qoWidget* box = i == 0 ? model : gmoCloneWidgetTree(model, model->GetParent(), i);
        m_Cases[i] = box;
        if (box == nullptr)
            continue;
        // Case 8 lands in column 2 of row 1: two widths less 2 to the right, one row step down.
        // Taking 1 off the width makes neighbours overlap by 1.
        if (i > 0)
            box->SetPositionAndUpdate(model->GetX() + float(i % CASES) * (model->GetWidth() - 1.0f),
                                      model->GetY() + float(i / CASES) * rowStep);
        for (int32_t c = 0; c < CULTURES; ++c)
        {
            // The number matches the index given to the clone call: case 0 has no suffix, case 8
            // looks for the culture word followed by 8.
            const std::string icon = prefix + "1_" + s_RowCultures[c] + (i > 0 ? std::to_string(i) : "");
            m_Icons[i][c] = gmoFindWidget(icon.c_str(), owner);
            if (m_Icons[i][c] != nullptr)
                m_Icons[i][c]->CreateCallbackTable()->m_OnButtonUp = gmoSelectionPanel::OnWorkerCaseClick;
        }
    }
}

// Only the pointers are reset; no widget is destroyed here.
void gmoWorkerRows::Release()
{
    *this = gmoWorkerRows();
}

void gmoWorkerRows::Fill(const entBase* building)
{
    // Everything is hidden and the citizens cleared before the building is looked at, so a null
    // building leaves no earlier worker behind.
    for (int32_t i = 0; i < ROWS * CASES; ++i)
    {
        gmoSelectionPanel::SetShown(m_Cases[i], false);
        for (qoWidget* icon : m_Icons[i])
        {
            gmoSelectionPanel::SetShown(icon, false);
            gmoUserValue::Clear(icon);
        }
    }
    for (const auto& row : m_RowIcons)
        for (qoWidget* icon : row)
            gmoSelectionPanel::SetShown(icon, false);
    const simJobComponent* jobs = building != nullptr ? building->GetJobRecord() : nullptr;
    if (jobs == nullptr)
        return;
    int32_t row = 0;
    qkVector<simCitoyen*> workers;
    // Cultures without jobs take no row: jobs for cultures 1 and 4 fill rows 0 and 1. A fourth
    // culture with jobs is not shown.
    for (int32_t c = 0; c < CULTURES && row < ROWS; ++c)
    {
        const int32_t count = std::min(jobs->GetJobsOfCulture(c), CASES);
        if (count <= 0)
            continue;
        gmoSelectionPanel::SetShown(m_RowIcons[row][c], true);
        workers.clear();
        jobs->GetWorkersOfCulture(c, workers);
        for (int32_t k = 0; k < count; ++k)
        {
            const int32_t i = row * CASES + k;
            gmoSelectionPanel::SetShown(m_Cases[i], true);
            // With 4 jobs and 2 workers, four cases show and the first two hold an icon.
            if (size_t(k) < workers.size())
            {
                gmoSelectionPanel::SetShown(m_Icons[i][c], true);
                gmoUserValue::SetPointer(m_Icons[i][c], gmoUserKind::Citizen, workers[size_t(k)]);
            }
        }
        ++row;
    }
}
