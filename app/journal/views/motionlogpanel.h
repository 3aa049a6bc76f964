#pragma once
// The "Motion log" panel: the recent entries of the motion log in a table,
// the newest last (the table follows new entries while it shows the end),
// with filters by axis and by source, and "Export CSV…". It
// shows what the journal's model holds; the export is the host's (it asks
// for a file name and writes the filter's entries).

#include "journal/logic/motionlogmodel.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace orvane::journal {

class MotionLogPanel : public QWidget {
    Q_OBJECT
public:
    explicit MotionLogPanel(MotionLogModel& model, QWidget* parent = nullptr);

    void applyLanguage(bool english);
    MotionLogFilter& filter() { return *m_filter; }

    QComboBox* CboLogAxis = nullptr;
    QComboBox* CboLogSource = nullptr;
    QPushButton* CmdExportCsv = nullptr;
    QTableView* GrdMotionLog = nullptr;

signals:
    void exportRequested();

private:
    void filterChanged();

    MotionLogModel& m_model;
    MotionLogFilter* m_filter;
    bool m_following = true;
    QLabel* m_axisLabel = nullptr;
    QLabel* m_sourceLabel = nullptr;
};

} // namespace orvane::journal
