#pragma once

// How the store turns one stored value into what its readers get: the
// snapshot of a cursor (Recordset) and the rows a DirectTable visits decode
// a value the same way, so both read every field alike; and the handle both
// step. Only the store uses this header.

#include "FieldDef.h"

#include <QString>
#include <QVariant>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace store::detail {

// A stored value as one 64-bit word (an integer, a Currency count, a Julian
// day, a double's bits, or for Text where the text is kept) and what it is.
enum CellType : quint8 { Null, Text, Int, Real, Money, Day };
struct Cell {
    CellType type = Null;
    qint64 word = 0;
};

// A value of a field that is not Text or Memo, from column `col` of a row
// SQLite has stepped to, as the cursor keeps it: Currency rounded to its
// count, Number as an integer or a double, Date as a day (null when it is
// not one).
Cell stepCell(FieldKind kind, sqlite3_stmt* st, int col);
// The same from a value read through Qt Sql.
Cell queryCell(FieldKind kind, const QVariant& v);
// What a cell that is not Text reads as: as a QVariant (Currency, qlonglong,
// double, QDate) and as the program shows it (Currency in its shortest
// form, dates as "2003-2-11", doubles with fifteen digits).
QVariant cellValue(Cell c);
QString cellText(Cell c);
// A date as the program shows it.
QString dayText(const QDate& d);

// The SQLite handle of the Qt driver's connection, which whole-table reads
// step (see Database::readsThroughRawHandle()); null when it has none.
sqlite3* rawHandle(const QSqlDatabase& db);

} // namespace store::detail
