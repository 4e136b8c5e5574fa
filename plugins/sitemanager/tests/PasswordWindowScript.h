#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pel::siteman::test {

// Answers the site manager's password windows as a user does, for as long as
// it lives: in each password prompt (frmPwd) shown, the next queued entry is
// typed and Enter pressed; in the master-password window (frmMasterPwd) the
// next two entries are typed into its two boxes. A queued "nothing", or an
// empty queue, presses Escape. The windows are found by their names, so the
// windows of a loaded plug-in are answered too.
class PasswordWindowScript {
public:
    PasswordWindowScript()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerShownWindow(); });
        timer_.start();
    }

    // While stopped, the windows are left to the test.
    void stop() { timer_.stop(); }
    void start() { timer_.start(); }

    void answer(const std::string& entry) { entries_.emplace_back(entry); }
    void cancel() { entries_.emplace_back(std::nullopt); }
    void queue(const std::vector<std::optional<std::string>>& entries)
    {
        entries_.insert(entries_.end(), entries.begin(), entries.end());
    }

    // The names of the windows answered so far ("frmPwd", "frmMasterPwd"), one
    // per time a window was answered.
    const std::vector<std::string>& shown() const { return shown_; }
    std::size_t pending() const { return entries_.size(); }

private:
    std::optional<std::string> next()
    {
        if (entries_.empty())
            return std::nullopt;
        std::optional<std::string> entry = entries_.front();
        entries_.pop_front();
        return entry;
    }
    static void press(QWidget* target, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    void answerShownWindow()
    {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !window->isVisible())
            return;
        const QString name = window->objectName();
        if (name != QLatin1String("frmPwd") && name != QLatin1String("frmMasterPwd"))
            return;
        shown_.push_back(name.toStdString());
        auto* box = window->findChild<QLineEdit*>(QStringLiteral("txtPwd"));
        auto* box2 = window->findChild<QLineEdit*>(QStringLiteral("txtPwd2"));
        const std::optional<std::string> entry = next();
        const std::optional<std::string> entry2 = box2 && entry ? next() : std::nullopt;
        if (!entry || (box2 && !entry2)) {
            press(box, Qt::Key_Escape);
            return;
        }
        box->setText(QString::fromStdString(*entry));
        if (box2)
            box2->setText(QString::fromStdString(*entry2));
        press(box, Qt::Key_Return);
    }

    QTimer timer_;
    std::deque<std::optional<std::string>> entries_;
    std::vector<std::string> shown_;
};

} // namespace pel::siteman::test
