#include "StatementTable.h"

#include "store/DirectTable.h"

#include <cmath>

namespace shell {

std::optional<qint64> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (ok) return n;
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) return qint64(d);
    return std::nullopt;
}

StatementTable::StatementTable() = default;
StatementTable::~StatementTable() = default;

bool StatementTable::findFields(const QString& dbPath, QString* error) {
    const store::DirectTable& t = *table_;
    struct Need {
        const char16_t* name;
        int* index;
    };
    const Need needed[] = {{u"类别", &category_}, {u"标题", &title_}, {u"内容", &text_}, {u"序号", &number_}};
    for (const Need& n : needed) {
        *n.index = t.fieldIndex(QString::fromUtf16(n.name));
        if (*n.index < 0) {
            if (error)
                *error = QStringLiteral("数据库“%1”的表“%2”缺少字段“%3”，无法作为语库使用。")
                             .arg(dbPath, t.tableName(), QString::fromUtf16(n.name));
            return false;
        }
    }
    month_ = t.fieldIndex(QStringLiteral("月份"));
    week_ = t.fieldIndex(QStringLiteral("周别"));
    read_ = {category_, title_, text_, number_};
    if (month_ >= 0) {
        monthAt_ = int(read_.size());
        read_ << month_;
    }
    if (week_ >= 0) {
        weekAt_ = int(read_.size());
        read_ << week_;
    }
    numberIsNumber_ = t.fieldDefs()[number_].kind == store::FieldKind::Number;
    return true;
}

Statement StatementTable::fromRow(const store::RowView& row) const {
    Statement s;
    s.category = row.text(0);
    s.title = row.text(1);
    s.text = row.text(2);
    s.numberText = row.text(3);
    // A Number field reads as a whole number or a double; any other kind as
    // its text.
    if (numberIsNumber_) {
        const QVariant n = row.value(3);
        if (n.typeId() == QMetaType::LongLong)
            s.number = n.toLongLong();
        else if (!n.isNull())
            s.number = wholeNumber(s.numberText);
    } else if (!row.isNull(3)) {
        s.number = wholeNumber(s.numberText);
    }
    if (monthAt_ >= 0) s.month = row.value(monthAt_);
    if (weekAt_ >= 0) s.week = row.value(weekAt_);
    return s;
}

bool StatementTable::readAll(const std::function<void(qint64, Statement&&)>& each) {
    return table_->forEachRow(read_, [&](const store::RowView& row) { each(row.storedKey(), fromRow(row)); });
}

std::unique_ptr<StatementTable> StatementTable::open(const QString& dbPath, const QString& table,
                                                     QString* error) {
    std::unique_ptr<StatementTable> t(new StatementTable);
    auto direct = store::DirectTable::open(dbPath, table, error);
    if (!direct) return nullptr;
    t->table_ = std::make_unique<store::DirectTable>(std::move(*direct));
    if (!t->findFields(dbPath, error)) return nullptr;
    const bool read = t->readAll([&t](qint64 key, Statement&& s) {
        if (s.number) t->largest_ = qMax(t->largest_, *s.number);
        t->rows_.append(std::move(s));
        t->keys_.append(key);
    });
    if (!read) {
        if (error) *error = t->table_->lastError();
        return nullptr;
    }
    return t;
}

bool StatementTable::forEach(const QString& dbPath, const QString& table,
                             const std::function<void(Statement&&)>& each, QString* error) {
    StatementTable t;
    auto direct = store::DirectTable::open(dbPath, table, error);
    if (!direct) return false;
    t.table_ = std::make_unique<store::DirectTable>(std::move(*direct));
    if (!t.findFields(dbPath, error)) return false;
    if (!t.readAll([&each](qint64, Statement&& s) { each(std::move(s)); })) {
        if (error) *error = t.table_->lastError();
        return false;
    }
    return true;
}

QString StatementTable::tableName() const {
    return table_->tableName();
}

int StatementTable::fieldSize(const QString& field) const {
    const int i = table_->fieldIndex(field);
    if (i < 0) return 0;
    const store::FieldDef& f = table_->fieldDefs()[i];
    return f.kind == store::FieldKind::Text ? f.size : 0;
}

qint64 StatementTable::nextNumber() const {
    return largest_ + 1;
}

int StatementTable::findNumber(qint64 number, int from) const {
    for (int i = qMax(0, from); i < rows_.size(); ++i)
        if (rows_[i].number == number) return i;
    return -1;
}

Statement StatementTable::readBack(qint64 key, Statement written) {
    std::optional<Statement> stored;
    if (!table_->readRow(key, read_, [&](const store::RowView& row) { stored = fromRow(row); }) || !stored)
        return written;
    return std::move(*stored);
}

Outcome StatementTable::append(const QString& category, const QString& title, const QString& text,
                               const QVariant& month, const QVariant& week) {
    const qint64 number = nextNumber();
    store::DirectTable::Values values{
        {category_, category}, {title_, title}, {text_, text}, {number_, number}};
    if (month_ >= 0 && !month.isNull()) values.append({month_, month});
    if (week_ >= 0 && !week.isNull()) values.append({week_, week});
    const std::optional<qint64> key = table_->append(values);
    if (!key) return Outcome::storeFailed(table_->lastError());
    Statement written{category, title, text, number, QString::number(number), month, week};
    rows_.append(readBack(*key, std::move(written)));
    keys_.append(*key);
    largest_ = qMax(largest_, number);
    return Outcome::done();
}

Outcome StatementTable::update(int row, const QString& text, const std::optional<QString>& title) {
    if (row < 0 || row >= rows_.size()) return Outcome::fail(Reason::NotFound);
    store::DirectTable::Values values{{text_, text}};
    if (title) values.append({title_, *title});
    if (!table_->update(keys_[row], values)) return Outcome::storeFailed(table_->lastError());
    Statement written = rows_[row];
    written.text = text;
    if (title) written.title = *title;
    rows_[row] = readBack(keys_[row], std::move(written));
    return Outcome::done();
}

Grid numberedGrid(const QStringList& numbers) {
    constexpr int kRowHeight = 320;
    Grid g(qMax(16, int(numbers.size()) + 1), 2);
    for (int r = 0; r < g.rows(); ++r)
        g.setRowHeight(r, kRowHeight);
    g.setColWidth(0, 500);
    g.setColWidth(1, 700);
    g.setColAlign(1, Grid::Align::Left);
    g.setText(0, 0, QStringLiteral("序号"));
    g.setText(0, 1, QStringLiteral("编号"));
    for (int n = 1; n <= numbers.size(); ++n) {
        g.setText(n, 0, QString::number(n));
        g.setText(n, 1, numbers[n - 1]);
    }
    return g;
}

} // namespace shell
