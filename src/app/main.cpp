#include "AllWindows.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

// For timing the start (the start-up benchmark): once the first window has
// painted, prints the processor time used so far ("first-paint-cpu-ms N")
// and ends the program.
class FirstPaintReport : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            reported_ = true;
            // After this paint has reached the screen.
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
    // --quit-after MS ends the program by itself after MS milliseconds. It is
    // for checks that start the installed program once, unattended, and look
    // at what it left behind (the package check); a teacher never needs it.
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--quit-after"));
        i >= 0 && i + 1 < app.arguments().size()) {
        bool ok = false;
        const int ms = app.arguments().at(i + 1).toInt(&ok);
        if (ok && ms >= 0) QTimer::singleShot(ms, &app, &QCoreApplication::quit);
    }
    if (app.arguments().contains(QStringLiteral("--report-first-paint")))
        app.installEventFilter(new FirstPaintReport(&app));
    // The class the score manager and the comment writer share.
    classes::ClassState classes;
    app::registerAllWindows(classes);
    return shell::runProgram(app);
}
