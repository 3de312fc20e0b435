// The chart control's view, kept in a module of its own (pennant-charts.so):
// Qt Charts and the OpenGL libraries it needs are loaded with the first
// chart, not with every start of the program. The module knows nothing of
// windows and handles; chart.cpp makes the control of it.
#pragma once

#include <functional>

#include "platform/pm.h"

class QWidget;

struct ChartModule {
    // A view of a blank chart in PARENT (none: a view of its own); CLICKED
    // hears of a click on part SERIES of bar CATEGORY.
    QWidget* (*makeView)(QWidget* parent, std::function<void(int series, int category)> clicked);
    // VIEW (made by makeView) shows DATA, built anew.
    void (*setData)(QWidget* view, const CHARTDATA& data);
};

// The module's one entry, looked up by this name.
extern "C" const ChartModule* PennantChartModule();
inline constexpr char kChartModuleEntry[] = "PennantChartModule";
