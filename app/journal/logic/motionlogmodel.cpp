/*
 * Keeps up to the capacity's number of motion reports in a deque, oldest first, and serves them as
 * table rows whose cells and headers come from logCell and logColumns in the chosen language.
 * setEntries resets the whole model, add appends one row and trims the front when the model is
 * full, and setEnglish repaints headers and cells in place. MotionLogFilter sits on one
 * MotionLogModel, asks it for the report behind each source row and lets the row through when it
 * matches the axis and source kind that are set.
 */
#include "motionlogmodel.h"

#include "journaltexts.h"

namespace orvane::journal {

MotionLogModel::MotionLogModel(int capacity, QObject* parent) : QAbstractTableModel(parent), m_capacity(capacity) { }

void MotionLogModel::setEntries(std::vector<tarnix::MotionReport> entries)
{
    beginResetModel();
    // With 25 entries and capacity 10, keep is 10 and only the last ten (the newest) are moved in;
    // with 5 entries all five are kept.
    const std::size_t keep = std::min(entries.size(), std::size_t(m_capacity));
    m_entries.assign(std::make_move_iterator(entries.end() - std::ptrdiff_t(keep)),
                     std::make_move_iterator(entries.end()));
    endResetModel();
}

void MotionLogModel::add(const tarnix::MotionReport& entry)
{
    if (int(m_entries.size()) >= m_capacity) {
        // With capacity 10000 a full model drops its first 1000 rows in one removal before the
        // append; a capacity below 10 would give 0, so at least one row goes.
        const int drop = std::max(1, m_capacity / 10);
        beginRemoveRows({}, 0, drop - 1);
        m_entries.erase(m_entries.begin(), m_entries.begin() + drop);
        endRemoveRows();
    }
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.push_back(entry);
    endInsertRows();
}

void MotionLogModel::setEnglish(bool english)
{
    if (m_english == english)
        return;
    m_english = english;
    // Both the headers and every cell are language-dependent text, so both are announced; an empty
    // model has no index range to report.
    emit headerDataChanged(Qt::Horizontal, 0, logColumnCount() - 1);
    if (!m_entries.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, logColumnCount() - 1));
}

int MotionLogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }
int MotionLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : logColumnCount(); }

QVariant MotionLogModel::data(const QModelIndex& index, int role) const
{
    // Only display text is served; a row past the end yields an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return logCell(m_entries[std::size_t(index.row())], index.column(), m_english);
}

QVariant MotionLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return logColumns(m_english).value(section);
}

MotionLogFilter::MotionLogFilter(MotionLogModel& model, QObject* parent) : QSortFilterProxyModel(parent), m_model(model)
{
    setSourceModel(&model);
}

void MotionLogFilter::setAxis(std::optional<int> axis)
{
    m_axis = axis;
    invalidateFilter();
}

void MotionLogFilter::setSource(std::optional<SourceKind> kind)
{
    m_source = kind;
    invalidateFilter();
}

bool MotionLogFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const tarnix::MotionReport& entry = m_model.entry(sourceRow);
    // An unset axis or source lets every row pass; when both are set, a row must match both.
    return (!m_axis || entry.axis == *m_axis) && (!m_source || sourceKind(entry.source) == *m_source);
}

std::vector<tarnix::MotionReport> MotionLogFilter::shownEntries() const
{
    std::vector<tarnix::MotionReport> shown;
    // Walks the proxy's rows in its own order and maps each back to the source row to fetch the
    // report.
    for (int row = 0; row < rowCount(); ++row)
        shown.push_back(m_model.entry(mapToSource(index(row, 0)).row()));
    return shown;
}

} // namespace orvane::journal
