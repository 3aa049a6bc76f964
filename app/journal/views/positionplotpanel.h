#pragma once
// The position plot: each configured axis's position in its unit against
// time for the last minutes (millimetres on the left scale, degrees on the
// right), with the step number of every move of a project. It draws what the
// journal's trace holds, at most 20 times a second and only while it is
// shown: while hidden an announcement costs one check.

#include "journal/logic/positiontrace.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class QGraphicsSimpleTextItem;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace orvane::journal {

class PositionPlotPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 50; // at most 20 updates a second

    explicit PositionPlotPanel(const PositionTrace& trace, QWidget* parent = nullptr);

    void applyLanguage(bool english);
    // The trace has something new: drawn now or soon while shown.
    void traceChanged();
    // The axis's position is not trusted: its name in the legend says so.
    void setUntrusted(int axis, bool untrusted);
    // The clock of the plot (UTC milliseconds); tests and benchmarks set their own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // How often the plot was drawn, for tests and benchmarks.
    int refreshCount() const { return m_refreshes; }
    QChartView* chartView() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void showNames();
    void placeMarks(qint64 now);

    const PositionTrace& m_trace;
    QChart* m_chart;
    QChartView* m_view;
    QDateTimeAxis* m_time;
    QValueAxis* m_millimetres;
    QValueAxis* m_degrees;
    std::array<QLineSeries*, 6> m_series{};
    std::array<bool, 6> m_untrusted{};
    std::array<std::int16_t, 6> m_attachedType{};
    std::vector<QGraphicsSimpleTextItem*> m_marks;
    QTimer m_timer;
    quint64 m_drawnRevision = ~quint64(0);
    bool m_english = true;
    int m_refreshes = 0;
    std::function<qint64()> m_clock;
};

} // namespace orvane::journal
