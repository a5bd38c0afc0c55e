#include "ScoreStatistics.h"

#include "ScoreAnalysis.h"
#include "ScorePrint.h"
#include "classes/model/ClassTable.h"
#include "shell/core/TextRules.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace scores {

namespace {

constexpr int64_t kScale = store::Currency::Scale;
constexpr int kStatColWidth = 800;

// a / b rounded half away from zero (b > 0).
__int128 roundedDiv(__int128 a, __int128 b) {
    const __int128 q = ((a < 0 ? -a : a) + b / 2) / b;
    return a < 0 ? -q : q;
}

// The smallest count of ten-thousandths at or above `percent` of `full`:
// a score reaches the line exactly when its count is at least this.
__int128 lineFloor(store::Currency percent, __int128 full) {
    const __int128 num = __int128(percent.raw()) * full;
    const __int128 den = __int128(100) * kScale;
    if (num <= 0) return -((-num) / den);
    return (num + den - 1) / den;
}

// score × weight / 100 as the weighted total computes it (WideAmount::weighted),
// without 128-bit division where 64 bits hold the product.
__int128 weightedRaw(int64_t score, store::Currency weight) {
    if (weight.raw() == 100 * kScale) return score; // × 100 %: the score itself
    const int64_t w = weight.raw();
    constexpr int64_t kSmall = int64_t(1) << 31;
    if (score > -kSmall && score < kSmall && w > -kSmall && w < kSmall) {
        auto div = [](int64_t a, int64_t b) {
            const int64_t q = ((a < 0 ? -a : a) + b / 2) / b;
            return a < 0 ? -q : q;
        };
        return div(div(score * w, kScale), 100);
    }
    return WideAmount::weighted(store::Currency::fromRaw(score), weight).raw();
}

QString int128Text(__int128 v) {
    if (v == 0) return QStringLiteral("0");
    const bool negative = v < 0;
    unsigned __int128 u = negative ? (unsigned __int128)(-(v + 1)) + 1 : (unsigned __int128)v;
    char buf[48];
    int i = int(sizeof buf);
    while (u > 0) {
        buf[--i] = char('0' + int(u % 10));
        u /= 10;
    }
    if (negative) buf[--i] = '-';
    return QString::fromLatin1(buf + i, int(sizeof buf) - i);
}

// The figures of one column (a subject or the total) from its values, the
// students who have one, and the places of those students.
template <typename Value>
void figureColumn(std::vector<Value>& values, const std::vector<int>& who, const StatLines& lines,
                  __int128 fullMarks, Figures& f, std::vector<std::array<int, kSlots + 1>>& places,
                  int column) {
    f.fullMarks = fullMarks;
    f.sat = int(values.size());
    if (values.empty()) return;
    const __int128 passFloor = lineFloor(lines.pass, fullMarks);
    const __int128 excellentFloor = lineFloor(lines.excellent, fullMarks);
    const __int128 lowFloor = lineFloor(lines.low, fullMarks);
    __int128 sum = 0;
    __int128 sumSquares = 0;
    Value hi = values[0], lo = values[0];
    bool squaresExact = true;
    long double squares = 0;
    for (const Value v : values) {
        sum += v;
        hi = std::max(hi, v);
        lo = std::min(lo, v);
        f.full += v >= fullMarks;
        f.pass += v >= passFloor;
        f.excellent += v >= excellentFloor;
        f.low += v < lowFloor;
        // Exact while the squares fit: any score a paper can have.
        if (v > (Value(1) << 40) || v < -(Value(1) << 40)) squaresExact = false;
        if (squaresExact)
            sumSquares += __int128(v) * v;
        else
            squares += static_cast<long double>(v) * static_cast<long double>(v);
    }
    f.sum = sum;
    f.sumSquares = sumSquares;
    f.highest = hi;
    f.lowest = lo;

    const long double n = f.sat;
    if (squaresExact && f.sat < (1 << 20)) {
        // N·Σx² − (Σx)² is exact; the root is the one rounding.
        const __int128 spread = __int128(f.sat) * sumSquares - sum * sum;
        f.deviation = std::sqrt(static_cast<long double>(spread)) / n / kScale;
    } else {
        squares += static_cast<long double>(sumSquares);
        const long double mean = static_cast<long double>(sum) / n;
        const long double variance = std::max<long double>(0, squares / n - mean * mean);
        f.deviation = std::sqrt(variance) / kScale;
    }

    // Highest first: the place of a value is one more than the number of
    // values above it, so equal values share a place (1, 2, 2, 4).
    std::vector<Value> sorted = values;
    std::sort(sorted.begin(), sorted.end(), std::greater<Value>());
    const size_t m = sorted.size();
    f.middleTwice = m % 2 ? __int128(sorted[m / 2]) * 2 : __int128(sorted[m / 2 - 1]) + sorted[m / 2];
    // Scores repeat (0 to 150 in halves): look each value up among the
    // distinct ones only.
    std::vector<Value> distinct;
    std::vector<int> firstPlace;
    for (size_t j = 0; j < m; ++j)
        if (j == 0 || sorted[j] != sorted[j - 1]) {
            distinct.push_back(sorted[j]);
            firstPlace.push_back(int(j) + 1);
        }
    for (size_t j = 0; j < values.size(); ++j) {
        const auto it = std::lower_bound(distinct.begin(), distinct.end(), values[j], std::greater<Value>());
        places[size_t(who[j])][size_t(column)] = firstPlace[size_t(it - distinct.begin())];
    }
}

} // namespace

StatClass statClass(const ClassData& data, const AllLines& lines) {
    StatClass c;
    c.subjects = qBound(0, data.subjectCount, kSlots);
    for (int k = 0; k < c.subjects; ++k) {
        c.names[size_t(k)] = data.subjectNames[size_t(k)].trimmed();
        c.fullMarks[size_t(k)] = data.fullMarks[size_t(k)];
        c.weights[size_t(k)] = data.subjectWeights[size_t(k)];
    }
    c.totalName = data.totalTitle.trimmed().isEmpty() ? QStringLiteral("总分") : data.totalTitle.trimmed();
    c.lines = lines;
    return c;
}

StatResult computeStatistics(const StatClass& cls, const std::vector<StatStudent>& students) {
    StatResult r;
    const int n = qBound(0, cls.subjects, kSlots);
    const size_t count = students.size();
    r.subjects = n;
    r.rows.assign(size_t(n) + 1, Figures{});
    r.totals.assign(count, 0);
    r.places.assign(count, {});
    const quint16 all = quint16((1u << n) - 1);

    std::vector<int64_t> values;
    std::vector<int> who;
    values.reserve(count);
    who.reserve(count);
    for (int k = 0; k < n; ++k) {
        values.clear();
        who.clear();
        Figures& f = r.rows[size_t(k)];
        for (size_t i = 0; i < count; ++i) {
            if ((students[i].absent >> k) & 1u) {
                ++f.absent;
                continue;
            }
            values.push_back(students[i].score[size_t(k)]);
            who.push_back(int(i));
        }
        figureColumn(values, who, cls.lines[size_t(k)], cls.fullMarks[size_t(k)].raw(), f, r.places, k);
    }

    // The total: the weighted total of the students who sat every subject.
    __int128 fullTotal = 0;
    for (int k = 0; k < n; ++k)
        fullTotal += weightedRaw(cls.fullMarks[size_t(k)].raw(), cls.weights[size_t(k)]);
    std::vector<__int128> totals;
    totals.reserve(count);
    who.clear();
    Figures& t = r.rows[size_t(n)];
    for (size_t i = 0; i < count; ++i) {
        __int128 total = 0;
        for (int k = 0; k < n; ++k)
            total += weightedRaw(students[i].score[size_t(k)], cls.weights[size_t(k)]);
        r.totals[i] = total;
        if (students[i].absent & all) {
            ++t.absent;
            continue;
        }
        totals.push_back(total);
        who.push_back(int(i));
    }
    figureColumn(totals, who, cls.lines[kTotalLines], fullTotal, t, r.places, n);
    return r;
}

QString amountText(__int128 raw) {
    const bool negative = raw < 0;
    const __int128 a = negative ? -raw : raw;
    QString s = int128Text(a / kScale);
    int64_t frac = int64_t(a % kScale);
    if (frac) {
        QString digits = QString::number(frac).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        s += u'.' + digits;
    }
    return negative ? u'-' + s : s;
}

QString twoDecimals(__int128 hundredths) {
    const bool negative = hundredths < 0;
    const __int128 a = negative ? -hundredths : hundredths;
    const QString s = int128Text(a / 100) + u'.' + QString::number(int(a % 100)).rightJustified(2, u'0');
    return negative ? u'-' + s : s;
}

QString rateText(int count, int of) {
    if (of <= 0) return {};
    const __int128 tenths = roundedDiv(__int128(count) * 1000, of);
    return int128Text(tenths / 10) + u'.' + QString::number(int(tenths % 10)) + u'%';
}

QString meanText(const Figures& f) {
    if (f.sat <= 0) return {};
    return twoDecimals(roundedDiv(f.sum, __int128(f.sat) * (kScale / 100)));
}

QString medianText(const Figures& f) {
    if (f.sat <= 0) return {};
    return twoDecimals(roundedDiv(f.middleTwice, 2 * (kScale / 100)));
}

QString deviationText(const Figures& f) {
    if (f.sat <= 0) return {};
    return twoDecimals(__int128(std::llround(static_cast<double>(f.deviation * 100))));
}

shell::Grid statisticsGrid(const StatClass& cls, const StatResult& result) {
    const int n = result.subjects;
    shell::Grid g(qMax(kTableRows, n + 2), int(kStatColumns.size()));
    g.setWordWrap(false);
    g.setRowHeight(0, kRowHeight);
    for (int c = 0; c < g.cols(); ++c) {
        g.setText(0, c, kStatColumns[c]);
        g.setColWidth(c, kStatColWidth);
    }
    g.setColWidth(0, 420);
    g.setColWidth(1, 950);
    g.setColAlign(1, shell::Grid::Align::Left);
    for (int r = 1; r < g.rows(); ++r)
        g.setRowHeight(r, kRowHeight);
    for (int k = 0; k <= n; ++k) {
        const Figures& f = result.rows[size_t(k)];
        const int r = k + 1;
        const bool sat = f.sat > 0;
        const QStringList cells{QString::number(r),
                                k < n ? cls.names[size_t(k)] : cls.totalName,
                                QString::number(f.sat),
                                QString::number(f.absent),
                                meanText(f),
                                medianText(f),
                                deviationText(f),
                                sat ? amountText(f.highest) : QString(),
                                sat ? amountText(f.lowest) : QString(),
                                QString::number(f.full),
                                QString::number(f.pass),
                                rateText(f.pass, f.sat),
                                QString::number(f.excellent),
                                rateText(f.excellent, f.sat),
                                QString::number(f.low),
                                rateText(f.low, f.sat)};
        for (int c = 0; c < cells.size(); ++c)
            g.setText(r, c, cells[c]);
        // A highest or lowest score outside the paper is a typo to be seen.
        if (sat && (f.highest > f.fullMarks || f.highest < 0)) g.setBackColor(r, 7, kOutOfRangeColour);
        if (sat && (f.lowest < 0 || f.lowest > f.fullMarks)) g.setBackColor(r, 8, kOutOfRangeColour);
    }
    widenToFit(g, 0);
    return g;
}

shell::Grid rankGrid(const StatClass& cls, const std::vector<StatStudent>& students, const StatResult& result,
                     int sortKey) {
    const int n = result.subjects;
    const int cols = 2 * n + 5;
    const int count = int(students.size());
    shell::Grid g(qMax(kTableRows, count + 1), cols);
    g.setWordWrap(false);
    g.setText(0, 1, classes::classtable::kName);
    g.setText(0, 2, QStringLiteral("学号"));
    for (int k = 0; k <= n; ++k) {
        g.setText(0, 3 + 2 * k, k < n ? cls.names[size_t(k)] : cls.totalName);
        g.setText(0, 4 + 2 * k, QStringLiteral("名次"));
    }
    for (int c = 0; c < cols; ++c)
        g.setColWidth(c, c >= 3 && c % 2 == 0 ? 560 : 800);
    g.setColWidth(0, 420);
    g.setColWidth(1, 950);
    g.setColAlign(1, shell::Grid::Align::Left);
    for (int r = 0; r < g.rows(); ++r)
        g.setRowHeight(r, kRowHeight);

    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    if (sortKey >= 0 && sortKey <= n) {
        // Places ascending, the unplaced last; equal places keep the stored order.
        auto key = [&](int i) {
            const int p = result.places[size_t(i)][size_t(sortKey)];
            return p > 0 ? p : INT_MAX;
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    }
    const quint16 all = quint16((1u << n) - 1);
    QHash<int64_t, QString> texts; // scores repeat: one string per value
    auto scoreText = [&](int64_t raw) -> const QString& {
        auto it = texts.find(raw);
        if (it == texts.end()) it = texts.insert(raw, amountText(raw));
        return *it;
    };
    auto placeText = [](int p) { return p > 0 ? QString::number(p) : QString(); };
    for (int j = 0; j < count; ++j) {
        const int i = order[size_t(j)];
        const StatStudent& s = students[size_t(i)];
        const int r = j + 1;
        g.setText(r, 0, QString::number(r));
        g.setText(r, 1, s.name);
        g.setText(r, 2, s.number);
        for (int k = 0; k < n; ++k) {
            if ((s.absent >> k) & 1u) {
                g.setText(r, 3 + 2 * k, absent::kShown);
                continue;
            }
            const int64_t raw = s.score[size_t(k)];
            g.setText(r, 3 + 2 * k, scoreText(raw));
            if (outOfRange(raw, cls.fullMarks[size_t(k)])) g.setBackColor(r, 3 + 2 * k, kOutOfRangeColour);
            g.setText(r, 4 + 2 * k, placeText(result.places[size_t(i)][size_t(k)]));
        }
        g.setText(r, 3 + 2 * n, (s.absent & all) ? absent::kShown : amountText(result.totals[size_t(i)]));
        g.setText(r, 4 + 2 * n, placeText(result.places[size_t(i)][size_t(n)]));
    }
    widenToFit(g, 0);
    return g;
}

// ------------------------------------------------------------ the open class

namespace {

const QString kClassField = QStringLiteral("班级");
const QString kSlotField = QStringLiteral("科目");
const QString kPassField = QStringLiteral("及格");
const QString kExcellentField = QStringLiteral("优秀");
const QString kLowField = QStringLiteral("低分");
const QString kExamField = QStringLiteral("考试");
const QString kDateField = QStringLiteral("日期");

QList<store::FieldDef> linesFields() {
    using store::FieldKind;
    return {{kClassField, FieldKind::Text, 50},
            {kSlotField, FieldKind::Number, 0},
            {kPassField, FieldKind::Currency, 0},
            {kExcellentField, FieldKind::Currency, 0},
            {kLowField, FieldKind::Currency, 0}};
}

QList<store::FieldDef> examFields() {
    using store::FieldKind;
    return {{kClassField, FieldKind::Text, 50},
            {kExamField, FieldKind::Text, 50},
            {kDateField, FieldKind::Date, 0}};
}

bool hasFields(const store::Recordset& rs, const QList<store::FieldDef>& fields) {
    for (const store::FieldDef& f : fields)
        if (rs.fieldIndex(f.name) < 0) return false;
    return true;
}

// Opens one of the statistics tables; made first when `create`. Null with
// an empty *why when it is missing and not made.
std::unique_ptr<store::Recordset> openTable(const store::Database& db, const QString& table,
                                            const QList<store::FieldDef>& fields, bool create, QString* why) {
    if (!db.hasTable(table)) {
        if (!create) return nullptr;
        store::Database d = db;
        if (!d.CreateTable(table, fields)) {
            *why = d.lastError();
            return nullptr;
        }
    }
    QString error;
    auto rs = store::Recordset::OpenTable(db, table, &error);
    if (!rs) {
        *why = error.isEmpty() ? QStringLiteral("无法读取表“%1”。").arg(table) : error;
        return nullptr;
    }
    if (!hasFields(*rs, fields)) {
        *why = QStringLiteral("数据库中的表“%1”不是成绩统计用的表。").arg(table);
        return nullptr;
    }
    return rs;
}

bool sameClass(const store::Recordset& rs, const QString& className) {
    return rs.text(kClassField).compare(className, Qt::CaseInsensitive) == 0;
}

std::optional<store::Currency> lineValue(const QString& text) {
    return parseAmount(text.trimmed());
}

QString dateText(const QDate& d) {
    return d.isValid() ? QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day()) : QString();
}

} // namespace

bool readStatSettings(ScoreModel& model, StatSettings& out, Outcome* problem) {
    out = StatSettings{};
    if (Outcome open = model.requireClass(); !open) {
        if (problem) *problem = open;
        return false;
    }
    const store::Database db = model.classDatabase();
    if (!db.isValid()) {
        if (problem) *problem = model.unreadable();
        return false;
    }
    const QString cls = model.className();
    QString why;
    auto fail = [&] {
        if (problem)
            *problem = Outcome::fail(Reason::Failed, QStringLiteral("无法读取成绩统计设置：%1").arg(why));
        return false;
    };
    if (auto rs = openTable(db, stats::kLinesTable, linesFields(), false, &why)) {
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
            if (!sameClass(*rs, cls)) continue;
            const int slot = rs->Fields(kSlotField).toInt();
            if (slot < 0 || slot > kTotalLines) continue;
            const int passField = rs->fieldIndex(kPassField);
            StatLines& l = out.lines[size_t(slot)];
            l.pass = rs->currency(passField).value_or(l.pass);
            l.excellent = rs->currency(rs->fieldIndex(kExcellentField)).value_or(l.excellent);
            l.low = rs->currency(rs->fieldIndex(kLowField)).value_or(l.low);
        }
    } else if (!why.isEmpty()) {
        return fail();
    }
    if (auto rs = openTable(db, stats::kExamTable, examFields(), false, &why)) {
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
            if (!sameClass(*rs, cls)) continue;
            out.exam = rs->text(kExamField);
            out.date = rs->Fields(kDateField).toDate();
        }
    } else if (!why.isEmpty()) {
        return fail();
    }
    return true;
}

bool readStatStudents(ScoreModel& model, std::vector<StatStudent>& out, Outcome* problem) {
    out.clear();
    if (Outcome open = model.requireClass(); !open) {
        if (problem) *problem = open;
        return false;
    }
    const int n = qBound(0, model.classData().subjectCount, kSlots);
    const bool read =
        model.readStudents([&](const store::Recordset& rs, const classes::classtable::Columns& col) {
            if (out.empty()) out.reserve(size_t(rs.RecordCount()));
            StatStudent s;
            s.key = rs.storedKey();
            s.name = rs.text(col.name);
            s.number = rs.text(col.number);
            for (int k = 0; k < n; ++k)
                if (const auto c = rs.currency(col.js[k])) s.score[size_t(k)] = c->raw();
            out.push_back(std::move(s));
        });
    if (!read) {
        if (problem) *problem = model.unreadable();
        return false;
    }
    QString why;
    const std::optional<absent::Marks> marks = absent::read(model.classDatabase(), model.className(), &why);
    if (!marks) {
        if (problem)
            *problem = Outcome::fail(Reason::Failed, QStringLiteral("无法读取缺考记录：%1").arg(why));
        return false;
    }
    if (!marks->empty())
        for (StatStudent& s : out)
            s.absent = marks->of(s.key);
    return true;
}

namespace {

struct CheckedLines {
    int slot = -1;
    StatLines lines;
};
struct CheckedExam {
    QString name;
    QDate day;
};

Outcome checkLines(const ScoreModel& model, int slot, const QString& pass, const QString& excellent,
                   const QString& low, CheckedLines& out) {
    const int n = qBound(0, model.classData().subjectCount, kSlots);
    if (slot != kTotalLines && (slot < 0 || slot >= n))
        return Outcome::fail(Reason::NotChosen, msg::kNoStatSubject);
    const auto p = lineValue(pass), e = lineValue(excellent), l = lineValue(low);
    if (!p || !e || !l) return Outcome::fail(Reason::Invalid, msg::kLineNotNumber);
    if (!(*l <= *p && *p <= *e && e->raw() <= 100 * kScale))
        return Outcome::fail(Reason::Invalid, msg::kLineOrder);
    out = {slot, {*p, *e, *l}};
    return Outcome::done();
}

Outcome checkExam(const QString& exam, const QString& date, CheckedExam& out) {
    out.name = exam.trimmed();
    if (const QString why = shell::nameProblem(out.name, QStringLiteral("考试名称"), 50); !why.isEmpty())
        return Outcome::fail(Reason::Invalid, why);
    out.day = QDate();
    if (const QString d = date.trimmed(); !d.isEmpty()) {
        QString t = d;
        t.replace(u'/', u'-').replace(u'.', u'-');
        out.day = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
        if (!out.day.isValid()) return Outcome::fail(Reason::Invalid, msg::kExamDateBad);
    }
    return Outcome::done();
}

// The class's row of a statistics table (the first one, others removed):
// `set` writes its fields, on an existing row or a new one.
bool writeClassRow(store::Database db, const QString& table, const QList<store::FieldDef>& fields,
                   const QString& cls, const std::function<bool(const store::Recordset&)>& match,
                   const std::function<void(store::Recordset&)>& set, QString& why) {
    auto rs = openTable(db, table, fields, true, &why);
    if (!rs) return false;
    bool found = false;
    for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
        if (!sameClass(*rs, cls) || !match(*rs)) continue;
        if (found) { // a second row for the same thing: gone
            if (!rs->Delete()) return why = rs->lastError(), false;
            continue;
        }
        found = true;
        if (!rs->Edit()) return why = rs->lastError(), false;
        set(*rs);
        if (!rs->Update()) return why = rs->lastError(), false;
    }
    if (found) return true;
    rs->AddNew();
    rs->SetField(kClassField, cls);
    set(*rs);
    if (!rs->Update()) return why = rs->lastError(), false;
    return true;
}

bool writeLines(store::Database db, const QString& cls, const CheckedLines& c, QString& why) {
    return writeClassRow(
        db, stats::kLinesTable, linesFields(), cls,
        [&](const store::Recordset& rs) { return rs.Fields(kSlotField).toInt() == c.slot; },
        [&](store::Recordset& rs) {
            rs.SetField(kSlotField, c.slot);
            rs.SetField(kPassField, QVariant::fromValue(c.lines.pass));
            rs.SetField(kExcellentField, QVariant::fromValue(c.lines.excellent));
            rs.SetField(kLowField, QVariant::fromValue(c.lines.low));
        },
        why);
}

bool writeExam(store::Database db, const QString& cls, const CheckedExam& c, QString& why) {
    return writeClassRow(
        db, stats::kExamTable, examFields(), cls, [](const store::Recordset&) { return true; },
        [&](store::Recordset& rs) {
            rs.SetField(kExamField, c.name);
            rs.SetField(kDateField, c.day.isValid() ? QVariant(c.day) : QVariant());
        },
        why);
}

} // namespace

Outcome saveStatLines(ScoreModel& model, int slot, const QString& pass, const QString& excellent,
                      const QString& low) {
    if (Outcome open = model.requireClass(); !open) return open;
    CheckedLines lines;
    if (Outcome ok = checkLines(model, slot, pass, excellent, low, lines); !ok) return ok;
    const QString cls = model.className();
    return model.writeTogether(
        [&](store::Recordset& rs, QString& why) { return writeLines(rs.database(), cls, lines, why); });
}

Outcome saveExam(ScoreModel& model, const QString& exam, const QString& date) {
    if (Outcome open = model.requireClass(); !open) return open;
    CheckedExam e;
    if (Outcome ok = checkExam(exam, date, e); !ok) return ok;
    const QString cls = model.className();
    return model.writeTogether(
        [&](store::Recordset& rs, QString& why) { return writeExam(rs.database(), cls, e, why); });
}

Outcome saveStatistics(ScoreModel& model, const QString& exam, const QString& date, int slot,
                       const QString& pass, const QString& excellent, const QString& low) {
    if (Outcome open = model.requireClass(); !open) return open;
    CheckedExam e;
    if (Outcome ok = checkExam(exam, date, e); !ok) return ok;
    CheckedLines lines;
    if (Outcome ok = checkLines(model, slot, pass, excellent, low, lines); !ok) return ok;
    const QString cls = model.className();
    const Outcome saved = model.writeTogether([&](store::Recordset& rs, QString& why) {
        return writeExam(rs.database(), cls, e, why) && writeLines(rs.database(), cls, lines, why);
    });
    if (!saved) return saved;
    return Outcome::done(msg::kLinesSaved);
}

QString statTitle(const QString& className, const StatSettings& s, const QString& what) {
    QStringList parts{className};
    if (!s.exam.trimmed().isEmpty()) parts << s.exam.trimmed();
    if (s.date.isValid()) parts << dateText(s.date);
    parts << what;
    return parts.join(u' ');
}

namespace {

struct Worked {
    StatSettings settings;
    std::vector<StatStudent> students;
    StatClass cls;
    StatResult result;
};

Outcome work(ScoreModel& model, Worked& w) {
    if (Outcome open = model.requireClass(); !open) return open;
    Outcome problem;
    if (!readStatSettings(model, w.settings, &problem)) return problem;
    if (!readStatStudents(model, w.students, &problem)) return problem;
    w.cls = statClass(model.classData(), w.settings.lines);
    w.result = computeStatistics(w.cls, w.students);
    return Outcome::done();
}

} // namespace

namespace {

// The table is printed from the left margin as it stands: when it is wider
// than the paper allows, the status bar says so before anything is printed.
void tellIfWiderThanPaper(ScoreModel& model) {
    const PageGeometry page = pageGeometry(model.classData());
    if (!pageProblem(page).isEmpty()) return;
    const shell::Grid& g = model.scoreGrid();
    int width = 0;
    for (int c = 0; c < g.cols(); ++c)
        width += g.colWidth(c);
    if (width > page.width - page.left - page.right) model.setStatusPanel(0, msg::kWiderThanPaper);
}

} // namespace

Outcome ShowStatisticsTable(ScoreModel& model) {
    Worked w;
    if (Outcome o = work(model, w); !o) return o;
    ScoreModelAccess::scoreGrid(model) = statisticsGrid(w.cls, w.result);
    model.gridChanged();
    tellIfWiderThanPaper(model);
    model.setPrintTitle(statTitle(model.className(), w.settings, QStringLiteral("成绩统计表")));
    return Outcome::done();
}

Outcome ShowRankTable(ScoreModel& model, int sortKey) {
    Worked w;
    if (Outcome o = work(model, w); !o) return o;
    ScoreModelAccess::scoreGrid(model) = rankGrid(w.cls, w.students, w.result, sortKey);
    model.gridChanged();
    tellIfWiderThanPaper(model);
    model.setPrintTitle(statTitle(model.className(), w.settings, QStringLiteral("名次表")));
    return Outcome::done();
}

} // namespace scores
