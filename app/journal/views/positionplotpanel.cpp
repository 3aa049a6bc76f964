/*
 * Draws the journal's position trace with Qt Charts into a cached pixmap and paints each moving
 * axis's last stretch over that pixmap. An announcement only sets m_stale and arms a short
 * single-shot timer. tick then redraws the whole chart when the trace is stale or the time scale
 * has passed m_timeEnd, and otherwise redraws only the live stretches; schedule arms the next
 * tick. Showing the panel draws at once and hiding it stops the timer, so nothing is drawn while
 * hidden. Each series is attached to the millimetre or degree scale by its stage type, which also
 * sets its legend name.
 */
#include "positionplotpanel.h"

#include "journal/logic/journaltexts.h"
#include "journal/logic/positionunit.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPainter>
#include <QPaintEvent>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace orvane::journal {
namespace {

qint64 utcNowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The values a scale must show, with some room around them; a flat line
// gets one unit either side.
struct Range {
    // The inverted bounds make a range that has taken no value report empty.
    double low = HUGE_VAL;
    double high = -HUGE_VAL;

    void take(double value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    bool empty() const { return low > high; }
    std::pair<double, double> withMargin() const
    {
        // A flat line or a single value, e.g. 3.0 alone, gives 2.0 to 4.0.
        if (!(high > low))
            return {low - 1.0, high + 1.0};
        // Eight percent either side: 10 to 20 gives a margin of 0.8, so 9.2 to 20.8.
        const double margin = (high - low) * 0.08;
        return {low - margin, high + margin};
    }
};

} // namespace

PositionPlotPanel::PositionPlotPanel(const PositionTrace& trace, QWidget* parent)
    : QWidget(parent)
    , m_trace(trace)
    , m_scene(new QGraphicsScene(this))
    , m_chart(new QChart)
    , m_time(new QDateTimeAxis)
    , m_millimetres(new QValueAxis)
    , m_degrees(new QValueAxis)
    , m_clock(utcNowMs)
{
    setObjectName(QStringLiteral("PositionPlotView"));
    // paintEvent covers its whole rectangle from m_picture, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The scene takes the chart, and the chart takes the axes and series added to it.
    m_scene->addItem(m_chart);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_time->setFormat(QStringLiteral("hh:mm:ss"));
    m_time->setTickCount(6);
    m_chart->addAxis(m_time, Qt::AlignBottom);
    m_chart->addAxis(m_millimetres, Qt::AlignLeft);
    m_chart->addAxis(m_degrees, Qt::AlignRight);
    // Each series starts on the time scale only and hidden; redraw attaches its value scale once
    // it learns the stage type.
    for (int axis = 0; axis < int(m_series.size()); ++axis) {
        auto* series = new QLineSeries;
        series->setObjectName(QStringLiteral("SeriesAxis_%1").arg(axis));
        m_chart->addSeries(series);
        series->attachAxis(m_time);
        series->setVisible(false);
        m_series[std::size_t(axis)] = series;
    }
    // Single-shot: each tick rearms the timer through schedule with a wait chosen for that moment.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PositionPlotPanel::tick);
    // The constructor sets the English titles; traceChanged here only marks the trace stale, since
    // the panel is not yet visible.
    applyLanguage(true);
}

void PositionPlotPanel::applyLanguage(bool english)
{
    m_english = english;
    m_time->setTitleText(texts::kTimeAxis.in(english));
    m_millimetres->setTitleText(texts::kMillimetreAxis.in(english));
    m_degrees->setTitleText(texts::kDegreeAxis.in(english));
    showNames();
    traceChanged(); // the marks' texts change too
}

void PositionPlotPanel::setUntrusted(int axis, bool untrusted)
{
    // An index out of range or an unchanged flag leaves the legend alone.
    if (axis < 0 || axis >= int(m_untrusted.size()) || m_untrusted[std::size_t(axis)] == untrusted)
        return;
    m_untrusted[std::size_t(axis)] = untrusted;
    showNames();
}

void PositionPlotPanel::showNames()
{
    for (int axis = 0; axis < int(m_series.size()); ++axis) {
        // The unit comes from the type redraw last attached, so the names follow the scales
        // actually in use.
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
    // The next tick then redraws fully instead of only the live stretches.
    m_stale = true;
    // Hidden: nothing to draw now; showing the panel draws it all.
    if (!isVisible())
        return;
    // The timer is moved forward only. A tick due within 50 ms keeps its time, so a burst of
    // announcements cannot keep pushing the redraw back.
    if (!m_timer.isActive() || m_timer.remainingTime() > kLiveMs)
        m_timer.start(kLiveMs);
}

void PositionPlotPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Announcements made while hidden only set the flag, so showing always draws everything at
    // once.
    const qint64 now = m_clock();
    redraw(now);
    schedule(now);
}

void PositionPlotPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void PositionPlotPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The chart must match the widget before it is rendered, and the old picture has the wrong
    // size.
    m_chart->resize(size());
    m_stale = true;
    if (isVisible())
        redraw(m_clock());
}

void PositionPlotPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The cached chart is drawn first; each live stretch goes on top with its series' pen.
    painter.drawPixmap(event->rect(), m_picture, event->rect());
    painter.setRenderHint(QPainter::Antialiasing);
    for (int axis = 0; axis < int(m_live.size()); ++axis) {
        if (const auto& live = m_live[std::size_t(axis)]) {
            painter.setPen(m_series[std::size_t(axis)]->pen());
            painter.drawLine(*live);
        }
    }
}

void PositionPlotPanel::tick()
{
    const qint64 now = m_clock();
    // For example, with m_timeEnd 15000, a tick at 15010 redraws fully even if nothing changed,
    // because the time scale moves on.
    if (m_stale || now >= m_timeEnd) {
        redraw(now);
    } else {
        ++m_refreshes;
        drawLive(now);
    }
    schedule(now);
}

void PositionPlotPanel::schedule(qint64 now)
{
    // Twenty times a second while something moves; else when the time scale
    // moves on.
    const qint64 wait = m_trace.moving() ? kLiveMs : std::max<qint64>(1, m_timeEnd - now);
    // While nothing moves, a call at now 12300 with m_timeEnd 15000 waits 2700 ms. The wait is at
    // least 1 ms and at most one time step.
    m_timer.start(int(std::min<qint64>(wait, kTimeStepMs)));
}

void PositionPlotPanel::redraw(qint64 now)
{
    ++m_refreshes;
    m_stale = false;
    // The next multiple of 5000 above now: 12300 gives 15000, and exactly 15000 gives 20000.
    m_timeEnd = (now / kTimeStepMs + 1) * kTimeStepMs;
    // Index 0 gathers millimetre values and index 1 degree values.
    std::array<Range, 2> ranges{};
    bool namesChanged = false;
    for (int axis = 0; axis < int(m_series.size()); ++axis) {
        QLineSeries* series = m_series[std::size_t(axis)];
        const std::int16_t type = m_trace.stageType(axis);
        const PositionUnit unit = unitOfStage(type);
        // When the stage type changes, both value scales are detached before the one for the new
        // unit is attached, so a series never sits on two scales.
        if (type != m_attachedType[std::size_t(axis)]) {
            for (QAbstractAxis* scale : {static_cast<QAbstractAxis*>(m_millimetres), static_cast<QAbstractAxis*>(m_degrees)})
                if (series->attachedAxes().contains(scale))
                    series->detachAxis(scale);
            if (unit != PositionUnit::None)
                series->attachAxis(unit == PositionUnit::Millimetre ? m_millimetres : m_degrees);
            m_attachedType[std::size_t(axis)] = type;
            namesChanged = true;
        }
        // An axis without a unit is hidden and adds nothing to either range.
        series->setVisible(unit != PositionUnit::None);
        if (unit == PositionUnit::None)
            continue;
        Range& range = ranges[unit == PositionUnit::Millimetre ? 0 : 1];
        QList<QPointF> line;
        for (const TracePoint& point : m_trace.points(axis, now)) {
            line.append(QPointF(double(point.ms), point.position));
            range.take(point.position);
        }
        // While motionEnds gives a pair, both of its values widen the range so the scale holds
        // them. Otherwise the line is carried flat to now.
        if (const auto ends = m_trace.motionEnds(axis)) {
            range.take(ends->first);
            range.take(ends->second);
        } else if (!line.isEmpty()) {
            line.append(QPointF(double(now), line.last().y())); // resting until now
        }
        series->replace(line);
    }
    if (namesChanged)
        showNames();
    for (int scale = 0; scale < 2; ++scale) {
        QValueAxis* values = scale == 0 ? m_millimetres : m_degrees;
        const Range& range = ranges[std::size_t(scale)];
        // A scale that no visible series gave a value is hidden rather than left with a stale
        // range.
        values->setVisible(!range.empty());
        if (!range.empty()) {
            const auto [from, to] = range.withMargin();
            values->setRange(from, to);
        }
    }
    // The time scale spans spanMs and ends at the step boundary, not at now.
    m_time->setRange(QDateTime::fromMSecsSinceEpoch(m_timeEnd - m_trace.spanMs()),
                     QDateTime::fromMSecsSinceEpoch(m_timeEnd));
    placeMarks(now);
    // The chart into its picture; what moves is drawn over it.
    m_picture = QPixmap(size() * devicePixelRatioF());
    m_picture.setDevicePixelRatio(devicePixelRatioF());
    m_picture.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&m_picture);
        // The chart's part of the scene is rendered onto the whole widget-sized picture.
        m_scene->render(&painter, QRectF(QPointF(0, 0), QSizeF(size())), m_chart->geometry());
    }
    update();
    // update repaints the picture, and drawLive then puts the current stretches back on top.
    drawLive(now);
}

void PositionPlotPanel::drawLive(qint64 now)
{
    QRectF changed;
    // A line's bounding box, grown by the pen width plus 2 px, so antialiased edges are repainted
    // too.
    const auto area = [](const QLineF& line, const QPen& pen) {
        const double room = pen.widthF() + 2;
        return QRectF(line.p1(), line.p2()).normalized().adjusted(-room, -room, room, room);
    };
    for (int axis = 0; axis < int(m_live.size()); ++axis) {
        std::optional<QLineF>& live = m_live[std::size_t(axis)];
        QLineSeries* series = m_series[std::size_t(axis)];
        // The old stretch's area is repainted so that it disappears.
        if (live)
            changed |= area(*live, series->pen());
        live.reset();
        const auto estimate = m_trace.estimate(axis, now);
        // Points are fetched only when an estimate exists; no estimate or an empty trace leaves
        // the axis without a stretch.
        const auto points = estimate ? m_trace.points(axis, now) : std::vector<TracePoint>{};
        if (points.empty())
            continue;
        const TracePoint& from = points.back();
        // The stretch runs from the last traced point to the estimated position, both mapped
        // through the series' own scales.
        live = QLineF(m_chart->mapToPosition(QPointF(double(from.ms), from.position), series),
                      m_chart->mapToPosition(QPointF(double(estimate->ms), estimate->position), series));
        changed |= area(*live, series->pen());
    }
    // Only where a stretch was or is now: the picture covers the rest.
    if (!changed.isEmpty())
        update(changed.toAlignedRect());
}

void PositionPlotPanel::placeMarks(qint64 now)
{
    // Text items are reused across redraws; used counts how many the current marks took.
    std::size_t used = 0;
    for (const StepMark& mark : m_trace.marks()) {
        // Marks older than spanMs before now, and marks on hidden series, are skipped.
        if (mark.ms < now - m_trace.spanMs() || !m_series[std::size_t(mark.axis)]->isVisible())
            continue;
        // New items are children of the chart, with a z-value of 10 so they sit above the lines.
        if (used == m_marks.size()) {
            auto* item = new QGraphicsSimpleTextItem(m_chart);
            item->setZValue(10);
            m_marks.push_back(item);
        }
        QGraphicsSimpleTextItem* item = m_marks[used++];
        item->setText(texts::kStepMark.in(m_english).arg(mark.place.step));
        const QPointF at =
            m_chart->mapToPosition(QPointF(double(mark.ms), mark.position), m_series[std::size_t(mark.axis)]);
        const QRectF box = item->boundingRect();
        // Centred horizontally, with the text's bottom 2 px above the point.
        item->setPos(at.x() - box.width() / 2, at.y() - box.height() - 2);
        // A mark whose point falls outside the plot area is kept but hidden.
        item->setVisible(m_chart->plotArea().contains(at));
    }
    // Items left over from earlier, longer mark lists are hidden and kept for reuse.
    for (std::size_t rest = used; rest < m_marks.size(); ++rest)
        m_marks[rest]->setVisible(false);
}

} // namespace orvane::journal
