// The anchor of the start-up figures: an empty Qt Widgets window of the main
// window's size and place, in a program that links Qt Widgets and nothing
// else, so it pays only what any Qt program pays.
//
//   bench_emptywindow [--say-shown]
//
// With --say-shown it writes "shown" on stdout once its first frame is
// painted, for benches that time a start by what the program says.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

class EmptyWindow : public QWidget
{
public:
    bool sayShown = false;

protected:
    bool event(QEvent *event) override
    {
        const bool result = QWidget::event(event);
        if (event->type() == QEvent::Paint && sayShown) {
            sayShown = false;
            // After this turn of the loop the painted frame has been handed on.
            QTimer::singleShot(0, this, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
            });
        }
        return result;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    EmptyWindow w;
    w.sayShown = argc > 1 && std::strcmp(argv[1], "--say-shown") == 0;
    w.setFixedSize(618, 515);
    w.move(176, 1);
    w.show();
    return app.exec();
}
