#include "Cells.h"

#include "Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <bit>
#include <cmath>
#include <sqlite3.h>

namespace store::detail {

namespace {

// A stored date as the store writes it ("2003-02-11"), read without going
// through a QString; anything else goes to Qt's own reading of ISO dates.
QDate parseStoredDate(const char* s, qsizetype n) {
    auto digits = [s](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (s[i] < '0' || s[i] > '9') return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    if (n == 10 && s[4] == '-' && s[7] == '-') {
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (y >= 0 && m >= 0 && d >= 0) return QDate(y, m, d);
    }
    return QDate::fromString(QString::fromUtf8(s, n), Qt::ISODate);
}

Cell dayCell(const QDate& d) {
    return d.isValid() ? Cell{Day, d.toJulianDay()} : Cell{};
}

} // namespace

Cell stepCell(FieldKind kind, sqlite3_stmt* st, int col) {
    const int type = sqlite3_column_type(st, col);
    if (type == SQLITE_NULL) return {};
    switch (kind) {
    case FieldKind::Currency:
        return {Money, type == SQLITE_FLOAT ? qint64(std::llround(sqlite3_column_double(st, col)))
                                            : sqlite3_column_int64(st, col)};
    case FieldKind::Number:
        if (type == SQLITE_INTEGER) return {Int, sqlite3_column_int64(st, col)};
        return {Real, std::bit_cast<qint64>(type == SQLITE_FLOAT ? sqlite3_column_double(st, col) : 0.0)};
    case FieldKind::Date: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return dayCell(parseStoredDate(text, sqlite3_column_bytes(st, col)));
    }
    case FieldKind::Text:
    case FieldKind::Memo:
        break;
    }
    return {};
}

Cell queryCell(FieldKind kind, const QVariant& v) {
    if (v.isNull()) return {};
    const bool integer = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
    switch (kind) {
    case FieldKind::Currency:
        return {Money, v.typeId() == QMetaType::Double ? qint64(std::llround(v.toDouble())) : v.toLongLong()};
    case FieldKind::Number:
        if (integer) return {Int, v.toLongLong()};
        return {Real, std::bit_cast<qint64>(v.toDouble())};
    case FieldKind::Date:
        return dayCell(QDate::fromString(v.toString(), Qt::ISODate));
    case FieldKind::Text:
    case FieldKind::Memo:
        break;
    }
    return {};
}

QVariant cellValue(Cell c) {
    switch (c.type) {
    case Null:
    case Text:
        return {};
    case Int:
        return qlonglong(c.word);
    case Real:
        return std::bit_cast<double>(c.word);
    case Money:
        return QVariant::fromValue(Currency::fromRaw(c.word));
    case Day:
        return QDate::fromJulianDay(c.word);
    }
    return {};
}

QString dayText(const QDate& d) {
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

QString cellText(Cell c) {
    switch (c.type) {
    case Null:
    case Text:
        return {};
    case Int:
        return QString::number(qlonglong(c.word));
    case Real:
        return QString::number(std::bit_cast<double>(c.word), 'g', 15);
    case Money:
        return Currency::fromRaw(c.word).toString();
    case Day:
        return dayText(QDate::fromJulianDay(c.word));
    }
    return {};
}

sqlite3* rawHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(handle.data())
               : nullptr;
}

} // namespace store::detail
