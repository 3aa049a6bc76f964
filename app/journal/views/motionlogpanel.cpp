/*
 * Shows the motion log in a table through a MotionLogFilter over the model. Two drop-downs choose
 * an axis and a source kind; the first entry of each means all, and filterChanged turns the
 * indexes into optional filters. The export button only emits exportRequested. The table follows
 * new rows only while it is scrolled to the bottom. applyLanguage refills the lists without losing
 * the choices.
 */
#include "motionlogpanel.h"

#include "journal/logic/journaltexts.h"

#include "controllerlimits.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane::journal {
namespace {

// Fills a list, keeping the entry chosen before.
void refill(QComboBox* box, const QStringList& entries)
{
    // An empty list reports −1, which is taken as the first entry.
    const int chosen = std::max(0, box->currentIndex());
    // Blocks currentIndexChanged while refilling, so clearing never resets the filter; the
    // restored index matches the filter's existing setting.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(entries);
    // Clamped to the new last entry: a choice of 7 in a list of 7 entries (0 to 6) becomes 6.
    box->setCurrentIndex(std::min(chosen, box->count() - 1));
}

} // namespace

MotionLogPanel::MotionLogPanel(MotionLogModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_filter(new MotionLogFilter(model, this))
{
    setObjectName(QStringLiteral("MotionLogView"));
    m_axisLabel = new QLabel(this);
    CboLogAxis = new QComboBox(this);
    CboLogAxis->setObjectName(QStringLiteral("CboLogAxis"));
    m_sourceLabel = new QLabel(this);
    CboLogSource = new QComboBox(this);
    CboLogSource->setObjectName(QStringLiteral("CboLogSource"));
    CmdExportCsv = new QPushButton(this);
    CmdExportCsv->setObjectName(QStringLiteral("CmdExportCsv"));
    GrdMotionLog = new QTableView(this);
    GrdMotionLog->setObjectName(QStringLiteral("GrdMotionLog"));
    GrdMotionLog->setModel(m_filter);
    GrdMotionLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdMotionLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height: the table never measures ten thousand of them.
    GrdMotionLog->verticalHeader()->hide();
    GrdMotionLog->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed height of the font's line plus 6 pixels.
    GrdMotionLog->verticalHeader()->setDefaultSectionSize(GrdMotionLog->fontMetrics().height() + 6);
    GrdMotionLog->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    GrdMotionLog->horizontalHeader()->setStretchLastSection(true);
    GrdMotionLog->setWordWrap(false);

    auto* filters = new QHBoxLayout;
    filters->addWidget(m_axisLabel);
    filters->addWidget(CboLogAxis);
    filters->addSpacing(12);
    filters->addWidget(m_sourceLabel);
    filters->addWidget(CboLogSource);
    filters->addStretch(1);
    filters->addWidget(CmdExportCsv);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(filters);
    layout->addWidget(GrdMotionLog, 1);

    connect(m_filter, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        const QScrollBar* rows = GrdMotionLog->verticalScrollBar();
        // Recorded before the rows arrive, since afterwards the maximum has grown and the view no
        // longer looks scrolled to the bottom.
        m_following = rows->value() == rows->maximum();
    });
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_following)
            GrdMotionLog->scrollToBottom();
    });
    // After a reset, such as the recent entries being loaded, the view jumps to the newest rows.
    connect(m_filter, &QAbstractItemModel::modelReset, GrdMotionLog, &QTableView::scrollToBottom);
    connect(CboLogAxis, &QComboBox::currentIndexChanged, this, &MotionLogPanel::filterChanged);
    connect(CboLogSource, &QComboBox::currentIndexChanged, this, &MotionLogPanel::filterChanged);
    connect(CmdExportCsv, &QPushButton::clicked, this, &MotionLogPanel::exportRequested);
    // Starts in English; the journal window applies the language actually in force afterwards.
    applyLanguage(true);
}

void MotionLogPanel::applyLanguage(bool english)
{
    m_axisLabel->setText(texts::kAxisFilter.in(english));
    m_sourceLabel->setText(texts::kSourceFilter.in(english));
    CmdExportCsv->setText(texts::kExportCsv.in(english));
    // Entry 0 is All and entry n is axis n − 1, the layout filterChanged relies on.
    QStringList axes{texts::kAll.in(english)};
    for (int axis = 0; axis < tarnix::kAxisCount; ++axis)
        axes << axisLabel(axis);
    refill(CboLogAxis, axes);
    QStringList sources{texts::kAll.in(english)};
    for (int kind = 0; kind < kSourceKinds; ++kind)
        sources << sourceKindText(SourceKind(kind), english);
    refill(CboLogSource, sources);
    m_model.setEnglish(english);
    // Runs after the model switched language, so column widths fit the new texts.
    GrdMotionLog->resizeColumnsToContents();
}

void MotionLogPanel::filterChanged()
{
    // Index 0 (All) gives −1 and no filter; index 3 gives axis 2.
    const int axis = CboLogAxis->currentIndex() - 1;
    const int source = CboLogSource->currentIndex() - 1;
    m_filter->setAxis(axis >= 0 ? std::optional<int>(axis) : std::nullopt);
    m_filter->setSource(source >= 0 ? std::optional<SourceKind>(SourceKind(source)) : std::nullopt);
}

} // namespace orvane::journal
