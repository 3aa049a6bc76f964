#pragma once
// The marks of untrusted positions: a warning sign inside each position box
// of the auto-run panel (TxtCurrentPos), a button in the manual panel's
// caption bar naming the untrusted axes, and the plot's legend. Each mark's
// tooltip says why; a click asks the user to confirm the position, which
// marks it trusted again. The marks follow the trust of the component's port.

#include <QObject>
#include <array>

class QAction;
class QToolButton;

namespace orvane {
class FrmMain;
}

namespace orvane::journal {

class PositionPlotPanel;
class PositionTrust;

class TrustMarks : public QObject {
    Q_OBJECT
public:
    TrustMarks(FrmMain& window, PositionTrust& trust, PositionPlotPanel& plot);

    // Shows the marks of the component's port as the trust says.
    void refresh();
    // Asks the user to confirm the axis's position.
    void confirm(int axis);

    QAction* boxMark(int axis) const { return m_boxMarks[std::size_t(axis)]; }
    QToolButton* manualMark() const { return m_manualMark; }

private:
    bool untrusted(int axis) const;
    QString why(int axis, bool english) const;

    FrmMain& m_window;
    PositionTrust& m_trust;
    PositionPlotPanel& m_plot;
    std::array<QAction*, 6> m_boxMarks{};
    QToolButton* m_manualMark = nullptr;
};

} // namespace orvane::journal
