// The comment writer's checks as the teacher meets them in the window.

#include "CommentWindowFixture.h"

#include "comments/model/CommentChecks.h"
#include "comments/model/PhraseEditor.h"
#include "shell/core/SafeOpen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

namespace cm = comments;

class CommentChecksWindow : public CommentWindow {
protected:
    const QString cls = QStringLiteral("初二(3)班");

    // The class as the window opens it: the sample student "学生姓名" and
    // the rows given, written behind the window's back as the score
    // manager's roster would.
    void classWith(const QList<std::array<QString, 3>>& rows) {
        createClass(cls);
        for (const auto& [name, number, text] : rows) {
            auto rs = store::Recordset::OpenTable(classDb(), cls);
            ASSERT_TRUE(rs);
            rs->AddNew();
            rs->SetField(QStringLiteral("内容"), text);
            rs->SetField(QStringLiteral("姓名"), name);
            rs->SetField(QStringLiteral("编号"), number);
            ASSERT_TRUE(rs->Update()) << rs->lastError().toStdString();
        }
        openClass(cls);
        shell::MessageBox::takeShown();
    }
    QString stored(const QString& name) {
        auto rs = store::Recordset::OpenTable(classDb(), cls);
        EXPECT_TRUE(rs);
        QString found;
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext())
            if (rs->text(QStringLiteral("姓名")) == name) found = rs->text(QStringLiteral("内容"));
        return found;
    }
    // A small phrase library; the tree is built as the window loads.
    void withLibrary() {
        cm::PhraseEditor editor;
        const std::array<const char*, 3> phrases[] = {
            {"本期印象", "有礼貌", "你待人有礼貌，见到老师和同学总是主动问好。"},
            {"本期印象", "有礼貌", "你说话文明，举止大方。"},
            {"本期印象", "诚实守信", "你为人诚实，答应别人的事总能做到。"},
            {"行为纪律", "遵守纪律", "你遵守纪律，从不迟到。"},
        };
        for (const auto& [category, title, text] : phrases)
            ASSERT_TRUE(
                editor.add(QString::fromUtf8(category), QString::fromUtf8(title), QString::fromUtf8(text)));
        reopenWindow();
    }
    QString progressShown() { return get<QLabel>(QStringLiteral("labProgress"))->text(); }
    QString countShown() { return get<QLabel>(QStringLiteral("labCount"))->text(); }
    bool commentRed() { return comment()->palette().color(QPalette::Text) == QColor(Qt::red); }
    // Types into a widget key by key, as the teacher does (QTest's own key
    // clicks are ASCII only).
    static void typeInto(QWidget* box, const QString& text) {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // Replaces a number box's value the way the teacher does: select all,
    // type, Enter.
    static void enterNumber(QSpinBox* box, const char* digits) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(digits));
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The students the name list marks as still to write for.
    QStringList marked() {
        QStringList out;
        for (int i = 0; i < names()->count(); ++i)
            if (!names()->itemIcon(i).isNull()) out << names()->itemText(i);
        return out;
    }
};

TEST_F(CommentChecksWindow, SavingACommentThatNamesAnotherStudentAsksFirst) {
    classWith({{QStringLiteral("张伟"), QStringLiteral("1"), QString()},
               {QStringLiteral("李小明"), QStringLiteral("2"), QString()},
               {QStringLiteral("王小明"), QStringLiteral("3"), QString()}});
    ASSERT_EQ(listed().size(), 4);
    pick(2); // 李小明
    const QString copied = QStringLiteral("张伟上课认真，小明也是。");

    // No: nothing is written and the comment stays in the box.
    shell::MessageBox::setNextAnswer(shell::MessageBox::No);
    save(copied);
    EXPECT_EQ(shell::MessageBox::takeShown(),
              QStringList{QStringLiteral("评语中出现了其他同学的姓名：张伟\n仍要保存这条评语吗？")});
    EXPECT_EQ(stored(QStringLiteral("李小明")), QString());
    EXPECT_EQ(comment()->toPlainText(), copied);
    EXPECT_TRUE(w->commentChanged());

    // Yes: saved as any comment is.
    shell::MessageBox::setNextAnswer(shell::MessageBox::Yes);
    button(0)->click();
    EXPECT_EQ(shell::MessageBox::takeShown().size(), 1);
    EXPECT_EQ(stored(QStringLiteral("李小明")), copied);
    EXPECT_FALSE(w->commentChanged());

    // A comment naming no one else saves without a question; the
    // placeholder is the student's own name.
    save(QStringLiteral("{姓名}乐于助人。李小明加油！"));
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList());
    EXPECT_EQ(stored(QStringLiteral("李小明")), QStringLiteral("{姓名}乐于助人。李小明加油！"));

    // The unsaved-comment question's save asks too, and No keeps the
    // teacher on the student.
    comment()->setPlainText(QStringLiteral("王小明很努力。"));
    shell::MessageBox::setNextAnswer(shell::MessageBox::Yes); // save the changes
    shell::MessageBox::setNextAnswer(shell::MessageBox::No);  // not with that name
    page(1)->click();
    EXPECT_EQ(w->studenName(), QStringLiteral("李小明"));
    EXPECT_EQ(stored(QStringLiteral("李小明")), QStringLiteral("{姓名}乐于助人。李小明加油！"));
    EXPECT_EQ(shell::MessageBox::takeShown().size(), 2);
}

TEST_F(CommentChecksWindow, ProgressMarksAndSaveAndNext) {
    classWith({{QStringLiteral("张伟"), QStringLiteral("1"), QStringLiteral("你")},
               {QStringLiteral("李小明"), QStringLiteral("2"), QStringLiteral("上课认真。")},
               {QStringLiteral("王小明"), QStringLiteral("3"), QString()}});
    // The sample student's "评语：" is no comment yet.
    EXPECT_EQ(progressShown(), QStringLiteral("已写 1/4"));
    EXPECT_EQ(marked(),
              (QStringList{QStringLiteral("学生姓名"), QStringLiteral("张伟"), QStringLiteral("王小明")}));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("学生姓名"), QStringLiteral("张伟"),
                                     QStringLiteral("李小明"), QStringLiteral("王小明")}));

    // Saved, then on to the next student without a comment (李小明 has one).
    pick(1);
    comment()->setPlainText(QStringLiteral("张伟热爱劳动。"));
    get<QPushButton>(QStringLiteral("cmdSaveNext"))->click();
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList());
    EXPECT_EQ(stored(QStringLiteral("张伟")), QStringLiteral("张伟热爱劳动。"));
    EXPECT_EQ(w->studenName(), QStringLiteral("王小明"));
    EXPECT_EQ(names()->currentText(), QStringLiteral("王小明"));
    EXPECT_EQ(number()->text(), QStringLiteral("3"));
    EXPECT_EQ(progressShown(), QStringLiteral("已写 2/4"));
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("学生姓名"), QStringLiteral("王小明")}));

    // Ctrl+Enter in the comment box does the same, going round to the top.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    comment()->setFocus();
    comment()->setPlainText(QStringLiteral("王小明字写得好。"));
    QTest::keyClick(comment(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(stored(QStringLiteral("王小明")), QStringLiteral("王小明字写得好。"));
    EXPECT_EQ(comment()->toPlainText(), QStringLiteral("评语："));
    EXPECT_EQ(w->studenName(), QStringLiteral("学生姓名"));
    EXPECT_EQ(progressShown(), QStringLiteral("已写 3/4"));

    // The last one: saved, and the window says the class is done.
    comment()->setPlainText(QStringLiteral("你很棒。"));
    QTest::keyClick(comment(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(progressShown(), QStringLiteral("已写 4/4"));
    EXPECT_EQ(w->studenName(), QStringLiteral("学生姓名"));
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_TRUE(w->statusBar()->currentMessage().contains(QStringLiteral("全班学生的评语都已写好")));

    // A refused save stays on the student.
    comment()->setPlainText(QStringLiteral("  "));
    get<QPushButton>(QStringLiteral("cmdSaveNext"))->click();
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList{cm::kMsgNoComment});
    EXPECT_EQ(w->studenName(), QStringLiteral("学生姓名"));
}

TEST_F(CommentChecksWindow, LengthCounterTheClassLimitAndTheQuestionBeforeExport) {
    classWith({{QStringLiteral("张伟"), QStringLiteral("1"), QString()},
               {QStringLiteral("李小明"), QStringLiteral("2"),
                QStringLiteral("李小明上课认真听讲，作业书写工整。")},
               {QStringLiteral("王小明"), QStringLiteral("3"), QStringLiteral("好。")}});
    auto* limit = get<QSpinBox>(QStringLiteral("txtLimit"));
    EXPECT_EQ(limit->value(), 0); // no limit until the teacher sets one
    pick(1);
    comment()->setFocus();
    typeInto(comment(), QStringLiteral("{姓名}你好，"));
    QTest::keyClicks(comment(), QStringLiteral("ab"));
    EXPECT_EQ(countShown(), QStringLiteral("字数：6")); // 张伟 2, 你好， 3, ab 1
    EXPECT_FALSE(commentRed());

    enterNumber(limit, "10");
    EXPECT_EQ(cm::lengthLimit(cls), 10);
    // The name list marks the stored comment that is too long.
    EXPECT_EQ(names()->itemData(2, Qt::ToolTipRole).toString(), QStringLiteral("评语超过字数上限：17字"));
    EXPECT_FALSE(names()->itemIcon(2).isNull());
    EXPECT_FALSE(names()->itemIcon(1).isNull()); // 张伟 still has none
    EXPECT_EQ(countShown(), QStringLiteral("字数：6/10"));
    comment()->setFocus();
    typeInto(comment(), QStringLiteral("上课很认真。"));
    EXPECT_EQ(countShown(), QStringLiteral("字数：12/10，超出2字"));
    EXPECT_TRUE(commentRed());
    QTest::keyClick(comment(), Qt::Key_Backspace);
    QTest::keyClick(comment(), Qt::Key_Backspace);
    EXPECT_EQ(countShown(), QStringLiteral("字数：10/10"));
    EXPECT_FALSE(commentRed());

    // Before the class goes out, the comments over the limit (李小明's
    // stored one, 17) are listed; No stops the export.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("评语.doc"));
    shell::FileDialog::setNextFileName(file);
    shell::MessageBox::setNextAnswer(shell::MessageBox::No);
    w->entry(QStringLiteral("mFileOut"))->trigger();
    EXPECT_EQ(shell::MessageBox::takeShown(),
              QStringList{QStringLiteral(
                  "以下学生的评语超过了本班的字数上限（10字）：李小明（17字）\n仍要导出吗？")});
    EXPECT_FALSE(QFile::exists(file));
    shell::MessageBox::setNextAnswer(shell::MessageBox::No);
    shell::takeShellOpened();
    w->entry(QStringLiteral("mFileExcel"))->trigger();
    EXPECT_TRUE(shell::MessageBox::takeShown().value(0).endsWith(QStringLiteral("仍要生成电子表格吗？")));
    EXPECT_TRUE(shell::takeShellOpened().isEmpty());
    // Yes goes on as before.
    w->entry(QStringLiteral("mFileOut"))->trigger();
    EXPECT_EQ(shell::MessageBox::takeShown().size(), 1);
    EXPECT_TRUE(QFile::exists(file));

    // The limit belongs to the class and is there the next time.
    reopenWindow();
    openClass(cls);
    shell::MessageBox::takeShown(); // the unsaved comment, not kept
    EXPECT_EQ(get<QSpinBox>(QStringLiteral("txtLimit"))->value(), 10);
    // 0 is no limit again; nothing is asked.
    enterNumber(get<QSpinBox>(QStringLiteral("txtLimit")), "0");
    EXPECT_EQ(cm::lengthLimit(cls), 0);
    EXPECT_EQ(get<QSpinBox>(QStringLiteral("txtLimit"))->text(), QStringLiteral("不限"));
    const QString again = dir.filePath(QStringLiteral("评语2.doc"));
    shell::FileDialog::setNextFileName(again);
    w->entry(QStringLiteral("mFileOut"))->trigger();
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList());
    EXPECT_TRUE(QFile::exists(again));
}

TEST_F(CommentChecksWindow, RepetitionCheckAndTheTreeMarks) {
    withLibrary();
    // The library's first phrase in four comments.
    const QString polite = QStringLiteral("你待人有礼貌，见到老师和同学总是主动问好。");
    classWith({{QStringLiteral("张伟"), QStringLiteral("1"), polite + QStringLiteral("字写得好。")},
               {QStringLiteral("李小明"), QStringLiteral("2"), polite + QStringLiteral("爱看书。")},
               {QStringLiteral("王小明"), QStringLiteral("3"), QStringLiteral("小明，") + polite},
               {QStringLiteral("赵六"), QStringLiteral("4"), QStringLiteral("赵六同学，") + polite},
               {QStringLiteral("孙七"), QStringLiteral("5"), QStringLiteral("你热爱劳动。")}});
    auto* tree = get<shell::TreeView>(QStringLiteral("tvwPyData"));
    QString politeKey;
    QString otherKey;
    for (const int i : tree->tree().children(QStringLiteral("C1"))) {
        const shell::TreeNode& n = tree->tree().node(i);
        (n.text == QStringLiteral("有礼貌") ? politeKey : otherKey) = n.key;
    }
    ASSERT_FALSE(politeKey.isEmpty());
    EXPECT_EQ(tree->item(politeKey)->toolTip(0), QStringLiteral("本班已有4位学生的评语用了这个标题的评语"));
    EXPECT_TRUE(tree->item(otherKey)->toolTip(0).isEmpty());
    EXPECT_NE(tree->item(politeKey)->foreground(0), tree->item(otherKey)->foreground(0));

    const QString found =
        QStringLiteral("“") + polite +
        QStringLiteral("”（评语库“有礼貌”）用在了%1位学生的评语中：张伟、李小明、王小明、赵六%2");
    // F7, from the comment box as anywhere in the window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    comment()->setFocus();
    QTest::keyClick(comment(), Qt::Key_F7);
    auto* dialog = get<QWidget>(QStringLiteral("frmCheckPy"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    auto* report = get<QPlainTextEdit>(QStringLiteral("txtCheckReport"), dialog);
    auto* repeat = get<QSpinBox>(QStringLiteral("txtRepeat"), dialog);
    EXPECT_EQ(repeat->value(), 3);
    EXPECT_TRUE(report->toPlainText().contains(found.arg(4).arg(QString())))
        << report->toPlainText().toStdString();

    // Four is not more than four.
    enterNumber(repeat, "4");
    EXPECT_EQ(cm::repeatLimit(), 4);
    EXPECT_EQ(report->toPlainText(), cm::kMsgAllClear);

    // A fifth comment with it, saved in the window: the open check and the
    // tree follow.
    pick(5); // 孙七
    comment()->setFocus();
    QTest::keyClick(comment(), Qt::Key_End, Qt::ControlModifier);
    typeInto(comment(), polite);
    button(0)->click();
    EXPECT_EQ(shell::MessageBox::takeShown(), QStringList());
    EXPECT_TRUE(report->toPlainText().contains(found.arg(5).arg(QStringLiteral("、孙七"))))
        << report->toPlainText().toStdString();
    EXPECT_EQ(tree->item(politeKey)->toolTip(0), QStringLiteral("本班已有5位学生的评语用了这个标题的评语"));

    // And the export asks.
    shell::MessageBox::setNextAnswer(shell::MessageBox::No);
    shell::FileDialog::setNextFileName(QString());
    w->entry(QStringLiteral("mFileOut"))->trigger();
    const QStringList asked = shell::MessageBox::takeShown();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(found.arg(5).arg(QStringLiteral("、孙七")))) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("仍要导出吗？")));
    shell::FileDialog::clearNextFileNames();
}

TEST_F(CommentChecksWindow, SearchBoxFindsTitlesByPhraseAndHighlightsThem) {
    withLibrary();
    classWith({{QStringLiteral("张伟"), QStringLiteral("1"), QString()}});
    auto* tree = get<shell::TreeView>(QStringLiteral("tvwPyData"));
    auto* find = get<QLineEdit>(QStringLiteral("txtFindPy"));
    const shell::Tree& t = tree->tree();
    auto keyOf = [&](const QString& text) {
        for (const shell::TreeNode& n : t.nodes())
            if (n.text == text) return n.key;
        return QString();
    };
    const QString polite = keyOf(QStringLiteral("有礼貌"));
    const QString honest = keyOf(QStringLiteral("诚实守信"));
    ASSERT_FALSE(polite.isEmpty());
    ASSERT_FALSE(honest.isEmpty());

    find->setFocus();
    typeInto(find, QStringLiteral("主动问好"));
    EXPECT_FALSE(tree->item(polite)->isHidden());
    EXPECT_TRUE(tree->item(polite)->font(0).bold());
    EXPECT_NE(tree->item(polite)->background(0), QBrush());
    EXPECT_TRUE(tree->item(QStringLiteral("C1"))->isExpanded());
    EXPECT_TRUE(tree->item(honest)->isHidden());
    EXPECT_TRUE(tree->item(QStringLiteral("C2"))->isHidden());
    EXPECT_EQ(w->statusBar()->currentMessage(), QStringLiteral("找到1个标题"));

    // The phrases of a found title: the one that matched stands out.
    get<QRadioButton>(QStringLiteral("optMakeSelect(1)"))->setChecked(true);
    Q_EMIT tree->itemDoubleClicked(tree->item(polite), 0);
    auto* list = get<QListWidget>(QStringLiteral("ListStudens"));
    ASSERT_GT(list->count(), 1);
    int highlighted = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->background() != QBrush()) {
            ++highlighted;
            EXPECT_TRUE(list->item(i)->text().contains(QStringLiteral("主动问好")));
        }
    EXPECT_EQ(highlighted, 1);

    // Emptied: the whole tree again, nothing highlighted.
    find->setFocus();
    QTest::keyClick(find, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(find, Qt::Key_Backspace);
    for (const shell::TreeNode& n : t.nodes()) {
        EXPECT_FALSE(tree->item(n.key)->isHidden()) << n.text.toStdString();
        EXPECT_FALSE(tree->item(n.key)->font(0).bold());
    }
}
