#include "Startup.h"

#include "SingleInstance.h"
#include "Windows.h"
#include "shell/core/AppPaths.h"
#include "shell/core/Backups.h"
#include "shell/core/StarterContent.h"
#include "shell/ui/Fonts.h"
#include "shell/ui/Icons.h"
#include "shell/ui/MessageBox.h"
#include "shell/ui/Translations.h"
#include "shell/windows/frmTray.h"
#include "store/Schema.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <optional>

namespace shell {

namespace {
QString openArgument(const QStringList& args) {
    const int i = args.indexOf(QStringLiteral("--open"));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}
} // namespace

void prepareApplication(QApplication& app) {
    app.setApplicationName(QStringLiteral("veltrano"));
    // Before any window: widgets take Qt's texts when they are built.
    installQtTranslations(app);
    app.setWindowIcon(icon(QStringLiteral("app")));
    // The program lives in the tray: closing the last tool window does not end it.
    app.setQuitOnLastWindowClosed(false);
}

bool openRequestedWindow(const QStringList& arguments) {
    const QString name = openArgument(arguments);
    if (name.isEmpty()) return false;
    if (!Windows::instance().open(name))
        MessageBox::show(nullptr, QStringLiteral("没有名为“%1”的窗口！").arg(name));
    return true;
}

void handleSecondStart(const QStringList& arguments) {
    if (openRequestedWindow(arguments)) return;
    if (auto* tray = qobject_cast<frmTray*>(Windows::instance().load(QStringLiteral("frmTray"))))
        tray->bringForward();
}

namespace {

// The first part of preparing the data folder: the question about files
// that lack tables, their repair and every missing file and table made.
// Returns the stamp the day's backup takes, or nullopt when the program
// must not go on.
std::optional<QDateTime> prepareDataFiles(const QString& dataDir, const QDateTime& now) {
    QStringList repair;
    QDateTime dailyStamp = now;
    if (const QList<store::DataFileGap> gaps = store::checkDataFiles(dataDir); !gaps.isEmpty()) {
        QStringList lines;
        for (const store::DataFileGap& gap : gaps) {
            lines << gap.sentence();
            repair << gap.path;
        }
        const QString question =
            lines.join(u'\n') +
            QStringLiteral("\n\n是否先把数据文件备份到“备份”文件夹，再补上缺少的数据表？\n"
                           "选“否”将退出本程序，不改动任何文件。");
        if (!MessageBox::ask(nullptr, question)) return std::nullopt;
        const Outcome saved = backups::backupAll(dataDir, now);
        if (!saved) {
            MessageBox::showAll(nullptr,
                                saved.messages + QStringList{QStringLiteral(
                                                     "备份没有成功，所以没有修复这些文件，本程序将退出！")});
            return std::nullopt;
        }
        // The day's backup below holds the files as repaired; it must not
        // take the name of the copy just made of them as they were.
        dailyStamp = now.addSecs(1);
    }
    // The phrase and statement banks go only into tables made just now, in
    // the same transaction that makes them.
    for (const QString& problem : ensureDataFilesWithStarterContent(dataDir, repair))
        MessageBox::show(nullptr, problem);
    return dailyStamp;
}

// The second part: the backups folder tidied and the day's backup made.
void keepDayBackup(const QString& dataDir, const QDateTime& stamp) {
    // Copies a killed backup left half made are of no use to anyone.
    backups::removeLeftovers(dataDir);
    // Once a day; a backup that fails is told and the program goes on.
    const Outcome backedUp = backups::dailyBackup(dataDir, stamp);
    if (!backedUp) MessageBox::showAll(nullptr, backedUp.messages);
}

// Makes the day's backup once the splash window has painted, so that the
// copying (the whole data folder on a day's first start) does not hold up
// the first picture; at the latest when the splash goes or the program
// ends first.
class DayBackupAfterSplash : public QObject {
public:
    DayBackupAfterSplash(QString dataDir, QDateTime stamp, QObject* parent)
        : QObject(parent), dataDir_(std::move(dataDir)), stamp_(std::move(stamp)) {}
    void watch(QWidget* splash) {
        if (!splash) {
            run();
            return;
        }
        splash->installEventFilter(this);
        connect(splash, &QObject::destroyed, this, &DayBackupAfterSplash::run);
        connect(qApp, &QCoreApplication::aboutToQuit, this, &DayBackupAfterSplash::run);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After this paint has been shown.
            QTimer::singleShot(0, this, &DayBackupAfterSplash::run);
        }
        return false;
    }

private:
    void run() {
        if (done_) return;
        done_ = true;
        keepDayBackup(dataDir_, stamp_);
    }
    QString dataDir_;
    QDateTime stamp_;
    bool done_ = false;
};

} // namespace

bool prepareDataFolder(const QString& dataDir, const QDateTime& now) {
    const std::optional<QDateTime> stamp = prepareDataFiles(dataDir, now);
    if (!stamp) return false;
    keepDayBackup(dataDir, *stamp);
    return true;
}

int runProgram(QApplication& app) {
    prepareApplication(app);
    AppPaths::init(app.arguments());

    SingleInstance instance(AppPaths::dataDir());
    if (instance.forwardToRunning(app.arguments())) return 0;
    instance.listen();
    QObject::connect(&instance, &SingleInstance::messageReceived, &app, &handleSecondStart);

    installFonts();
    // As prepareDataFolder(), with the day's backup made once the splash
    // has painted.
    const std::optional<QDateTime> stamp =
        prepareDataFiles(AppPaths::dataDir(), QDateTime::currentDateTime());
    if (!stamp) return 1;
    auto* dayBackup = new DayBackupAfterSplash(AppPaths::dataDir(), *stamp, &app);
    // Watched before it is shown: showing may paint it at once.
    dayBackup->watch(Windows::instance().load(QStringLiteral("frmTarvek")));
    Windows::instance().open(QStringLiteral("frmTarvek"));
    openRequestedWindow(app.arguments());
    return app.exec();
}

} // namespace shell
