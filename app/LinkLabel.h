#pragma once

#include <QObject>

#include <functional>

class QLabel;

namespace pel::app {

// Makes a label act as a link: a left click on it, or Space or Enter while it has
// the focus (Tab reaches it), runs `onClick`. The label shows the hand pointer.
// The filter lives as the label's child.
class LinkLabel : public QObject {
    Q_OBJECT
public:
    static void attach(QLabel* label, std::function<void()> onClick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LinkLabel(QLabel* label, std::function<void()> onClick);

    std::function<void()> onClick_;
};

} // namespace pel::app
