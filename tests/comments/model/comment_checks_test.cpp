// The checks of a class's comments, on a real class table: eight students,
// two of whom share the given name 小明.

#include "CommentsFixture.h"

#include "XlsxReadBack.h"
#include "comments/model/CommentChecks.h"
#include "comments/model/CommentExport.h"

namespace cm = comments;

namespace {

struct Row {
    const char* name;
    const char* number;
    const char* comment;
};

// The class the checks are tried on. 王小明's comment was copied from 李小明's
// and still names him; 刘洋 and 孙悦 have nothing written yet (the roster's
// "你" is no comment).
const Row kClass[] = {
    {"张伟", "1", "{姓名}上课认真听讲。作业书写工整。"},
    {"李小明", "2", "李小明乐于助人。上课认真听讲。"},
    {"王小明", "3", "李小明乐于助人。上课认真听讲。"},
    {"欧阳娜娜", "4", "娜娜热爱集体。上课认真听讲。"},
    {"陈思远", "5", "思远思维敏捷。上课认真听讲。"},
    {"刘洋", "6", "你"},
    {"赵子涵", "7", "子涵字写得漂亮。"},
    {"孙悦", "8", ""},
};

} // namespace

class CheckedClass : public CommentClass {
protected:
    void SetUp() override {
        ASSERT_TRUE(classes::ClassFiles::create(eight, false));
        classes.open(classes::ClassState::Taker::CommentWorking, eight);
        for (const Row& r : kClass)
            addTo(eight, QString::fromUtf8(r.name), QString::fromUtf8(r.number),
                  QString::fromUtf8(r.comment));
    }
    void addTo(const QString& table, const QString& name, const QString& number, const QString& comment) {
        auto rs = store::Recordset::OpenTable(dbPath(), table);
        ASSERT_TRUE(rs);
        rs->AddNew();
        rs->SetField(QStringLiteral("内容"), comment);
        rs->SetField(QStringLiteral("姓名"), name);
        rs->SetField(QStringLiteral("编号"), number);
        ASSERT_TRUE(rs->Update()) << rs->lastError().toStdString();
    }
    QList<cm::Student> students() {
        QList<cm::Student> list;
        EXPECT_TRUE(writer.students(list));
        return list;
    }
    const QString eight = QStringLiteral("初三(1)班");
};

TEST(CommentNames, GivenNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"张伟", "伟"},   {"李小明", "小明"},     {"欧阳娜娜", "娜娜"}, {"欧阳伟", "伟"},
        {"司马光", "光"}, {"张王小明", "王小明"}, {" 陈思远 ", "思远"}, {"买买提·艾力", "买买提"},
        {"王", ""},       {"Tom Li", ""},         {"李2明", ""},        {"", ""},
    };
    for (const auto& [full, given] : cases)
        EXPECT_EQ(cm::givenName(QString::fromUtf8(full)), QString::fromUtf8(given)) << full;
}

TEST_F(CheckedClass, NamesOfOtherStudentsInAComment) {
    struct Case {
        const char* own;
        const char* comment;
        QList<cm::NameFinding> found;
    };
    auto f = [](const char* student, const char* matched) {
        return cm::NameFinding{QString::fromUtf8(student), QString::fromUtf8(matched)};
    };
    const Case cases[] = {
        // A full name of another student.
        {"王小明", "李小明乐于助人。", {f("李小明", "李小明")}},
        // A full name counts even when its given name is shared.
        {"李小明", "王小明和同学相处融洽。", {f("王小明", "王小明")}},
        // A given name only one student has.
        {"张伟", "思远同学乐于助人。", {f("陈思远", "思远")}},
        {"张伟", "娜娜和子涵都是你的好朋友。", {f("欧阳娜娜", "娜娜"), f("赵子涵", "子涵")}},
        // A given name two students share names no one in particular.
        {"张伟", "小明上课认真。", {}},
        // One-character given names are words, not names.
        {"李小明", "你的志向很伟大。", {}},
        // The student's own name, full or given, and the placeholder.
        {"李小明", "李小明上课认真，小明加油！", {}},
        {"欧阳娜娜", "娜娜上课认真。", {}},
        {"张伟", "{姓名}上课认真。", {}},
        // Each student once, in class order.
        {"孙悦", "子涵、张伟、赵子涵、张伟", {f("张伟", "张伟"), f("赵子涵", "赵子涵")}},
        // A name typed for a new student is the own name too.
        {"新同学", "新同学很好，张伟也很好。", {f("张伟", "张伟")}},
        {"张伟", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        QList<cm::NameFinding> found;
        ASSERT_TRUE(writer.namesInComment(QString::fromUtf8(c.own), QString::fromUtf8(c.comment), found));
        EXPECT_EQ(found, c.found);
    }

    EXPECT_EQ(cm::otherNamesQuestion({f("张伟", "张伟"), f("陈思远", "思远")}),
              QStringLiteral("评语中出现了其他同学的姓名：张伟、陈思远（思远）\n仍要保存这条评语吗？"));

    // Without a working class there is nothing to check against.
    classes.close(classes::ClassState::Taker::CommentWorking);
    writer.pinClass({});
    QList<cm::NameFinding> found;
    EXPECT_EQ(writer.namesInComment(QStringLiteral("张伟"), QStringLiteral("李小明"), found).reason,
              shell::Reason::NotOpen);
}

TEST(CommentNames, OwnNameCoversOnlyWhereItStands) {
    // 王小明's own name holds the name of the student 小明: where it stands,
    // and as his given name, it is his own.
    const QStringList cls{QStringLiteral("王小明"), QStringLiteral("小明"), QStringLiteral("张伟民")};
    EXPECT_TRUE(cm::otherStudentNames(QStringLiteral("王小明很好，小明加油"), QStringLiteral("王小明"), cls)
                    .isEmpty());
    EXPECT_EQ(cm::otherStudentNames(QStringLiteral("王小明很好"), QStringLiteral("张伟民"), cls).size(), 1);
    // A longer name holding the own name is still another student's.
    const QStringList withShort{QStringLiteral("张伟"), QStringLiteral("张伟民")};
    const auto found =
        cm::otherStudentNames(QStringLiteral("张伟民帮助了你"), QStringLiteral("张伟"), withShort);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].student, QStringLiteral("张伟民"));
}

TEST_F(CheckedClass, PlaceholderBecomesTheNameInEveryOutput) {
    QList<cm::CommentEntry> list;
    ASSERT_TRUE(cm::commentListing(eight, list));
    const QString text = cm::exportText(list);
    EXPECT_TRUE(text.startsWith(QStringLiteral("张伟:\r\n张伟上课认真听讲。作业书写工整。\r\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(cm::kNamePlaceholder));

    EXPECT_TRUE(cm::printedComment(eight, QStringLiteral("孙悦"), QDate(2026, 7, 1),
                                   QStringLiteral("｛姓名｝进步大。"))
                    .endsWith(QStringLiteral("\n\n孙悦进步大。")));
    EXPECT_TRUE(
        cm::printedClass(eight, list, QDate(2026, 7, 1)).contains(QStringLiteral("\n\n张伟上课认真听讲")));

    const QString path = folder.path() + QStringLiteral("/评语.xlsx");
    ASSERT_TRUE(cm::writeCommentWorkbook(list, path));
    const testing_support::XlsxBook b = testing_support::readXlsx(path);
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(b.value(QStringLiteral("A2")).toString(), QStringLiteral("张伟上课认真听讲。作业书写工整。"));

    // The stored comment keeps the placeholder for the next time it is used.
    EXPECT_EQ(list[0].comment, QStringLiteral("{姓名}上课认真听讲。作业书写工整。"));
    EXPECT_EQ(cm::fillName(QStringLiteral("{姓名}和{姓名}"), QStringLiteral("孙悦")),
              QStringLiteral("孙悦和孙悦"));
}

TEST_F(CheckedClass, ProgressCountsWrittenCommentsAndFindsTheNextStudentWithout) {
    const QList<cm::Student> list = students();
    ASSERT_EQ(list.size(), 8);
    EXPECT_EQ(cm::progressText(cm::progress(list)), QStringLiteral("已写 6/8"));

    // From each position, the next student without a comment (刘洋 is 5,
    // 孙悦 is 7), going round the list.
    const std::pair<int, int> next[] = {{-1, 5}, {0, 5}, {5, 7}, {6, 7}, {7, 5}};
    for (const auto& [from, to] : next)
        EXPECT_EQ(cm::nextWithoutComment(list, from), to) << from;

    QList<cm::Student> done = list;
    for (cm::Student& s : done)
        s.comment = QStringLiteral("好。");
    EXPECT_EQ(cm::nextWithoutComment(done, 3), -1);
    done[3].comment = QStringLiteral("  ");
    EXPECT_EQ(cm::nextWithoutComment(done, 3), -1); // only the student shown is left
    EXPECT_EQ(cm::nextWithoutComment(done, 0), 3);
    EXPECT_EQ(cm::nextWithoutComment({}, -1), -1);

    const std::pair<const char*, bool> written[] = {{"", false},         {" \n", false}, {"你", false},
                                                    {" 评语： ", false}, {"你好", true}, {"评语：好", true}};
    for (const auto& [text, has] : written)
        EXPECT_EQ(cm::hasComment(QString::fromUtf8(text)), has) << text;
}
