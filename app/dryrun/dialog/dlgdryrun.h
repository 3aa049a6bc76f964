#pragma once
// The dialog DlgDryRun: the dry run's report — verdict, estimated duration,
// travel per axis, commands, the rehearsal's outcome — with Stop while the
// rehearsal goes and Close after it. It shows what the dry run announces;
// closing it (Esc too) while the rehearsal goes closes it at once and asks
// the rehearsal to stop.

#include "dryruntexts.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace orvane::dryrun {

class DlgDryRun final : public QDialog {
    Q_OBJECT
public:
    explicit DlgDryRun(QWidget* parent = nullptr);

    void applyLanguage(int language);
    void showReport(const ReportTexts& texts);
    void showProgress(const QString& text);
    // While running, Stop is enabled and closing also stops the rehearsal.
    void setRunning(bool running);

    QLabel* LblVerdict = nullptr;
    QLabel* LblDuration = nullptr;
    QLabel* LblTravel = nullptr;
    QLabel* LblCommands = nullptr;
    QLabel* LblRehearsal = nullptr;
    QPushButton* CmdStopDryRun = nullptr;
    QPushButton* CmdCloseDryRun = nullptr;

signals:
    void stopRequested();

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the window high enough for its wrapped texts at its width.
    void fitTexts();

    QLabel* m_captions[5] = {};
    bool m_running = false;
};

} // namespace orvane::dryrun
