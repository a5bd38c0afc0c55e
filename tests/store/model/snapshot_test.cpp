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
        {
            Database db = Database::Create(path);
            ASSERT_TRUE(db.CreateTable(kTable, {{QStringLiteral("内容"), FieldKind::Memo, 0},
                                                {QStringLiteral("姓名"), FieldKind::Text, 10},
                                                {QStringLiteral("js0"), FieldKind::Currency, 0},
                                                {QStringLiteral("序号"), FieldKind::Number, 0},
                                                {QStringLiteral("记录时间"), FieldKind::Date, 0}}));
        }
        {
            sqlite3* h = nullptr;
            ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
            ASSERT_EQ(
                sqlite3_exec(h,
                             "INSERT INTO \"高一(1)班\" VALUES ('评语', '甲', 12.6, 'abc', '2003-02-11');"
                             "INSERT INTO \"高一(1)班\" VALUES (42, '', -7, 2.5, '2003-02-30');"
                             "INSERT INTO \"高一(1)班\" VALUES (NULL, '😀乙', NULL, 3, '2003-2-11');",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(h);
        }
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
