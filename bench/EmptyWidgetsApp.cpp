// The baseline of the start-up benchmark: an empty Qt Widgets program that shows
// one window and says so, as pelmain does under PEL_STARTUP_PROBE.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <iostream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(525, 221);
    window.show();
    QTimer::singleShot(0, &window, [] { std::cout << "shown" << std::endl; });
    return app.exec();
}
