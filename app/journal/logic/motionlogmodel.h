#pragma once
// The recent entries of the motion log as a table model, oldest first (a new
// entry is the last row), with the columns and cells of journaltexts.h in the
// language in force; and the filter of the log panel by axis and by source.

#include "motionsource.h"

#include <tarnix/motionreport.h>

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <deque>
#include <optional>
#include <vector>

namespace orvane::journal {

class MotionLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kDefaultCapacity = 10000;

    explicit MotionLogModel(int capacity = kDefaultCapacity, QObject* parent = nullptr);

    // Replaces the entries (given oldest first), keeping the newest ones.
    void setEntries(std::vector<tarnix::MotionReport> entries);
    // A new entry at the end. A full model lets the oldest tenth go at once,
    // so that a long table is not shifted for every entry.
    void add(const tarnix::MotionReport& entry);
    const tarnix::MotionReport& entry(int row) const { return m_entries[std::size_t(row)]; }
    void setEnglish(bool english);
    int capacity() const { return m_capacity; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int m_capacity;
    std::deque<tarnix::MotionReport> m_entries; // oldest first
    bool m_english = true;
};

class MotionLogFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit MotionLogFilter(MotionLogModel& model, QObject* parent = nullptr);

    // Nothing: every axis, every source.
    void setAxis(std::optional<int> axis);
    void setSource(std::optional<SourceKind> kind);
    // The entries the filter lets through, oldest first.
    std::vector<tarnix::MotionReport> shownEntries() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    MotionLogModel& m_model;
    std::optional<int> m_axis;
    std::optional<SourceKind> m_source;
};

} // namespace orvane::journal
