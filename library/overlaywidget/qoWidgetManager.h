// qoWidgetManager: the widget manager: the widget tree it owns, the names, the animations and the texts.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class lcDataHandlerL;
class qoInterpolationManager;
class qoWidget;

// The widget whose event script function the widget manager started last; null before any and after that
// widget is destroyed.
extern qoWidget* CurrentEventWidget;

// Owns every widget of the overlay (made with qkNEW and handed over by AddWidget), keys them by name, owns
// the interpolation manager and the one table of localised texts. There is one per program; the script
// functions of the widgets reach it through Get.
class qoWidgetManager
{
public:
    qoWidgetManager();
    ~qoWidgetManager();
    qoWidgetManager(const qoWidgetManager&) = delete;
    qoWidgetManager& operator=(const qoWidgetManager&) = delete;

    // The program's widget manager: the one made last and still alive, or null.
    static qoWidgetManager* Get();

    // The root of the tree, a plain widget with the z priority 1.
    qoWidget* GetRoot() const { return m_Root; }
    // Takes the widget over, gives it an id and puts it under the parent (the root when none is given), with
    // the parent's z priority minus 0.001; the id, or -1 for a null widget.
    int32_t AddWidget(qoWidget* widget, qoWidget* parent = nullptr);
    // Destroys the widget and everything below it; their animations are removed first.
    void DeleteWidget(qoWidget* widget);
    // Exact lookup by name; the flag is not read.
    qoWidget* FindWidget(const qkString& name, bool flag = false) const;

    qoInterpolationManager& GetInterpolationManager() const { return *m_Interpolations; }
    lcDataHandlerL& GetTextTable() const { return *m_Texts; }

    // Makes the widget the current event widget and runs the script function as an immediate call.
    void RunEventFunction(qoWidget* widget, int32_t function);
    // The per-frame update of the animations: the delayed script calls first (with the real frame time in
    // seconds), then the interpolation manager.
    void UpdateAnimations(float realTime, float gameTime);

private:
    void Forget(qoWidget* widget);

    qoWidget* m_Root;
    std::unique_ptr<qoInterpolationManager> m_Interpolations;
    std::unique_ptr<lcDataHandlerL> m_Texts;
    std::multimap<std::string, qoWidget*> m_Names;
    int32_t m_NextId = 0;
};
