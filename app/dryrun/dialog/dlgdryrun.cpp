/*
 * Builds and updates the dry run's report dialog: a grid of bold right-aligned captions beside
 * wrapping, selectable value labels, with Stop and Close below. applyLanguage fills the captions
 * and buttons, showReport and showProgress the values, and each of them ends in fitTexts, as does
 * a change of width, so the minimum height follows the wrapped text. setRunning chooses which
 * button is enabled and whether closing also emits stopRequested.
 */
#include "dlgdryrun.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace orvane::dryrun {

namespace {

QLabel* valueLabel(QWidget* parent, const char* name)
{
    // Word wrap makes the label's height depend on the dialog's width, which fitTexts accounts
    // for.
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

DlgDryRun::DlgDryRun(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgDryRun"));
    auto* rows = new QGridLayout;
    rows->setColumnStretch(1, 1);
    rows->setHorizontalSpacing(16);
    rows->setVerticalSpacing(10);
    // The label pointers, the names and m_captions line up by index, row 0 the verdict and row 4
    // the rehearsal; the loop bound 5 must match all three.
    QLabel** values[] = {&LblVerdict, &LblDuration, &LblTravel, &LblCommands, &LblRehearsal};
    const char* names[] = {"LblVerdict", "LblDuration", "LblTravel", "LblCommands", "LblRehearsal"};
    for (int row = 0; row < 5; ++row) {
        m_captions[row] = new QLabel(this);
        // The caption's name is its value label's plus "Caption", e.g. "LblVerdictCaption".
        m_captions[row]->setObjectName(QLatin1String(names[row]) + QStringLiteral("Caption"));
        m_captions[row]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        QFont bold = m_captions[row]->font();
        bold.setBold(true);
        m_captions[row]->setFont(bold);
        *values[row] = valueLabel(this, names[row]);
        rows->addWidget(m_captions[row], row, 0);
        rows->addWidget(*values[row], row, 1);
    }
    CmdStopDryRun = new QPushButton(this);
    CmdStopDryRun->setObjectName(QStringLiteral("CmdStopDryRun"));
    CmdCloseDryRun = new QPushButton(this);
    CmdCloseDryRun->setObjectName(QStringLiteral("CmdCloseDryRun"));
    // Stop only emits stopRequested; the dialog itself stops nothing.
    connect(CmdStopDryRun, &QPushButton::clicked, this, &DlgDryRun::stopRequested);
    connect(CmdCloseDryRun, &QPushButton::clicked, this, &DlgDryRun::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdStopDryRun);
    buttons->addWidget(CmdCloseDryRun);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(600);
    // The dialog starts idle: Stop disabled, Close enabled.
    setRunning(false);
}

void DlgDryRun::applyLanguage(int language)
{
    const DialogCaptions captions = dialogCaptions(language);
    setWindowTitle(captions.title);
    // The same row order as the constructor's labels.
    const QString* texts[] = {&captions.verdict, &captions.duration, &captions.travel, &captions.commands,
                              &captions.rehearsal};
    for (int row = 0; row < 5; ++row)
        m_captions[row]->setText(*texts[row]);
    CmdStopDryRun->setText(captions.stop);
    CmdCloseDryRun->setText(captions.close);
    // The typefaces of the window's captions.
    QFont font = this->font();
    font.setFamily(autorun::isEnglish(language) ? QStringLiteral("Arial") : QStringLiteral("宋体"));
    setFont(font);
    // The height is refit after the font changes, since another typeface wraps differently.
    fitTexts();
}

void DlgDryRun::showReport(const ReportTexts& texts)
{
    LblVerdict->setText(texts.verdict);
    LblDuration->setText(texts.duration);
    LblTravel->setText(texts.travel);
    LblCommands->setText(texts.commands);
    LblRehearsal->setText(texts.rehearsal);
    fitTexts();
}

void DlgDryRun::showProgress(const QString& text)
{
    // Only the rehearsal row changes while progress comes in.
    LblRehearsal->setText(text);
    fitTexts();
}

// A window's layout gives it the minimum size of its labels, not the height
// their wrapped lines take at the window's width: that height is asked here,
// whenever the texts or the width change.
void DlgDryRun::fitTexts()
{
    QLayout* rows = layout();
    // invalidate drops the cached sizes so activate recomputes them for the new texts; with
    // height-for-width the height at the current width is used, otherwise the plain minimum
    // height.
    rows->invalidate();
    rows->activate();
    setMinimumHeight(rows->hasHeightForWidth() ? rows->totalHeightForWidth(width())
                                               : rows->totalMinimumSize().height());
}

void DlgDryRun::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only a change of width refits, so the height change that setMinimumHeight may cause does not
    // refit again.
    if (event->size().width() != event->oldSize().width())
        fitTexts();
}

void DlgDryRun::setRunning(bool running)
{
    m_running = running;
    // Stop and Close are always enabled opposite each other.
    CmdStopDryRun->setEnabled(running);
    CmdCloseDryRun->setEnabled(!running);
}

// Closing (Esc, the title bar, Close: QDialog closes through reject())
// never waits for the rehearsal: the dialog goes at once, and then the
// rehearsal is asked to stop (which may wait for its simulator).
void DlgDryRun::reject()
{
    // The dialog hides before the signal, because the slot may wait for the simulator to end.
    QDialog::reject();
    if (m_running)
        emit stopRequested();
}

} // namespace orvane::dryrun
