#pragma once
// The program's application object. It counts how deeply event deliveries
// nest, so that a message raised by a remote request's own code can be told
// from one raised by an event the user caused while that request waited for
// the controller (see RoutedMessages).

#include <QApplication>

namespace orvane::remote {

class RemoteApplication final : public QApplication {
    Q_OBJECT
public:
    RemoteApplication(int& argc, char** argv) : QApplication(argc, argv) { }

    bool notify(QObject* receiver, QEvent* event) override;

    // How many event deliveries are under way on the stack; 0 when the
    // application object is another one.
    static int deliveryDepth();
};

} // namespace orvane::remote
