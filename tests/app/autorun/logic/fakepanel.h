#pragma once
// A run panel for engine tests: its values go through the project check into
// the record; what the engine shows is recorded.

#include "autorunengine.h"

#include <QList>
#include <QStringList>

namespace orvane::autorun::testing {

// The panel: its values go through the project check into the record; what
// the engine shows is recorded.
class FakePanel final : public RunPanel {
public:
    FakePanel(AutoRunProject& record, tarnix::MessagePresenter& presenter) : m_record(record), m_presenter(presenter) { }

    ProjectInput input;
    std::array<QString, kAxisCount> labels, positions;
    QStringList cycles, steps, repetitions, runTimes, pauseCaptions;
    std::array<QList<double>, 3> progress;
    QList<bool> runEnabled, manualEnabled;

    bool checkProject() override
    {
        const ProjectCheck check = CheckProject(input, 1);
        if (check.record)
            m_record = *check.record;
        if (check.message)
            m_presenter.present(*check.message, nullptr);
        return check.passed;
    }
    QString startBoxText(int axis) const override { return input.axes[axis].startPos; }
    std::vector<QString> stepAxisCells() const override
    {
        std::vector<QString> cells;
        for (const auto& row : input.rows)
            cells.push_back(row[1]);
        return cells;
    }
    void setAxisLabel(int axis, const QString& text) override { labels[axis] = text; }
    void setPositionText(int axis, const QString& text) override { positions[axis] = text; }
    void setCycleText(const QString& text) override { cycles << text; }
    void setStepText(const QString& text) override { steps << text; }
    void setRepetitionText(const QString& text) override { repetitions << text; }
    void setProgress(int bar, double percent) override { progress[bar] << percent; }
    void setRunTimeText(const QString& text) override { runTimes << text; }
    void setRunEnabled(bool enabled) override { runEnabled << enabled; }
    void setManualPanelEnabled(bool enabled) override { manualEnabled << enabled; }
    void setPauseCaption(const QString& text) override { pauseCaptions << text; }

private:
    AutoRunProject& m_record;
    tarnix::MessagePresenter& m_presenter;
};

} // namespace orvane::autorun::testing
