/*
 * Turns a project record into the text of a project file and back, and gives the file helpers the
 * panel uses around that. The writer joins the record's texts with TABs and CR LF; the reader
 * splits the bytes the same way, copies the texts into a record, then converts the values the
 * panel needs. A refusal from the reader names the first line found wrong through the optional
 * badLine pointer. Saving goes through the profile files' atomic replace.
 */
#include "projectfile.h"

#include "numbertext.h"

#include "profilefile.h"

#include <QFile>
#include <QStringList>
#include <cmath>

namespace orvane::autorun {

QByteArray projectFileText(const AutoRunProject& r)
{
    const QString tab = QStringLiteral("\t");
    const QString end = QStringLiteral("\r\n");
    QString text;
    text += r.strAxisFlags + tab + r.strTotalCycles + end;
    text += QStringList(r.strStartPos.begin(), r.strStartPos.end()).join(tab) + end;
    text += QStringList(r.strUnit.begin(), r.strUnit.end()).join(tab) + end;
    text += r.strStepCount + end;
    // Only as many step lines as the count text asks for and the record holds: a count of "5" with
    // three steps held writes three lines, and a negative or unreadable count writes none.
    const int n = std::min(std::max<int>(wholeText32(r.strStepCount).value_or(0), 0), r.stepsHeld());
    for (int s = 0; s < n; ++s) {
        QStringList fields;
        for (int f = 0; f < kStepFields; ++f)
            fields << r.strSteps[f][std::size_t(s)];
        text += fields.join(tab) + end;
    }
    return text.toLatin1();
}

std::optional<ProjectFileContent> readProjectFile(const QByteArray& bytes, const QString& path, int* badLine)
{
    // A UTF-8 byte-order mark that an editor put in front is no part of the
    // participation flags: read with them, it would shift every flag by three.
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    const QByteArray text = bytes.startsWith(utf8Bom) ? bytes.mid(utf8Bom.size()) : bytes;
    // Only CR splits lines. An LF after it stays at the front of the next line, and the last line
    // may lack its CR.
    const QStringList lines = QString::fromLatin1(text).split(u'\r');
    const auto fields = [&](int line, int count) -> std::optional<QStringList> {
        if (line >= lines.size())
            return std::nullopt;
        QStringList parts = lines[line].split(u'\t');
        if (parts.size() < count)
            return std::nullopt;
        return parts;
    };

    const auto wrong = [badLine](qsizetype line) -> std::optional<ProjectFileContent> {
        if (badLine != nullptr)
            *badLine = int(line);
        return std::nullopt;
    };

    ProjectFileContent content;
    AutoRunProject& r = content.record;
    r.strProjectName = path;
    const auto first = fields(0, 2);
    const auto starts = fields(1, kAxisCount);
    const auto units = fields(2, kAxisCount);
    if (!first || !starts || !units || lines.size() < 4)
        return wrong(!first ? 1 : !starts ? 2 : !units ? 3 : 4);
    r.strAxisFlags = (*first)[0];
    r.strTotalCycles = (*first)[1];
    for (int i = 0; i < kAxisCount; ++i) {
        r.strStartPos[i] = (*starts)[i];
        r.strUnit[i] = (*units)[i];
    }
    r.strStepCount = lines[3];
    const auto n = wholeText32(r.strStepCount);
    if (!n || *n < 0)
        return wrong(4);
    if (lines.size() < 4 + qsizetype(*n))
        return wrong(lines.size() + 1);
    r.resizeSteps(*n);
    for (int s = 0; s < *n; ++s) {
        const auto step = fields(4 + s, kStepFields);
        if (!step)
            return wrong(5 + s);
        for (int f = 0; f < kStepFields; ++f)
            r.strSteps[f][std::size_t(s)] = (*step)[f];
    }

    // The conversions the panel makes while showing the project.
    for (int i = 0; i < kAxisCount; ++i) {
        if (!r.axisFlagged(i))
            continue;
        const auto unit = wholeText16(r.strUnit[i]);
        const auto start = asNumber(r.strStartPos[i]);
        if (!unit || *unit < 0 || *unit > 2)
            return wrong(3);
        if (!start || !std::isfinite(*start))
            return wrong(2);
        content.units[i] = *unit;
        content.startTexts[i] = shortestText(*start);
    }
    const auto cycles = wholeText32(r.strTotalCycles);
    if (!cycles)
        return wrong(1);
    content.totalCycles = *cycles;
    for (int s = 0; s < *n; ++s) {
        const auto axis = wholeText16(r.strSteps[StepAxis][std::size_t(s)]);
        if (!axis)
            return wrong(5 + s);
        content.stepAxes.push_back(*axis);
    }
    return content;
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

tarnix::FileWrite writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    // The profile files' replace: its temporary files have a name of their
    // own, so that the next save finds and removes one a killed save left.
    return tarnix::WriteWholeFile(path, bytes);
}

QString shownProjectName(const QString& path)
{
    // A longer path comes out exactly 36 characters long. For example, a 40-character path keeps
    // its first 3 and last 30, with "..." between them.
    if (path.size() <= 36)
        return path;
    return path.left(3) + QStringLiteral("...") + path.right(30);
}

} // namespace orvane::autorun
