/*
 * Puts a warning sign in each of the six position boxes of the auto-run panel and a button in the
 * manual panel's caption bar. It keeps them, and the plot's marks, in step with PositionTrust for
 * the component's current port. refresh rebuilds every mark from scratch on each trust or language
 * change. confirm asks a yes/no question and, on Yes, reports the axis as confirmed by the user.
 */
#include "trustmarks.h"

#include "journal/logic/journaltexts.h"
#include "journal/logic/positiontrust.h"
#include "journal/views/positionplotpanel.h"

#include "autorunpanel.h"
#include "shell/cooltoolbar.h"
#include "shell/frmmain.h"
#include "shell/messagebox.h"

#include <tarnix/brellrun.h>

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace orvane::journal {

TrustMarks::TrustMarks(FrmMain& window, PositionTrust& trust, PositionPlotPanel& plot)
    : QObject(&window), m_window(window), m_trust(trust), m_plot(plot)
{
    const QIcon warning = window.style()->standardIcon(QStyle::SP_MessageBoxWarning);
    AutoRunPanel& panel = window.autoRun().panel();
    // Six marks, one per axis 0 to 5, each placed in the TxtCurrentPos box of the same index.
    for (int axis = 0; axis < int(m_boxMarks.size()); ++axis) {
        QLineEdit* box = panel.TxtCurrentPos[std::size_t(axis)];
        QAction* mark = box->addAction(warning, QLineEdit::TrailingPosition);
        mark->setObjectName(QStringLiteral("ActUntrusted_%1").arg(axis));
        mark->setVisible(false);
        connect(mark, &QAction::triggered, this, [this, axis] { confirm(axis); });
        m_boxMarks[std::size_t(axis)] = mark;
    }

    m_manualMark = new QToolButton(window.CoolToolBar1()->captionBar());
    m_manualMark->setObjectName(QStringLiteral("CmdUntrustedAxes"));
    m_manualMark->setIcon(warning);
    m_manualMark->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_manualMark->setAutoRaise(true);
    m_manualMark->setCursor(Qt::PointingHandCursor);
    m_manualMark->setFocusPolicy(Qt::NoFocus);
    m_manualMark->hide();
    // The button joins the caption bar's layout at index 1 only when that layout is a QHBoxLayout.
    if (auto* bar = qobject_cast<QHBoxLayout*>(window.CoolToolBar1()->captionBar()->layout()))
        bar->insertWidget(1, m_manualMark);
    // One click asks about each untrusted axis in turn, in axis order, with one question per axis.
    connect(m_manualMark, &QToolButton::clicked, this, [this] {
        for (int axis = 0; axis < int(m_boxMarks.size()); ++axis)
            if (untrusted(axis))
                confirm(axis);
    });

    connect(&trust, &PositionTrust::trustChanged, this, &TrustMarks::refresh);
    connect(&window, &FrmMain::languageApplied, this, &TrustMarks::refresh);
}

bool TrustMarks::untrusted(int axis) const
{
    const int port = m_window.BrellRun1()->intCurrentPort();
    // With no current port (0 or below) no axis counts as untrusted, so every mark hides.
    return port > 0 && !m_trust.trusted(port, axis);
}

QString TrustMarks::why(int axis, bool english) const
{
    const AxisTrust trust = m_trust.axis(m_window.BrellRun1()->intCurrentPort(), axis);
    return texts::kUntrustedWhy.in(english).arg(axisLabel(axis)).arg(trust.steps).arg(trust.expectedSteps);
}

void TrustMarks::refresh()
{
    const bool english = isEnglish(m_window.intAppLanguage());
    QList<int> marked;
    QStringList reasons;
    for (int axis = 0; axis < int(m_boxMarks.size()); ++axis) {
        const bool mark = untrusted(axis);
        QAction* boxMark = m_boxMarks[std::size_t(axis)];
        boxMark->setVisible(mark);
        boxMark->setToolTip(mark ? why(axis, english) : QString());
        // The plot is told for every axis, trusted ones included, so a mark cleared by the trust
        // disappears from the legend too.
        m_plot.setUntrusted(axis, mark);
        if (mark) {
            marked << axis;
            reasons << why(axis, english);
        }
    }
    m_manualMark->setVisible(!marked.isEmpty());
    m_manualMark->setText(axisList(marked, english));
    m_manualMark->setToolTip(reasons.join(u'\n'));
}

void TrustMarks::confirm(int axis)
{
    const int port = m_window.BrellRun1()->intCurrentPort();
    // Checked again, since the trust may have changed after the mark was shown; then nothing is
    // asked.
    if (!untrusted(axis))
        return;
    const bool english = isEnglish(m_window.intAppLanguage());
    const QString question =
        texts::kConfirmPosition.in(english).arg(axisLabel(axis)).arg(m_trust.axis(port, axis).steps);
    // Only Yes changes the trust; any other answer leaves the axis untrusted and its mark in
    // place.
    if (m_window.messages().present(yesNoQuestion(question), &m_window) == tarnix::MessageAnswer::Yes)
        m_trust.confirmedByUser(port, axis);
}

} // namespace orvane::journal
