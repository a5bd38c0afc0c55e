#include "store/DirectTable.h"
#include "store/Store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace store;

namespace {

const QString kTable = QStringLiteral("高一(1)班");

// Every record as the program reads it: its key, then each field's text and
// the type it reads as.
QStringList dump(Recordset& rs) {
    QStringList out;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        QStringList row{QString::number(rs.storedKey())};
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.text(i) + u'/' + QString::fromLatin1(rs.Fields(i).typeName());
        out << row.join(u'|');
    }
    return out;
}

// A class-like table holding values another program stored in forms this
// one never writes: a number in a memo, a text and a double in a Number
// field, a rounded Currency, a date that is no date, a short date.
void makeOddTable(const QString& path) {
    {
        Database db = Database::Create(path);
        EXPECT_TRUE(db.CreateTable(kTable, {{QStringLiteral("内容"), FieldKind::Memo, 0},
                                            {QStringLiteral("姓名"), FieldKind::Text, 10},
                                            {QStringLiteral("js0"), FieldKind::Currency, 0},
                                            {QStringLiteral("序号"), FieldKind::Number, 0},
                                            {QStringLiteral("记录时间"), FieldKind::Date, 0}}));
    }
    {
        sqlite3* h = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h,
                               "INSERT INTO \"高一(1)班\" VALUES ('评语', '甲', 12.6, 'abc', '2003-02-11');"
                               "INSERT INTO \"高一(1)班\" VALUES (42, '', -7, 2.5, '2003-02-30');"
                               "INSERT INTO \"高一(1)班\" VALUES (NULL, '😀乙', NULL, 3, '2003-2-11');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    }
}

struct DriverReads {
    explicit DriverReads(bool on) { Database::setDriverReadsForTesting(on); }
    ~DriverReads() { Database::setDriverReadsForTesting(false); }
    DriverReads(const DriverReads&) = delete;
    DriverReads& operator=(const DriverReads&) = delete;
};

} // namespace

// The cursor's own writes go into its snapshot; whatever it shows afterwards
// is what a fresh read of the file shows, on both read paths, including
// values another program stored in forms this one never writes and texts
// long enough to need more than sixteen bits for their length.
TEST(Snapshot, OwnWritesShowAsAFreshReadDoes) {
    for (const bool driver : {false, true}) {
        SCOPED_TRACE(driver ? "Qt Sql reads" : "raw handle reads");
        const DriverReads reads(driver);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.mdb"));
        makeOddTable(path);
        auto rs = Recordset::OpenTable(path, kTable);
        ASSERT_TRUE(rs);
        const QStringList before = dump(*rs);
        auto fresh = Recordset::OpenTable(path, kTable);
        ASSERT_EQ(before, dump(*fresh));

        const QString longMemo = QString(70000, QChar(0x8bc4)) + QStringLiteral("😀");
        rs->MoveFirst();
        ASSERT_TRUE(rs->Edit());
        ASSERT_TRUE(rs->SetField(0, longMemo));
        ASSERT_TRUE(rs->SetField(2, QStringLiteral("84.3333")));
        ASSERT_TRUE(rs->Update()) << rs->lastError().toStdString();
        // Many appends move the text block while earlier texts stay readable.
        Database db = rs->database();
        ASSERT_TRUE(db.beginTransaction());
        for (int i = 0; i < 200; ++i) {
            rs->AddNew();
            ASSERT_TRUE(rs->SetField(0, QString(1000 + i, QChar(u'a' + i % 26))));
            ASSERT_TRUE(rs->SetField(1, QStringLiteral("学生%1").arg(i)));
            ASSERT_TRUE(rs->SetField(3, i % 2 ? QVariant(i) : QVariant(i + 0.25)));
            ASSERT_TRUE(rs->SetField(4, QStringLiteral("2024-3-%1").arg(1 + i % 28)));
            ASSERT_TRUE(rs->Update()) << rs->lastError().toStdString();
        }
        ASSERT_TRUE(db.commit());
        rs->MoveFirst();
        rs->MoveNext();
        ASSERT_TRUE(rs->Edit());
        ASSERT_TRUE(rs->SetField(1, QStringLiteral("丙")));
        ASSERT_TRUE(rs->SetField(4, QVariant()));
        ASSERT_TRUE(rs->Update()) << rs->lastError().toStdString();
        rs->MoveNext();
        ASSERT_TRUE(rs->Delete());

        const QStringList mine = dump(*rs);
        ASSERT_TRUE(fresh->Refresh());
        EXPECT_EQ(mine, dump(*fresh));
        rs->MoveFirst();
        EXPECT_EQ(rs->Fields(0).toString(), longMemo);
        ASSERT_EQ(mine.size(), 202);
        EXPECT_TRUE(mine[1].contains(QStringLiteral("|丙/QString|")));
        EXPECT_TRUE(mine[201].contains(QStringLiteral("学生199")));
    }
}

// A whole-table visit reads every field exactly as the cursor does (its
// text, null or empty, the type it reads as, a Currency), on both read
// paths, for all fields or a few in another order, and reads one record
// back by its key.
TEST(DirectTable, VisitsRowsAsTheCursorReadsThem) {
    for (const bool driver : {false, true}) {
        SCOPED_TRACE(driver ? "Qt Sql reads" : "raw handle reads");
        const DriverReads reads(driver);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.mdb"));
        makeOddTable(path);
        auto rs = Recordset::OpenTable(path, kTable);
        ASSERT_TRUE(rs);
        auto describe = [](qint64 key, const QList<QVariant>& values, const QStringList& texts,
                           const QList<bool>& nulls, const QList<std::optional<Currency>>& money) {
            QStringList row{QString::number(key)};
            for (qsizetype i = 0; i < values.size(); ++i) {
                QString cell = texts[i];
                if (texts[i].isNull()) cell += QStringLiteral("(null)");
                cell += u'/' + QString::fromLatin1(values[i].typeName());
                if (nulls[i]) cell += QStringLiteral("/null");
                if (money[i]) cell += u'/' + QString::number(money[i]->raw());
                row << cell;
            }
            return row.join(u'|');
        };
        for (const QList<int>& fields : {QList<int>{0, 1, 2, 3, 4}, QList<int>{4, 2, 1}}) {
            QStringList cursor;
            for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
                QList<QVariant> values;
                QStringList texts;
                QList<bool> nulls;
                QList<std::optional<Currency>> money;
                for (int f : fields) {
                    values << rs->Fields(f);
                    texts << rs->text(f);
                    nulls << rs->Fields(f).isNull();
                    money << rs->currency(f);
                }
                cursor << describe(rs->storedKey(), values, texts, nulls, money);
            }
            auto reader = DirectTable::open(path, QStringLiteral("高一(1)班"));
            ASSERT_TRUE(reader);
            QStringList visited;
            ASSERT_TRUE(reader->forEachRow(fields, [&](const RowView& row) {
                QList<QVariant> values;
                QStringList texts;
                QList<bool> nulls;
                QList<std::optional<Currency>> money;
                for (int i = 0; i < fields.size(); ++i) {
                    values << row.value(i);
                    texts << row.text(i);
                    nulls << row.isNull(i);
                    money << row.currency(i);
                }
                visited << describe(row.storedKey(), values, texts, nulls, money);
            })) << reader->lastError().toStdString();
            ASSERT_EQ(visited.size(), 3);
            EXPECT_EQ(visited, cursor);

            QStringList one;
            ASSERT_TRUE(reader->readRow(2, fields, [&](const RowView& row) {
                one << QString::number(row.storedKey()) + u'|' + row.text(0);
            }));
            rs->MoveFirst();
            rs->MoveNext();
            EXPECT_EQ(one, QStringList{QStringLiteral("2|") + rs->text(fields[0])});
            one.clear();
            ASSERT_TRUE(reader->readRow(99, fields, [&](const RowView&) { one << QString(); }));
            EXPECT_TRUE(one.isEmpty());
        }
        // What a cursor would say of a missing table or file, the reader says too.
        for (const QString& file : {path, dir.filePath(QStringLiteral("无.mdb"))}) {
            QString cursorWhy, readerWhy;
            EXPECT_FALSE(Recordset::OpenTable(file, QStringLiteral("没有"), &cursorWhy));
            EXPECT_FALSE(DirectTable::open(file, QStringLiteral("没有"), &readerWhy));
            EXPECT_FALSE(readerWhy.isEmpty());
            EXPECT_EQ(readerWhy, cursorWhy);
        }
        auto reader = DirectTable::open(path, kTable);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->fieldIndex(QStringLiteral("JS0")), 2);
        EXPECT_FALSE(reader->forEachRow({0, 5}, [](const RowView&) {}));
        EXPECT_FALSE(reader->lastError().isEmpty());
    }
}

// Writes by stored key check and store each value as the cursor's Update()
// does: the same refusals with the same sentences, nothing written after
// one, and what is written reads back as the cursor reads it.
TEST(DirectTable, WritesByKeyAsTheCursorWrites) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    makeOddTable(path);
    auto table = DirectTable::open(path, kTable);
    ASSERT_TRUE(table);
    const std::optional<qint64> key = table->append(
        {{1, QStringLiteral("丁")}, {2, QStringLiteral("84.3333")}, {3, 7}, {4, QStringLiteral("2024-3-1")}});
    ASSERT_TRUE(key) << table->lastError().toStdString();
    EXPECT_EQ(*key, 4);
    ASSERT_TRUE(table->update(2, {{0, QStringLiteral("新评语")}, {2, 90.5}}));

    auto rs = Recordset::OpenTable(path, kTable);
    ASSERT_TRUE(rs);
    const QStringList stored = dump(*rs);
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[3], QStringLiteral("4|/|丁/QString|84.3333/store::Currency|7/qlonglong|2024-3-1/QDate"));
    EXPECT_TRUE(stored[1].startsWith(QStringLiteral("2|新评语/QString|")));
    EXPECT_TRUE(stored[1].contains(QStringLiteral("|90.5/store::Currency|")));

    // A refused value: the same sentence as the cursor's, nothing written.
    struct Refused {
        int field;
        QVariant value;
    };
    for (const Refused& r :
         {Refused{1, QStringLiteral("一二三四五六七八九十十一")}, Refused{2, QStringLiteral("八十")},
          Refused{4, QStringLiteral("明天")}, Refused{9, 1}}) {
        rs->MoveFirst();
        ASSERT_TRUE(rs->Edit());
        rs->SetField(r.field, r.value);
        ASSERT_FALSE(rs->Update());
        EXPECT_FALSE(table->update(1, {{0, QStringLiteral("不写")}, {r.field, r.value}}));
        EXPECT_EQ(table->lastError(), rs->lastError());
        EXPECT_FALSE(table->lastError().isEmpty());
        EXPECT_FALSE(table->append({{0, QStringLiteral("不写")}, {r.field, r.value}}));
        EXPECT_FALSE(table->lastError().isEmpty());
    }
    // A record another program deleted.
    ASSERT_TRUE(rs->Refresh());
    rs->MoveFirst();
    ASSERT_TRUE(rs->Delete());
    EXPECT_FALSE(table->update(1, {{1, QStringLiteral("戊")}}));
    EXPECT_EQ(table->lastError(), QStringLiteral("记录已被删除。"));
    auto fresh = Recordset::OpenTable(path, kTable);
    EXPECT_EQ(dump(*fresh), QStringList(stored.mid(1)));
}
