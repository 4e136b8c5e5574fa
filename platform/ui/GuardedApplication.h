#pragma once

#include <QApplication>

#include <iosfwd>
#include <string>

namespace pel::platform {

// The application object of every program of the suite, and so of the plug-ins'
// windows, which run on the loop of the program that loads them. Its event
// delivery is the one barrier against an exception that leaves a handler: such an
// exception ends the handler, not the program. The user is told in a message box
// what failed (through the dialog service, so a test scripts it), a line goes to
// standard error, and the loop goes on with the next event.
//
// It is a last resort: a throw that reaches it is a fault to mend where it was
// thrown. It catches what the code can throw by design and nothing else:
//  - pel::com::ComError, the numbered errors that late-bound calls raise;
//  - std::exception, which covers std::bad_alloc (an allocation that failed) and
//    the errors of the standard library.
// Anything else still ends the program.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// What the barrier does with an exception that left a handler of `receiver`:
// the message box and the line on `err`. `what` describes the exception.
void reportFailedCommand(const QObject* receiver, const std::string& what, std::ostream& err);

} // namespace pel::platform
