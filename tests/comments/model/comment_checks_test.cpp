// The checks of a class's comments, on a real class table: eight students,
// two of whom share the given name 小明.

#include "CommentsFixture.h"

#include "XlsxReadBack.h"
#include "comments/model/CommentChecks.h"
#include "comments/model/CommentExport.h"
#include "comments/model/PhraseSearch.h"

#include <QDir>
#include <QFile>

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

// ------------------------------------------------------------ length

TEST(CommentLength, CountedAsTheReportCardFillsItsBoxes) {
    struct Case {
        const char* comment;
        const char* name;
        int length;
    };
    const Case cases[] = {
        {"", "张伟", 0},
        {"你好。", "张伟", 3},
        {"，。！“”", "张伟", 5},         // full-width punctuation, one each
        {"{姓名}上课认真。", "张伟", 7}, // the name it stands for
        {"｛姓名｝好", "欧阳娜娜", 5},   // the input method's braces too
        {"2026年", "张伟", 3},           // two half-width characters a box
        {"abc", "张伟", 2},              // halves rounded up
        {"a b", "张伟", 2},              // a space is half-width too
        {"  你好 \n", "张伟", 2},        // blanks at the ends are not printed
        {"你好\r\n再见\n", "张伟", 4},   // line breaks are none
        {"你\u200b好", "张伟", 2},       // nor zero-width marks
        {"e\u0301", "张伟", 1},          // nor combining marks
        {"\U0001F600好", "张伟", 2},     // one character outside the basic plane
        {"\uff71\uff72", "张伟", 1},     // half-width forms
        {"ＡＢ", "张伟", 2},             // full-width letters are full
    };
    for (const Case& c : cases)
        EXPECT_EQ(cm::cardLength(QString::fromUtf8(c.comment), QString::fromUtf8(c.name)), c.length)
            << c.comment;

    const std::tuple<int, int, const char*> texts[] = {
        {126, 0, "字数：126"}, {150, 150, "字数：150/150"}, {162, 150, "字数：162/150，超出12字"}};
    for (const auto& [length, limit, text] : texts)
        EXPECT_EQ(cm::lengthText(length, limit), QString::fromUtf8(text));
}

TEST_F(CheckedClass, CommentsOverTheClassLimit) {
    const QList<cm::Student> list = students();
    // 张伟 16 (his name for the placeholder), 李小明 and 王小明 15.
    const std::pair<int, QList<cm::LengthFinding>> cases[] = {
        {0, {}},
        {16, {}},
        {15, {{QStringLiteral("张伟"), 16}}},
        {14, {{QStringLiteral("张伟"), 16}, {QStringLiteral("李小明"), 15}, {QStringLiteral("王小明"), 15}}},
    };
    for (const auto& [limit, found] : cases)
        EXPECT_EQ(cm::overLimit(list, limit), found) << limit;
    EXPECT_EQ(cm::overLimitText(cm::overLimit(list, 15), 15),
              QStringLiteral("以下学生的评语超过了本班的字数上限（15字）：张伟（16字）"));
}

TEST_F(CheckedClass, TheLimitIsKeptForEachClassInTheSettings) {
    // No limit until one is set; each class its own, whatever its name holds.
    const QString odd = QStringLiteral("高一=1%班");
    const QStringList table = tableTexts(dbPath(), eight);
    EXPECT_EQ(cm::lengthLimit(eight), 0);
    ASSERT_TRUE(cm::setLengthLimit(eight, 150));
    ASSERT_TRUE(cm::setLengthLimit(odd, 80));
    EXPECT_EQ(cm::lengthLimit(eight), 150);
    EXPECT_EQ(cm::lengthLimit(odd), 80);
    EXPECT_EQ(cm::lengthLimit(QStringLiteral("初一(1)班")), 0);
    // The class table is not touched: no settings row, no field.
    EXPECT_EQ(tableTexts(dbPath(), eight), table);
    const QString ini = folder.file(QStringLiteral("sysRun.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(saved.contains(QStringLiteral("cCj218.mdb/高一%3D1%25班=80"))) << saved.toStdString();

    // Refusals change nothing.
    for (const int bad : {-1, cm::kMaxLengthLimit + 1}) {
        const shell::Outcome o = cm::setLengthLimit(eight, bad);
        EXPECT_EQ(o.reason, shell::Reason::Invalid);
        EXPECT_EQ(o.messages, QStringList{QStringLiteral("字数上限应在0到9999之间（0表示不限）！")});
    }
    EXPECT_EQ(cm::lengthLimit(eight), 150);
    ASSERT_TRUE(cm::setLengthLimit(eight, 0));
    EXPECT_EQ(cm::lengthLimit(eight), 0);

    // The repetition count: 3 until set, for every class.
    EXPECT_EQ(cm::repeatLimit(), 3);
    ASSERT_TRUE(cm::setRepeatLimit(5));
    EXPECT_EQ(cm::repeatLimit(), 5);
    EXPECT_EQ(cm::setRepeatLimit(0).reason, shell::Reason::Invalid);
    EXPECT_EQ(cm::repeatLimit(), 5);

    // A settings file that cannot be written says so and keeps the value.
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini + QStringLiteral("/x")));
    const shell::Outcome failed = cm::setLengthLimit(eight, 120);
    EXPECT_EQ(failed.reason, shell::Reason::Failed);
    ASSERT_EQ(failed.messages.size(), 1);
    EXPECT_TRUE(failed.messages[0].startsWith(QStringLiteral("保存失败：")))
        << failed.messages[0].toStdString();
    EXPECT_EQ(cm::lengthLimit(eight), 0);
}

// ------------------------------------------------------------ repetition

namespace {

// The phrases the class below was written from.
const QList<cm::Phrase> kBank{
    {1, QStringLiteral("有礼貌"), QStringLiteral("你待人有礼貌，见到老师和同学总是主动问好。"),
     QStringLiteral("1")},
    {6, QStringLiteral("认真听讲"), QStringLiteral("你上课认真听讲，积极举手发言。"), QStringLiteral("2")},
    {11, QStringLiteral("加油"), QStringLiteral("希望{姓名}继续努力！"), QStringLiteral("3")},
    {1, QStringLiteral("有礼貌"), QStringLiteral("你说话文明，举止大方。"), QStringLiteral("4")},
    {9, QStringLiteral("English"), QStringLiteral("你的英语口语很流利。"), QStringLiteral("5")},
};

// Eight students, 李小明 and 王小明 sharing the given name 小明. The
// 有礼貌 phrase is in four comments (twice behind a name, so no sentence of
// those four is the same), the 加油 phrase in four under three spellings of
// the name; 李小明's and 王小明's comments differ only by the name, and so
// do 刘洋's and 赵子涵's.
const Row kRepeated[] = {
    {"张伟", "1", "张伟同学，你待人有礼貌，见到老师和同学总是主动问好。你上课认真听讲，积极举手发言。"},
    {"李小明", "2", "你待人有礼貌，见到老师和同学总是主动问好。希望李小明继续努力！"},
    {"王小明", "3", "你待人有礼貌，见到老师和同学总是主动问好。\n希望小明继续努力！"},
    {"欧阳娜娜", "4", "娜娜，你待人有礼貌，见到老师和同学总是主动问好。"},
    {"陈思远", "5", "你上课认真听讲，积极举手发言。希望思远继续努力！"},
    {"刘洋", "6", "刘洋热爱劳动，每次大扫除都抢着干。"},
    {"赵子涵", "7", "子涵 热爱劳动，每次大扫除都抢着干。"},
    {"孙悦", "8", "希望{姓名}继续努力！"},
};

} // namespace

class RepeatedClass : public CheckedClass {
protected:
    void SetUp() override {
        ASSERT_TRUE(classes::ClassFiles::create(repeated, false));
        for (const Row& r : kRepeated)
            addTo(repeated, QString::fromUtf8(r.name), QString::fromUtf8(r.number),
                  QString::fromUtf8(r.comment));
        classes.open(classes::ClassState::Taker::CommentWorking, repeated);
    }
    const QString repeated = QStringLiteral("初三(2)班");
};

TEST_F(RepeatedClass, PhrasesSentencesAndCopiesUsedTooOften) {
    const QList<cm::Student> list = students();
    ASSERT_EQ(list.size(), 8);
    const QStringList polite{QStringLiteral("张伟"), QStringLiteral("李小明"), QStringLiteral("王小明"),
                             QStringLiteral("欧阳娜娜")};
    const QStringList keepOn{QStringLiteral("李小明"), QStringLiteral("王小明"), QStringLiteral("陈思远"),
                             QStringLiteral("孙悦")};
    const cm::RepeatedText politePhrase{kBank[0].text, QStringLiteral("有礼貌"), polite};
    const cm::RepeatedText keepOnPhrase{kBank[2].text, QStringLiteral("加油"), keepOn};
    const QList<cm::CopyGroup> copies{
        {QStringLiteral("你待人有礼貌，见到老师和同学总是主动问好。希望{姓名}继续努力！"),
         {QStringLiteral("李小明"), QStringLiteral("王小明")}},
        {QStringLiteral("{姓名}热爱劳动，每次大扫除都抢着干。"),
         {QStringLiteral("刘洋"), QStringLiteral("赵子涵")}},
    };
    struct Case {
        int limit;
        bool withBank;
        QList<cm::RepeatedText> repeated;
    };
    const Case cases[] = {
        // Used four times: listed above three, not above four.
        {3, true, {politePhrase, keepOnPhrase}},
        {4, true, {}},
        // Above one: the phrase used twice and the sentence two comments
        // share; the sentences inside listed phrases are not listed again.
        {1,
         true,
         {politePhrase,
          keepOnPhrase,
          {kBank[1].text, QStringLiteral("认真听讲"), {QStringLiteral("张伟"), QStringLiteral("陈思远")}},
          {QStringLiteral("{姓名}热爱劳动，每次大扫除都抢着干。"),
           {},
           {QStringLiteral("刘洋"), QStringLiteral("赵子涵")}}}},
        // Without the library only whole sentences are compared: the
        // polite phrase behind a name is no longer the same sentence.
        {3, false, {{QStringLiteral("希望{姓名}继续努力！"), {}, keepOn}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const cm::Repetition r = cm::findRepetition(list, c.limit, c.withBank ? kBank : QList<cm::Phrase>{});
        EXPECT_EQ(r.repeated, c.repeated);
        EXPECT_EQ(r.copies, copies); // copies whatever the count
    }

    EXPECT_EQ(
        cm::repetitionLines(cm::findRepetition(list, 3, kBank), 2),
        (QStringList{
            QStringLiteral("“你待人有礼貌，见到老师和同学总是主动问好。”（评语库“有礼貌”）用在了4位学生的"
                           "评语中：张伟、李小明、王小明、欧阳娜娜"),
            QStringLiteral("“希望{姓名}继续努力！”（评语库“加油”）用在了4位学生的评语中：李小明、"
                           "王小明、陈思远、孙悦"),
            QStringLiteral("……另有2处重复。")}));
    EXPECT_TRUE(cm::findRepetition({}, 3, kBank).isEmpty());
    // A comment's own "%1" stays as it is.
    cm::Repetition odd;
    odd.repeated = {{QStringLiteral("得分100%1次"), {}, {QStringLiteral("张伟"), QStringLiteral("李%2")}}};
    EXPECT_EQ(cm::repetitionLines(odd),
              QStringList{QStringLiteral("“得分100%1次”用在了2位学生的评语中：张伟、李%2")});
}

TEST_F(RepeatedClass, TheWholeClassCheckAsTheTeacherIsAsked) {
    const QList<cm::Student> list = students();
    // Over 30: 张伟 41, 李小明 31 (王小明's line break is not counted: 30).
    const cm::ClassCheck check = cm::checkClass(list, 30, 3, kBank);
    EXPECT_EQ(check.overLimit,
              (QList<cm::LengthFinding>{{QStringLiteral("张伟"), 41}, {QStringLiteral("李小明"), 31}}));
    const QStringList lines = cm::checkLines(check, 3);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0],
              QStringLiteral("以下学生的评语超过了本班的字数上限（30字）：张伟（41字）、李小明（31字）"));
    EXPECT_EQ(lines[1], QStringLiteral("重复的句子（多于3条评语用到）和除姓名外相同的评语："));
    EXPECT_TRUE(lines[4].startsWith(
        QStringLiteral("2位学生的评语除姓名外完全相同（“你待人有礼貌，见到老师和同学总是主动问"
                       "好…”）：李小明、王小明")))
        << lines[4].toStdString();
    EXPECT_EQ(lines[5], QStringLiteral("……另有1处重复。"));
    EXPECT_TRUE(cm::checkQuestion(check, QStringLiteral("导出")).endsWith(QStringLiteral("\n仍要导出吗？")));

    // Nothing over the limit and nothing repeated: nothing to ask.
    const cm::ClassCheck clear = cm::checkClass(list.mid(0, 1), 0, 3, kBank);
    EXPECT_TRUE(clear.isEmpty());
    EXPECT_EQ(cm::checkLines(clear), QStringList{cm::kMsgAllClear});
}

TEST_F(RepeatedClass, TheTreeMarksTitlesTheClassHasUsed) {
    const QList<cm::Student> list = students();
    EXPECT_EQ(cm::phraseUses(list, kBank), (QList<int>{4, 2, 4, 0, 0}));

    cm::PhraseLibrary lib;
    lib.setPhrases(kBank);
    const shell::Tree tree = lib.BuildPhraseTree();
    auto node = [&](const QString& category, const QString& title) {
        const QString c = QStringLiteral("C%1").arg(cm::categoryNumber(category));
        const QStringList texts = tree.childTexts(c);
        return tree.childKeys(c).value(texts.indexOf(title));
    };
    const QHash<QString, int> used = cm::usedTitleNodes(tree, kBank, list);
    EXPECT_EQ(used, (QHash<QString, int>{{node(QStringLiteral("本期印象"), QStringLiteral("有礼貌")), 4},
                                         {node(QStringLiteral("课堂上课"), QStringLiteral("认真听讲")), 2},
                                         {node(QStringLiteral("建议希望"), QStringLiteral("加油")), 4}}));
}

// ------------------------------------------------------------ search

TEST(PhraseSearch, TitlesFoundByTitleOrPhrase) {
    cm::PhraseLibrary lib;
    lib.setPhrases(kBank);
    const shell::Tree tree = lib.BuildPhraseTree();
    auto textsOf = [&](const QSet<QString>& keys) {
        QStringList texts;
        for (const shell::TreeNode& n : tree.nodes())
            if (keys.contains(n.key)) texts << n.text;
        return texts;
    };
    const std::pair<const char*, QStringList> cases[] = {
        {"问好", {QStringLiteral("有礼貌")}},       // by a phrase
        {"礼貌　问好", {QStringLiteral("有礼貌")}}, // every word, in title or phrase
        {"礼貌 举手", {}},                          // words of two titles
        {"认真", {QStringLiteral("认真听讲")}},     // by the title
        {"努力", {QStringLiteral("加油")}},         // behind the placeholder
        {"english", {QStringLiteral("English")}},   // any letter case
        {"行为纪律", {QStringLiteral("行为纪律")}}, // a category by name
        {"没有这句", {}},
    };
    for (const auto& [query, found] : cases) {
        SCOPED_TRACE(query);
        const cm::PhraseSearchResult r = cm::searchPhraseTree(tree, kBank, QString::fromUtf8(query));
        EXPECT_EQ(textsOf(r.matched), found);
        // What is found is shown, with the way down to it; nothing else.
        for (const QString& key : r.matched)
            for (int i = tree.indexOf(key); i >= 0; i = tree.indexOf(tree.node(i).parentKey))
                EXPECT_TRUE(r.shown.contains(tree.node(i).key));
        if (found.isEmpty()) {
            EXPECT_TRUE(r.shown.isEmpty());
        }
    }
    // A category found shows its titles; a blank query shows everything.
    const cm::PhraseSearchResult category = cm::searchPhraseTree(tree, kBank, QStringLiteral("本期印象"));
    EXPECT_EQ(textsOf(category.shown), (QStringList{QStringLiteral("学生评语库"), QStringLiteral("本期印象"),
                                                    QStringLiteral("有礼貌")}));
    EXPECT_EQ(category.titles, 0);
    const cm::PhraseSearchResult blank = cm::searchPhraseTree(tree, kBank, QStringLiteral("  "));
    EXPECT_TRUE(blank.matched.isEmpty());
    EXPECT_EQ(blank.shown.size(), tree.count());
}
