#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace pel::test {

// Runs `action` on the modal dialog of type T once it is shown, so that a test can
// drive a real Qt dialog without blocking.
template <typename T>
void onModal(std::function<void(T*)> action)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(dialog);
        }
    });
    poll->start(5);
}

} // namespace pel::test
