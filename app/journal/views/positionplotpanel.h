#pragma once
// The position plot: each configured axis's position in its unit against
// time for the last minutes (millimetres on the left scale, degrees on the
// right), with the step number of every move of a project. It draws what the
// journal's trace holds, only while it is shown: while hidden an announcement
// costs one flag. The chart (Qt Charts) is drawn into a picture when the
// trace changes and when the time scale moves on, in steps of five seconds;
// while an axis moves, only its last stretch, from where it began to where
// it is estimated now, is drawn again over the picture, at most 20 times a
// second.

#include "journal/logic/positiontrace.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QChart;
class QDateTimeAxis;
class QGraphicsScene;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace orvane::journal {

class PositionPlotPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLiveMs = 50;           // at most 20 updates a second
    static constexpr qint64 kTimeStepMs = 5000;  // the time scale moves on in steps

    explicit PositionPlotPanel(const PositionTrace& trace, QWidget* parent = nullptr);

    void applyLanguage(bool english);
    // The trace has something new: drawn soon while shown.
    void traceChanged();
    // The axis's position is not trusted: its name in the legend says so.
    void setUntrusted(int axis, bool untrusted);
    // The clock of the plot (UTC milliseconds); tests and benchmarks set their own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // How often the plot was drawn, wholly or its moving stretches, for tests
    // and benchmarks.
    int refreshCount() const { return m_refreshes; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    void schedule(qint64 now);
    void redraw(qint64 now);
    void drawLive(qint64 now);
    void showNames();
    void placeMarks(qint64 now);

    const PositionTrace& m_trace;
    QGraphicsScene* m_scene;
    QChart* m_chart;
    QDateTimeAxis* m_time;
    QValueAxis* m_millimetres;
    QValueAxis* m_degrees;
    std::array<QLineSeries*, 6> m_series{};
    QPixmap m_picture; // the chart as last drawn
    // The last stretch of a moving axis, from its start to where it is now.
    std::array<std::optional<QLineF>, 6> m_live{};
    std::array<bool, 6> m_untrusted{};
    std::array<std::int16_t, 6> m_attachedType{};
    std::vector<QGraphicsSimpleTextItem*> m_marks;
    QTimer m_timer;
    qint64 m_timeEnd = 0; // the right end of the time scale
    bool m_stale = true;  // the trace changed since it was drawn
    bool m_english = true;
    int m_refreshes = 0;
    std::function<qint64()> m_clock;
};

} // namespace orvane::journal
