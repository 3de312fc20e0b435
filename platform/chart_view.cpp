// The chart module: views on Qt Charts of stacked bars with a legend and each
// bar's label above it, or of lines and points over a value axis, built from
// plain numbers (CHARTDATA).
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/chart_module.h"

namespace {

// Round numbers for the value axis: its top a little over the largest value.
double NiceTop(double top) {
    if (top <= 0) return 1;
    const double step = std::pow(10.0, std::floor(std::log10(top)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * step >= top * 1.1) return m * step;
    return 10 * step;
}

QColor Rgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

// A chart without series, drawn at once (no animation) and square-cornered.
QChart* BlankChart() {
    auto* c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundRoundness(0);
    return c;
}

// The view of one chart: the chart itself, the labels above the bars and the
// empty chart's text drawn over it.
class ChartView : public QChartView {
public:
    // The view is given its first chart as it is made: a view made without
    // one makes a chart of its own, and setChart only lets go of a chart it
    // replaces, so that one would be lost.
    ChartView(QWidget* parent, std::function<void(int, int)> clicked)
        : QChartView(BlankChart(), parent), clicked_(std::move(clicked)) {
        setRenderHint(QPainter::Antialiasing, false);
        setFrameShape(QFrame::NoFrame);
    }

    // The chart is built anew; the view lets go of the one it replaces, which
    // is deleted here.
    void SetData(const CHARTDATA& data) {
        data_ = data;
        auto* old = chart();
        auto* c = BlankChart();
        c->setTitle(QString::fromStdString(data.title));
        if (data.emptyText.empty()) {
            if (data.kind == CHART_STACKED_BARS)
                BuildBars(c);
            else
                BuildLines(c);
        } else {
            c->legend()->hide();
        }
        setChart(c);
        delete old;
    }

    const CHARTDATA& Data() const { return data_; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override {
        QChartView::drawForeground(painter, rect);
        painter->save();
        painter->setPen(Qt::black);
        if (!data_.emptyText.empty()) {
            QFont f = font();
            if (f.pointSizeF() > 0)
                f.setPointSizeF(f.pointSizeF() * 1.4);
            else
                f.setPixelSize(f.pixelSize() * 7 / 5);
            painter->setFont(f);
            painter->drawText(sceneRect(), Qt::AlignCenter, QString::fromStdString(data_.emptyText));
        } else if (bars_ != nullptr) {
            QFontMetrics m(font());
            for (size_t i = 0; i < data_.barLabels.size() && i < totals_.size(); ++i) {
                const QPointF top = chart()->mapToPosition(QPointF(static_cast<double>(i), totals_[i]), bars_);
                const QString text = QString::fromStdString(data_.barLabels[i]);
                const double w = m.horizontalAdvance(text);
                painter->drawText(QPointF(top.x() - w / 2, top.y() - 4), text);
            }
        }
        painter->restore();
    }

private:
    void BuildBars(QChart* c) {
        bars_ = new QStackedBarSeries;
        const size_t n = data_.categories.size();
        totals_.assign(n, 0.0);
        for (size_t s = 0; s < data_.series.size(); ++s) {
            const CHARTSERIES& series = data_.series[s];
            auto* set = new QBarSet(QString::fromStdString(series.name));
            set->setColor(Rgb(series.rgb));
            set->setBorderColor(Rgb(series.rgb).darker(130));
            for (size_t i = 0; i < n; ++i) {
                const double v = i < series.values.size() ? series.values[i] : 0.0;
                set->append(v);
                totals_[i] += v;
            }
            const int index = static_cast<int>(s);
            QObject::connect(set, &QBarSet::clicked, set, [clicked = clicked_, index](int category) {
                if (clicked) clicked(index, category);
            });
            bars_->append(set);
        }
        c->addSeries(bars_);
        auto* x = new QBarCategoryAxis;
        x->setTruncateLabels(false);
        for (const std::string& name : data_.categories) x->append(QString::fromStdString(name));
        c->addAxis(x, Qt::AlignBottom);
        bars_->attachAxis(x);
        auto* y = new QValueAxis;
        y->setRange(0, NiceTop(totals_.empty() ? 0 : *std::max_element(totals_.begin(), totals_.end())));
        y->applyNiceNumbers();
        y->setLabelFormat(QStringLiteral("%.0f"));
        c->addAxis(y, Qt::AlignLeft);
        bars_->attachAxis(y);
        c->legend()->setVisible(true);
        c->legend()->setAlignment(Qt::AlignRight);
    }

    void BuildLines(QChart* c) {
        bars_ = nullptr;
        double low = 0, high = 0, last = 1;
        bool any = false;
        auto* x = new QCategoryAxis;
        auto* y = new QValueAxis;
        c->addAxis(x, Qt::AlignBottom);
        c->addAxis(y, Qt::AlignLeft);
        for (const CHARTSERIES& series : data_.series) {
            QXYSeries* s = nullptr;
            if (series.pointsOnly) {
                auto* points = new QScatterSeries;
                points->setMarkerSize(9);
                points->setBorderColor(Rgb(series.rgb).darker(150));
                s = points;
            } else {
                s = new QLineSeries;
            }
            s->setName(QString::fromStdString(series.name));
            s->setColor(Rgb(series.rgb));
            QList<QPointF> points;
            for (size_t i = 0; i < series.values.size(); ++i) {
                const double px = i < series.xs.size() ? series.xs[i] : static_cast<double>(i);
                const double py = series.values[i];
                points.append(QPointF(px, py));
                low = any ? std::min(low, py) : py;
                high = any ? std::max(high, py) : py;
                last = std::max(last, px);
                any = true;
            }
            s->replace(points);
            c->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        for (size_t i = 0; i < data_.categories.size() && i < data_.ticks.size(); ++i)
            x->append(QString::fromStdString(data_.categories[i]), data_.ticks[i]);
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        x->setRange(0, last);
        // Four or five steps of a round size, zero among the ticks.
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
        const double step = NiceTop(std::max(high - low, 1.0) / 4.4);
        const double from = std::floor(low / step) * step, to = std::ceil(high / step) * step;
        y->setRange(from, to);
        y->setTickCount(static_cast<int>(std::lround((to - from) / step)) + 1);
        y->setLabelFormat(QStringLiteral("%.0f"));
        c->legend()->setVisible(true);
        c->legend()->setAlignment(Qt::AlignBottom);
    }

    std::function<void(int, int)> clicked_;
    CHARTDATA data_;
    QStackedBarSeries* bars_ = nullptr;
    std::vector<double> totals_;
};


QWidget* MakeView(QWidget* parent, std::function<void(int, int)> clicked) {
    auto* view = new ChartView(parent, std::move(clicked));
    view->setFocusPolicy(Qt::NoFocus);
    return view;
}

void SetData(QWidget* view, const CHARTDATA& data) { static_cast<ChartView*>(view)->SetData(data); }

const ChartModule kModule{MakeView, SetData};

}  // namespace

const ChartModule* PennantChartModule() { return &kModule; }
