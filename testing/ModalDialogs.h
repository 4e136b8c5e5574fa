#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace pel::test {

// Runs `act` on the next modal dialog of type T as soon as it is shown, so that
// a test can drive a window that its caller shows modal (exec()).
template <typename T>
void onModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

} // namespace pel::test
