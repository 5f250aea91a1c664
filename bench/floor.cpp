// The floor the benchmark measures ZeL against: a bare Qt Widgets window of
// the same size with one one-second timer, and nothing else.
// With --text it also shows what any window with text pays for: eight text
// boxes and twelve labels laid out as ZeL's rows (a second reference that
// tells the cost of drawing text from the cost of ZeL itself).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(175, 102);
    if (argc > 1 && QByteArray(argv[1]) == "--text") {
        for (int row = 0; row < 4; ++row) {
            const int top = 20 + 20 * row;
            for (int x : {4, 24, 102}) {
                auto* label = new QLabel(QStringLiteral("C"), &window);
                label->setGeometry(x, top + 2, 13, 13);
            }
            for (int x : {36, 112}) {
                auto* box = new QLineEdit(&window);
                box->setGeometry(x, top, 57, 17);
            }
        }
    }
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1000);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &window, [&ticks] { ++ticks; });
    timer.start();
    window.show();
    return app.exec();
}
