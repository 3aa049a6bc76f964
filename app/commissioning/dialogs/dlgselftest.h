#pragma once
// The dialog DlgSelfTest: the configured axes to tick (ChkSelfTestAxis_i)
// with their distance (TxtSelfTestDistance_i, 1 mm or 1° unless changed),
// CmdStartSelfTest after a confirmation naming each distance,
// CmdStopSelfTest (and Esc) to stop, the result table TblSelfTestResults and
// CmdCopyResults to copy it as text.

#include "commissioning/logic/selftest.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarnix {
class MessagePresenter;
}

namespace orvane::commissioning {

class DlgSelfTest : public QDialog {
    Q_OBJECT
public:
    DlgSelfTest(autorun::MotionDevice& device, SelfTestHost host, tarnix::MessagePresenter& messages, bool english,
                QWidget* parent = nullptr);

    void setLanguage(bool english);
    // The axes as the component has them now (configured ones can be ticked).
    void refreshAxes();

    void startCommand();
    void stopCommand();
    void copyCommand();

    SelfTest& selfTest() { return m_test; }
    QString statusText() const;

    std::array<QCheckBox*, 6> ChkSelfTestAxis{};
    std::array<QLineEdit*, 6> TxtSelfTestDistance{};
    std::array<QLabel*, 6> LblSelfTestUnit{};
    QPushButton* CmdStartSelfTest = nullptr;
    QPushButton* CmdStopSelfTest = nullptr;
    QPushButton* CmdCopyResults = nullptr;
    QPushButton* CmdClose = nullptr;
    QTableWidget* TblSelfTestResults = nullptr;
    QLabel* LblSelfTestStatus = nullptr;

public slots:
    // Esc: a running test stops; the dialog stays.
    void reject() override;

private:
    void build();
    void addRow(const SelfTestRow& row);
    void onFinished();
    void updateCommands();
    void refuse(const QString& text);

    autorun::MotionDevice& m_device;
    tarnix::MessagePresenter& m_messages;
    SelfTest m_test;
    bool m_english;
    QLabel* m_intro = nullptr;
    QLabel* m_distanceLabel = nullptr;
};

} // namespace orvane::commissioning
