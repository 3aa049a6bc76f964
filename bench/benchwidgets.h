#pragma once
// What the widget benchmarks share: the offscreen platform unless the
// environment chooses another, and the one number each takes on its command
// line.

#include <QCommandLineParser>
#include <QCoreApplication>

namespace bench {

// Call before the application object is made.
inline void useOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// "--name N" of the command line, or `fallback`.
inline double numberOption(const QCoreApplication& app, const QString& name, const QString& description,
                           double fallback)
{
    QCommandLineParser options;
    const QCommandLineOption option(name, description, QStringLiteral("N"), QString::number(fallback));
    options.addOption(option);
    options.process(app);
    bool ok = false;
    const double value = options.value(option).toDouble(&ok);
    return ok ? value : fallback;
}

} // namespace bench
