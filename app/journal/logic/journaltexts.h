#pragma once
// Every text of the motion journal in English and Simplified Chinese: the
// menu items and panels, the log's columns and cells, the position-trust
// mark, and the reconnect messages of the status bar.

#include "motionsource.h"

#include "bilingual.h"

#include <tarnix/motionreport.h>

#include <QString>
#include <QStringList>

namespace orvane::journal {

// The pairs of texts and the language test of the window's texts.
using Text = tarnix::Bilingual;
using tarnix::isEnglish;

namespace texts {

// Menu items of the Function menu and the captions of their panels.
inline constexpr Text kMnuMotionLog{u"Motion log(&L)", u"运动日志(&L)"};
inline constexpr Text kMnuPositionPlot{u"Position plot(&P)", u"位置曲线(&P)"};
inline constexpr Text kMotionLogCaption{u"Motion Log", u"运动日志"};
inline constexpr Text kPositionPlotCaption{u"Position Plot", u"位置曲线"};

// The log panel.
inline constexpr Text kAxisFilter{u"Axis:", u"轴："};
inline constexpr Text kSourceFilter{u"Source:", u"来源："};
inline constexpr Text kAll{u"All", u"全部"};
inline constexpr Text kExportCsv{u"Export CSV…", u"导出 CSV…"};
inline constexpr Text kExportTitle{u"Export the motion log", u"导出运动日志"};
inline constexpr Text kExportFilter{u"CSV file(*.csv)|*.csv", u"CSV 文件(*.csv)|*.csv"};
inline constexpr auto kExportName = u"motion-log.csv";
inline constexpr Text kExportFailed{u"The motion log could not be written to %1: %2.", u"无法将运动日志写入%1：%2！"};

// The plot panel.
inline constexpr Text kTimeAxis{u"Time", u"时间"};
inline constexpr Text kMillimetreAxis{u"Position (mm)", u"位置（毫米）"};
inline constexpr Text kDegreeAxis{u"Position (degree)", u"位置（度）"};
// The mark of a project's move: its step number.
inline constexpr Text kStepMark{u"S%1", u"步%1"};

// The position-trust mark and the confirmation of a position.
inline constexpr auto kUntrustedMark = u"⚠";
inline constexpr Text kUntrustedWhy{
    u"%1: position not trusted. At the connection the controller counted %2 steps, but %3 steps had been "
    u"confirmed before (the controller was switched off, or something else moved the axis). Home the axis, "
    u"or click here to confirm the position.",
    u"%1：位置不可信。连接时控制器计数为 %2 步，而之前确认的位置为 %3 步（控制器曾断电，或轴被其他设备移动）。"
    u"请将该轴归零，或单击此处确认当前位置。"};
inline constexpr Text kConfirmPosition{u"Is the position of %1 (%2 steps) right? Yes marks it trusted again.",
                                       u"%1的当前位置（%2 步）正确吗？选“是”则重新标记为可信。"};

// Reconnection, in the status bar.
inline constexpr Text kDeviceLost{
    u"The controller on serial port %1 went away. Reconnecting every second, %2 s left; the last positions are kept.",
    u"串口%1的控制器已断开。每秒尝试重新连接，剩余%2秒；保留最后的位置。"};
inline constexpr Text kProjectStoppedByLoss{u" The running project was stopped.", u"正在运行的方案已停止。"};
inline constexpr Text kReconnected{u"Reconnected to the controller on serial port %1.", u"已重新连接串口%1的控制器。"};
inline constexpr Text kPositionsChanged{u" The position of %1 changed: marked untrusted.",
                                        u"%1的位置已改变，已标记为不可信。"};
inline constexpr Text kGaveUp{u"The controller on serial port %1 did not come back within two minutes. Connect "
                              u"again from the Connection menu.",
                              u"串口%1的控制器两分钟内未恢复，请通过“通讯”菜单重新连接。"};

} // namespace texts

// Short names of axes 0 to 5 ("X" to "T2"); the index itself for any other.
QString axisLabel(int axis);
// Names joined for a sentence: "X, Z" / "X、Z".
QString axisList(const QList<int>& axes, bool english);

// The log's columns, and the cells of one entry, as the panel and the CSV
// export show them: what moved, why and how it ended first, the numbers
// after, the detail (a refusal's whole message) last.
enum LogColumn {
    TimeColumn,
    PortColumn,
    AxisColumn,
    MotionColumn,
    SourceColumn,
    OutcomeColumn,
    StepsBeforeColumn,
    StepsAfterColumn,
    PositionBeforeColumn,
    PositionAfterColumn,
    UnitColumn,
    RequestedColumn,
    SpeedColumn,
    DetailColumn,
    kLogColumns
};
QStringList logColumns(bool english);
int logColumnCount();
QString logCell(const tarnix::MotionReport& report, int column, bool english);
QStringList logCells(const tarnix::MotionReport& report, bool english);
// How a motion ended in words, as the log's detail shows it: a refusal's
// message, or the cause of a failure with the controller's or the system's
// own words ("the controller answered an error: ERR1").
QString detailText(const tarnix::MotionReport& report, bool english);
// The source of an entry in words: "manual" / "手动", "project P cycle 1 step
// 2 repetition 1" / "方案 P 第1循环 第2步 第1次".
QString sourceText(const QString& source, bool english);
// The kinds of source in the log panel's filter.
QString sourceKindText(SourceKind kind, bool english);
// The unit of the positions of a stage type: "mm", "degree", or empty.
QString unitText(std::int16_t stageType, bool english);

} // namespace orvane::journal
