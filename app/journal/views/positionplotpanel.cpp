#include "positionplotpanel.h"

#include "journal/logic/journaltexts.h"
#include "journal/logic/positionunit.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orvane::journal {
namespace {

constexpr int kIdleRefreshMs = 1000; // the time scale moves on while nothing moves

qint64 utcNowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// A value range with some room around the line; a flat line gets one unit.
std::pair<double, double> withMargin(double low, double high)
{
    if (!(high > low))
        return {low - 1.0, high + 1.0};
    const double margin = (high - low) * 0.08;
    return {low - margin, high + margin};
}

} // namespace

PositionPlotPanel::PositionPlotPanel(const PositionTrace& trace, QWidget* parent)
    : QWidget(parent)
    , m_trace(trace)
    , m_chart(new QChart)
    , m_view(new QChartView(m_chart, this))
    , m_time(new QDateTimeAxis)
    , m_millimetres(new QValueAxis)
    , m_degrees(new QValueAxis)
    , m_clock(utcNowMs)
{
    setObjectName(QStringLiteral("PositionPlotView"));
    m_view->setObjectName(QStringLiteral("ChartPositionPlot"));
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_time->setFormat(QStringLiteral("hh:mm:ss"));
    m_time->setTickCount(6);
    m_chart->addAxis(m_time, Qt::AlignBottom);
    m_chart->addAxis(m_millimetres, Qt::AlignLeft);
    m_chart->addAxis(m_degrees, Qt::AlignRight);
    for (int axis = 0; axis < int(m_series.size()); ++axis) {
        auto* series = new QLineSeries;
        series->setObjectName(QStringLiteral("SeriesAxis_%1").arg(axis));
        m_chart->addSeries(series);
        series->attachAxis(m_time);
        series->setVisible(false);
        m_series[std::size_t(axis)] = series;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(&m_timer, &QTimer::timeout, this, &PositionPlotPanel::refresh);
    applyLanguage(true);
}

void PositionPlotPanel::applyLanguage(bool english)
{
    m_english = english;
    m_time->setTitleText(texts::kTimeAxis.in(english));
    m_millimetres->setTitleText(texts::kMillimetreAxis.in(english));
    m_degrees->setTitleText(texts::kDegreeAxis.in(english));
    showNames();
    m_drawnRevision = ~quint64(0); // the marks' texts change too
    if (isVisible())
        refresh();
}

void PositionPlotPanel::setUntrusted(int axis, bool untrusted)
{
    if (axis < 0 || axis >= int(m_untrusted.size()))
        return;
    m_untrusted[std::size_t(axis)] = untrusted;
    showNames();
}

void PositionPlotPanel::showNames()
{
    for (int axis = 0; axis < int(m_series.size()); ++axis) {
        const QString unit = unitText(m_attachedType[std::size_t(axis)], m_english);
        QString name = axisLabel(axis);
        if (!unit.isEmpty())
            name += QStringLiteral(" (%1)").arg(unit);
        if (m_untrusted[std::size_t(axis)])
            name += u' ' + QString::fromUtf16(texts::kUntrustedMark);
        m_series[std::size_t(axis)]->setName(name);
    }
}

void PositionPlotPanel::traceChanged()
{
    // Hidden: nothing to draw now; showing the panel draws it all.
    if (!isVisible())
        return;
    if (m_timer.interval() != kRefreshMs || !m_timer.isActive())
        m_timer.start(kRefreshMs);
}

void PositionPlotPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void PositionPlotPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void PositionPlotPanel::refresh()
{
    const qint64 now = m_clock();
    ++m_refreshes;
    std::array<std::pair<double, double>, 2> ranges{{{HUGE_VAL, -HUGE_VAL}, {HUGE_VAL, -HUGE_VAL}}};
    bool namesChanged = false;
    for (int axis = 0; axis < int(m_series.size()); ++axis) {
        QLineSeries* series = m_series[std::size_t(axis)];
        const std::int16_t type = m_trace.stageType(axis);
        const PositionUnit unit = unitOfStage(type);
        if (type != m_attachedType[std::size_t(axis)]) {
            for (QAbstractAxis* scale : {static_cast<QAbstractAxis*>(m_millimetres), static_cast<QAbstractAxis*>(m_degrees)})
                if (series->attachedAxes().contains(scale))
                    series->detachAxis(scale);
            if (unit != PositionUnit::None)
                series->attachAxis(unit == PositionUnit::Millimetre ? m_millimetres : m_degrees);
            m_attachedType[std::size_t(axis)] = type;
            namesChanged = true;
        }
        series->setVisible(unit != PositionUnit::None);
        if (unit == PositionUnit::None)
            continue;
        QList<QPointF> line;
        auto& [low, high] = ranges[unit == PositionUnit::Millimetre ? 0 : 1];
        for (const TracePoint& point : m_trace.points(axis, now)) {
            line.append(QPointF(double(point.ms), point.position));
            low = std::min(low, point.position);
            high = std::max(high, point.position);
        }
        series->replace(line);
    }
    if (namesChanged)
        showNames();
    for (int scale = 0; scale < 2; ++scale) {
        QValueAxis* values = scale == 0 ? m_millimetres : m_degrees;
        const auto [low, high] = ranges[std::size_t(scale)];
        values->setVisible(low <= high);
        if (low <= high) {
            const auto [from, to] = withMargin(low, high);
            values->setRange(from, to);
        }
    }
    m_time->setRange(QDateTime::fromMSecsSinceEpoch(now - m_trace.spanMs()), QDateTime::fromMSecsSinceEpoch(now));
    placeMarks(now);
    m_drawnRevision = m_trace.revision();
    // Twenty times a second while something moves, once a second otherwise.
    const int interval = m_trace.moving() ? kRefreshMs : kIdleRefreshMs;
    if (!m_timer.isActive() || m_timer.interval() != interval)
        m_timer.start(interval);
}

void PositionPlotPanel::placeMarks(qint64 now)
{
    std::size_t used = 0;
    for (const StepMark& mark : m_trace.marks()) {
        if (mark.ms < now - m_trace.spanMs() || !m_series[std::size_t(mark.axis)]->isVisible())
            continue;
        if (used == m_marks.size()) {
            auto* item = new QGraphicsSimpleTextItem(m_chart);
            item->setZValue(10);
            m_marks.push_back(item);
        }
        QGraphicsSimpleTextItem* item = m_marks[used++];
        item->setText(texts::kStepMark.in(m_english).arg(mark.place.step));
        const QPointF at = m_chart->mapToPosition(QPointF(double(mark.ms), mark.position), m_series[std::size_t(mark.axis)]);
        const QRectF box = item->boundingRect();
        item->setPos(at.x() - box.width() / 2, at.y() - box.height() - 2);
        item->setVisible(m_chart->plotArea().contains(at));
    }
    for (std::size_t rest = used; rest < m_marks.size(); ++rest)
        m_marks[rest]->setVisible(false);
}

} // namespace orvane::journal
