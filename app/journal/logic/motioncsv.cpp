/*
 * Builds the motion log as CSV bytes. It writes the byte-order mark, then a header row from
 * logColumns, then one row per entry from logCells. Every cell goes through csvField, and rows are
 * joined with commas.
 */
#include "motioncsv.h"

#include "journaltexts.h"

namespace orvane::journal {
namespace {

QString csvField(const QString& text)
{
    // Only a field holding a comma, quote or line break is quoted, with each inner quote doubled:
    // a"b becomes "a""b".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void appendRow(QByteArray& csv, const QStringList& cells)
{
    QStringList fields;
    for (const QString& cell : cells)
        fields << csvField(cell);
    csv += fields.join(u',').toUtf8();
    csv += "\r\n";
}

} // namespace

QByteArray motionLogCsv(const std::vector<tarnix::MotionReport>& entries, bool english)
{
    QByteArray csv("\xEF\xBB\xBF");
    appendRow(csv, logColumns(english));
    for (const tarnix::MotionReport& entry : entries)
        appendRow(csv, logCells(entry, english));
    return csv;
}

} // namespace orvane::journal
