// Chart controls. The view itself lives in the chart module, loaded with the
// first chart (loading Qt Charts and its OpenGL libraries with the program
// was a tenth of every start-up); here it becomes a control whose bar parts,
// clicked, go to the owner as WM_CONTROL, as a list box's selection does.
#include <QPainter>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/chart_module.h"
#include "platform/internal.h"

namespace pm {

namespace {

// Where the module is: beside the program when it is installed, else where
// the build put it.
std::string BesideTheProgram() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1) + PM_CHART_MODULE_NAME;
}

// The module, loaded once; null (said once on the standard error) when it
// cannot be: charts are then blank controls and WinSetChartData fails.
const ChartModule* Module() {
    static const ChartModule* module = [] {
        std::string failure;
        for (const std::string& path : {BesideTheProgram(), std::string(PM_CHART_MODULE_BUILT)}) {
            if (path.empty()) continue;
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) {
                failure = dlerror();
                continue;
            }
            auto* entry = reinterpret_cast<const ChartModule* (*)()>(dlsym(handle, kChartModuleEntry));
            if (entry != nullptr) return entry();
            failure = path + " has no " + kChartModuleEntry;
        }
        std::fprintf(stderr, "pennant: charts cannot be shown: %s\n", failure.c_str());
        return static_cast<const ChartModule*>(nullptr);
    }();
    return module;
}

QWidget* ViewOf(HWND chart) {
    Window* w = Find(chart);
    if (w == nullptr || w->kind != Kind::Chart) return nullptr;
    return w->widget.data();
}

// The picture of VIEW fitted into AREA of PAINTER, its proportions kept.
void DrawFitted(QWidget* view, QPainter& painter, const QRectF& area) {
    const QSize size = view->size();
    const double scale = std::min(area.width() / size.width(), area.height() / size.height());
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(scale, scale);
    view->render(&painter);
    painter.restore();
}

}  // namespace

QWidget* MakeChart(Window* w, QWidget* parent) {
    const ChartModule* module = Module();
    if (module == nullptr) return new QWidget(parent);
    const HWND h = w->hwnd;
    return module->makeView(parent, [h](int series, int category) {
        if (Window* chart = Find(h))
            Post(chart->owner ? chart->owner : chart->parent, WM_CONTROL, MPFROM2SHORT(chart->id, CN_PARTCLICKED),
                 MPFROM2SHORT(series, category));
    });
}

}  // namespace pm

using namespace pm;

BOOL WinSetChartData(HWND chart, const CHARTDATA* data) {
    QWidget* view = ViewOf(chart);
    const ChartModule* module = Module();
    if (view == nullptr || data == nullptr || module == nullptr) return FALSE;
    module->setData(view, *data);
    Find(chart)->text = data->emptyText;
    return TRUE;
}

BOOL WinSaveChartImage(HWND chart, PCSZ fileName) {
    QWidget* view = ViewOf(chart);
    if (view == nullptr || fileName == nullptr) return FALSE;
    return view->grab().save(QString::fromLocal8Bit(fileName), "PNG") ? TRUE : FALSE;
}

BOOL WinPrintChart(HWND chart) {
    QWidget* view = ViewOf(chart);
    if (view == nullptr) return FALSE;
    return PrintPage([view](QPainter& painter, const QRectF& area) { DrawFitted(view, painter, area); }) ? TRUE : FALSE;
}

BOOL PmRenderChartImage(const CHARTDATA* data, LONG cx, LONG cy, PCSZ fileName) {
    if (data == nullptr || fileName == nullptr || cx <= 0 || cy <= 0) return FALSE;
    EnsureApplication();
    const ChartModule* module = Module();
    if (module == nullptr) return FALSE;
    std::unique_ptr<QWidget> view(module->makeView(nullptr, {}));
    view->resize(static_cast<int>(cx), static_cast<int>(cy));
    module->setData(view.get(), *data);
    return view->grab().save(QString::fromLocal8Bit(fileName), "PNG") ? TRUE : FALSE;
}
