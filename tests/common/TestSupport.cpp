#include "TestSupport.h"

#include "store/Database.h"
#include "store/Schema.h"

#include <QDir>
#include <gtest/gtest.h>

namespace testing_support {

DataFolder::DataFolder(bool createFiles) {
    oldEnv_ = qgetenv("VELTRANO_DATA_DIR");
    qputenv("VELTRANO_DATA_DIR", dir_.path().toUtf8());
    if (!createFiles) return;
    // A folder the store could not fill would fail every test that uses it
    // for a reason none of them names.
    const QStringList problems = store::ensureDataFiles(dir_.path());
    if (!problems.isEmpty()) ADD_FAILURE() << qPrintable(problems.join(u'\n'));
}

DataFolder::~DataFolder() {
    if (oldEnv_.isEmpty())
        qunsetenv("VELTRANO_DATA_DIR");
    else
        qputenv("VELTRANO_DATA_DIR", oldEnv_);
}

QString DataFolder::file(const QString& name) const {
    return QDir(dir_.path()).filePath(name);
}

ShortBusyTimeout::ShortBusyTimeout(int ms) : old_(store::Database::busyTimeoutMs()) {
    store::Database::setBusyTimeoutMs(ms);
}

ShortBusyTimeout::~ShortBusyTimeout() {
    store::Database::setBusyTimeoutMs(old_);
}

} // namespace testing_support
