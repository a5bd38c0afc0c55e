#include "Transaction.h"

#include "Connection.h"

namespace store {

Transaction::Transaction(Database db) : db_(std::move(db)) {
    begun_ = db_.beginTransaction();
}

Transaction::~Transaction() {
    if (ended_ || !db_.isValid()) return;
    // Also when BEGIN failed: a transaction left open on this connection
    // (a roll-back that did not go through) would take in this write and
    // every later one without ever committing them.
    const QString reason = db_.lastError();
    if (!db_.rollback()) {
        if (begun_)
            qWarning("store: a group of changes to %s could not be rolled back: %s", qPrintable(db_.path()),
                     qPrintable(db_.lastError()));
        db_.connection()->lastError = reason;
    }
}

bool Transaction::commit() {
    if (!begun_) return false;
    if (ended_) {
        db_.connection()->lastError = QStringLiteral("这一组更改已经结束。");
        return false;
    }
    ended_ = true;
    return db_.commit();
}

} // namespace store
