// A minimal host of the component: creates it by its class name, connects
// on the given port (1 by default) and prints the published properties.
// Every message box the component would show is printed to standard error
// instead (a question gets the answer that changes nothing), and without a
// display it runs offscreen, so it never waits on a dialog nobody can see.
// Usage: tarnixhost [port] [language]

#include "headlesshost.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <QTextStream>
#include <memory>

int main(int argc, char** argv)
{
    tarnix::testing::useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const std::int16_t port = std::int16_t(argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1);
    const std::int16_t language = std::int16_t(argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1);

    tarnix::testing::PrintingPresenter presenter; // outlives the component
    std::unique_ptr<QWidget> control(tarnix::createControl(QStringLiteral("Tarnix.BrellRun")));
    auto* component = qobject_cast<tarnix::BrellRun*>(control.get());
    if (!component)
        return 2;
    component->setMessagePresenter(&presenter);
    component->setIntLanguage(language);
    component->PortOpen(port);

    QTextStream out(stdout);
    out << "strEdition       " << component->strEdition() << '\n'
        << "blnConnectStatus " << component->blnConnectStatus() << '\n'
        << "blnParameterFlag " << component->blnParameterFlag() << '\n'
        << "intCurrentPort   " << component->intCurrentPort() << '\n'
        << "intSpeed         " << component->intSpeed() << '\n';
    if (!component->blnConnectStatus())
        out << "error            " << component->lastConnectionError() << '\n';
    for (std::int16_t axis = 0; axis < 6; ++axis)
        out << "axis " << axis << ": type " << component->intObjectType(axis) << ", unit "
            << component->intRunUnit(axis) << ", step " << component->lngStep(axis) << ", pos "
            << component->dblPos(axis) << ", min " << component->dblMinDisplace(axis) << ", travel "
            << component->dblTravel(axis) << ", zero " << component->lngZeroPos(axis) << ", speed "
            << component->dblSpeed(axis) << ", zero flag " << component->blnZeroFlag(axis) << '\n';
    const bool connected = component->blnConnectStatus();
    component->PortClose();
    return connected ? 0 : 1;
}
