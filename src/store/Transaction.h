#pragma once

#include "Database.h"

#include <QString>

namespace store {

// A write of several changes to one file: all of them are in the file, or
// none. Begun when made; commit() makes the changes final. Left without a
// commit (an early return after a refused step, an exception), it rolls
// every change back, so no path leaves a transaction open to take in the
// writes that follow.
//
//     store::Transaction tx(db);
//     if (!tx.begun()) return failed(tx.lastError());
//     ... each step returns failed(its reason) when it fails ...
//     if (!tx.commit()) return failed(tx.lastError());
//
// The reason of a failure stays the store's own: the roll-back that follows
// it never replaces the reason in lastError() with one of its own.
class Transaction {
public:
    explicit Transaction(Database db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether the transaction was started. When it was not, nothing is
    // open and lastError() says why: write nothing.
    [[nodiscard]] bool begun() const { return begun_; }
    // Makes every change final. False, with the reason in lastError(), when
    // the file did not take them; the store has then undone all of them.
    [[nodiscard]] bool commit();
    // The file's last failure (a step, BEGIN or COMMIT).
    QString lastError() const { return db_.lastError(); }

private:
    Database db_;
    bool begun_ = false;
    bool ended_ = false;
};

} // namespace store
