// Writes pictures of the manual page of a configured axis for the
// documentation, in English and in Chinese, connected to the simulator.
//
// Usage: manual_screenshots <folder>   (writes manual-page-en.png and manual-page-zh.png)

#include "simulatorprocess.h"

#include "logic/link/serialportmap.h"
#include "profilefile.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <utility>

int main(int argc, char** argv)
{
    // The offscreen platform is set only when the caller chose none, so the pictures render
    // without a display. It must happen before QApplication is built, because the platform plugin
    // is picked then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Missing folder argument: exit code 2, kept apart from the code 1 used for run failures.
    if (argc < 2) {
        std::fprintf(stderr, "usage: manual_screenshots <folder>\n");
        return 2;
    }
    // The simulator and the component use the same port number, so PortOpen(kPort) reaches this
    // simulator.
    constexpr int kPort = 1;
    // X: a translation stage of 100 mm at 0.0025 mm per step, standing at 30 mm.
    tarnix::testing::SimulatorProcess simulator(kPort, {"--speed", "100", "--position", "X:12000"});
    QString reason;
    if (!simulator.start(&reason)) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    // The file name carries the port number 1, and the component reads it from the simulator's
    // folder.
    const QString file = QDir(simulator.folder()).filePath(QStringLiteral("BrellParameter1.ini"));
    const std::pair<const char*, const char*> keys[] = {
        {"Type", "1"},          {"RunUnit", "0"},       {"MotorAngle", "0"},    {"Pitch", "4"},
        {"ChuanDongVal", "0"},  {"XiFen", "0"},         {"Travel", "100"},      {"RelativePos1", "2.5"},
        {"RelativePos2", "1"},  {"RelativePos3", "0.5"}, {"AbsolutePos1", "50"}, {"AbsolutePos2", "10"},
    };
    // If any key cannot be written, the run stops with 1 and prints nothing.
    for (const auto& [key, value] : keys)
        if (!tarnix::WriteIniValue(QStringLiteral("Dimension1"), QString::fromLatin1(key), QString::fromLatin1(value), file))
            return 1;

    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Each pass builds a fresh component. The language is set before PortOpen, so the page is
    // filled in that language. Per the file names, 1 gives English and 0 gives Chinese.
    for (const auto& [language, name] : {std::pair{1, "manual-page-en.png"}, std::pair{0, "manual-page-zh.png"}}) {
        tarnix::BrellRun component;
        component.setFileFolder(simulator.folder());
        component.setIntLanguage(std::int16_t(language));
        component.PortOpen(kPort);
        if (!component.blnConnectStatus()) {
            std::fprintf(stderr, "%s\n", qPrintable(component.lastConnectionError()));
            return 1;
        }
        component.show();
        // Lets the shown widget lay out and paint before grab() renders it.
        QApplication::processEvents();
        if (!component.grab().save(out.filePath(QLatin1String(name)))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(QLatin1String(name))));
            return 1;
        }
        // Frees the port before the next pass's component opens it again.
        component.PortClose();
    }
    return 0;
}
