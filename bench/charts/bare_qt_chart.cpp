// The floor of showing a chart: a bare Qt Charts program that builds the same
// chart as Pennant's (bars: 12 months stacked in 26 categories; lines: two
// lines of 365 points) and shows it, timed from building the chart to the
// end of its first paint. Prints "bars MICROSECONDS" or "lines MICROSECONDS".
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <cstdio>
#include <cstring>

namespace {

class View : public QChartView {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent* e) override {
        QChartView::paintEvent(e);
        painted = true;
    }
};

QChart* Bars() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* series = new QStackedBarSeries;
    for (int c = 0; c < 26; ++c) {
        auto* set = new QBarSet(QString(QChar('A' + c)));
        for (int m = 0; m < 12; ++m) set->append(100 + (c * 37 + m * 11) % 400);
        series->append(set);
    }
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    for (int m = 1; m <= 12; ++m) x->append(QString::number(m));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(0, 10000);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

QChart* Lines() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (int s = 0; s < 2; ++s) {
        auto* line = new QLineSeries;
        QList<QPointF> points;
        for (int d = 0; d < 365; ++d) points.append(QPointF(d, 1000 + ((d * 53 + s * 17) % 700)));
        line->replace(points);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    x->setRange(0, 364);
    y->setRange(0, 2000);
    return chart;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool bars = argc < 2 || std::strcmp(argv[1], "lines") != 0;
    View view;
    view.resize(640, 480);
    view.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    view.painted = false;
    view.setChart(bars ? Bars() : Lines());
    while (!view.painted) {
        view.viewport()->update();
        QApplication::processEvents();
    }
    std::printf("%s %lld\n", bars ? "bars" : "lines", static_cast<long long>(timer.nsecsElapsed() / 1000));
    return 0;
}
