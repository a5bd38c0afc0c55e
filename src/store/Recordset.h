#pragma once

#include "Currency.h"
#include "Database.h"
#include "FieldDef.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace store {

// A cursor over all records of one table in stored (insertion) order.
//
// Reads come from a snapshot taken at open and at each Refresh(); this
// cursor's own writes update the snapshot at once, other cursors' writes
// show after Refresh(). Every Update() and Delete() is committed to the file
// before it returns.
class Recordset {
public:
    // Opens table `table` (matched without regard to case) of the database
    // at `path`. Returns null when the file or the table is missing or
    // unreadable, with a sentence in *error.
    [[nodiscard]] static std::unique_ptr<Recordset> OpenTable(const QString& path, const QString& table,
                                                              QString* error = nullptr);
    [[nodiscard]] static std::unique_ptr<Recordset> OpenTable(const Database& db, const QString& table,
                                                              QString* error = nullptr);

    ~Recordset();
    QString tableName() const { return table_; }
    Database database() const { return db_; }
    const QList<FieldDef>& fieldDefs() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    // Position of a field by name (without regard to case), or -1.
    int fieldIndex(const QString& name) const;

    [[nodiscard]] bool Refresh();
    void MoveFirst();
    void MoveNext();
    // The store's EOF: past the last record (or the table is empty). The
    // C library owns the name EOF, hence the spelling.
    bool isEOF() const;
    int RecordCount() const { return liveCount_; }
    // Position of the current record among the live records (0-based).
    int position() const;
    // The key that orders the current record in the stored order (SQLite's
    // rowid); -1 when there is no current record.
    qint64 storedKey() const;

    // Field values of the current record (or of the pending AddNew/Edit
    // buffer). Text and Memo read as QString, Currency as store::Currency,
    // Number as qlonglong or double, Date as QDate; a never-written field
    // reads as a null QVariant. An unknown field or no current record reads
    // as null.
    QVariant Fields(const QString& name) const;
    QVariant Fields(int index) const;
    // A Currency field's value without going through a QVariant copy; nullopt
    // for null or another kind.
    std::optional<Currency> currency(int index) const;
    // The value as the program shows it: Currency in its shortest form,
    // dates as "2003-2-11", null as "".
    QString text(const QString& name) const;
    QString text(int index) const;
    // A Text or Memo field of the current record as it sits in the
    // snapshot, without a copy; empty for null, another kind or an open
    // AddNew/Edit buffer. Valid until this cursor next writes or refreshes.
    QStringView textView(int index) const;

    // Writes into the AddNew/Edit buffer; returns false (with lastError())
    // when no buffer is open or the field is unknown. The value is checked
    // at Update(); a field that is not there fails that Update() as well,
    // so a misspelt name never passes for a saved value.
    bool SetField(const QString& name, const QVariant& value);
    bool SetField(int index, const QVariant& value);

    void AddNew();
    [[nodiscard]] bool Edit(); // false when there is no current record
    void CancelUpdate();
    // Checks and writes the buffer. After a SetField() on a field the table
    // does not have, nothing is written and lastError() names the field.
    // On a value that does not fit its field
    // (text longer than the field's size in characters, not a number or a
    // number out of the Currency range, not a date) nothing is written, the
    // record stays as it was and lastError() says which field and why.
    // The current record after an AddNew/Update is the one that was current
    // before (callers walking the table rely on it); the new record is the
    // last one.
    [[nodiscard]] bool Update();
    // Removes the current record; the cursor stays on its place, so that
    // MoveNext() goes to the record after it.
    [[nodiscard]] bool Delete();

    // The reason of this cursor's last failed call (a refused value, a
    // write the file did not take, a field that is not there).
    QString lastError() const { return error_; }

    // Checks a value against a field definition and gives the value to store
    // (Currency as its raw count, dates as ISO text). On failure returns
    // nullopt with a sentence in *why.
    [[nodiscard]] static std::optional<QVariant> convertForStore(const FieldDef& def, const QVariant& value,
                                                                 QString* why);
    // Null never compares equal, as the store's comparisons with null are false.
    static bool same(const QVariant& a, const QVariant& b);

private:
    struct Row {
        qint64 rowid = 0;
        bool deleted = false;
    };
    // The snapshot keeps each stored value as one 64-bit word (an integer,
    // a Currency count, a Julian day, a double's bits, or where the text
    // starts in texts_) and one byte saying which, record after record in
    // one block: the values of a row are next to each other, as the cursor
    // reads them and as the step loop fills them. A value becomes a QVariant
    // or a QString only when a caller reads it.
    enum CellType : quint8 { Null, Text, Int, Real, Money, Day };
    // Every text of the snapshot in one UTF-16 block, each preceded by its
    // length in two units; a text written by this cursor is appended.
    class Texts {
    public:
        Texts() = default;
        Texts(const Texts&) = delete;
        Texts& operator=(const Texts&) = delete;
        ~Texts();
        void clear() { size_ = 0; }
        qint64 append(QStringView s);
        // Decodes UTF-8 straight into the block, as QString::fromUtf8 would.
        qint64 appendUtf8(const char* bytes, qsizetype length);
        QStringView at(qint64 offset) const;

    private:
        char16_t* reserveFor(qsizetype units);
        qint64 finish(qint64 start, qsizetype units);
        char16_t* data_ = nullptr;
        qsizetype size_ = 0;
        qsizetype capacity_ = 0;
    };
    QVariant valueAt(int row, int index) const;
    void setValue(int row, int index, const QVariant& v);
    void appendRow(qint64 rowid);
    void clearSnapshot();
    // The current record's place in rows_, or -1 when there is none.
    int currentRow() const;
    Recordset();
    QVariant fromStore(int index, const QVariant& stored) const;
    bool writeBuffer();

    Database db_;
    QString table_;
    QList<FieldDef> fields_;
    QList<Row> rows_;
    // Field `index` of row `row` is at words_[cell(row, index)].
    std::vector<qint64> words_;
    std::vector<CellType> types_;
    size_t cell(int row, int index) const { return size_t(row) * size_t(fields_.size()) + size_t(index); }
    Texts texts_;
    int pos_ = 0;
    int liveCount_ = 0;
    enum class Mode { None, Add, Edit } mode_ = Mode::None;
    QList<QVariant> buffer_;
    QList<bool> touched_;
    // Why the open buffer cannot be written (a SetField() on a field that is
    // not there); empty while it can.
    QString bufferError_;
    QString error_;
    // The last append's statement, kept prepared (declared after db_, so it
    // goes before the connection does).
    QString insertSql_;
    std::unique_ptr<QSqlQuery> insertQuery_;
};

} // namespace store
