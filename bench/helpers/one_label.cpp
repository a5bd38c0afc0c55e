// The start-up benchmark's floor: the smallest Qt Widgets program, one
// label with a Chinese text shown. Once it has painted it prints the
// processor time used so far, as the program does with
// --report-first-paint, and ends.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

class FirstPaintReport : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            reported_ = true;
            QTimer::singleShot(0, qApp, [] {
                rusage used{};
                getrusage(RUSAGE_SELF, &used);
                const double ms = (double(used.ru_utime.tv_sec) + double(used.ru_stime.tv_sec)) * 1e3 +
                                  (double(used.ru_utime.tv_usec) + double(used.ru_stime.tv_usec)) / 1e3;
                std::printf("first-paint-cpu-ms %.3f\n", ms);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool reported_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.installEventFilter(new FirstPaintReport(&app));
    QLabel label(QStringLiteral("教师助手"));
    label.show();
    return app.exec();
}
