// The comment writer's checks as the teacher meets them in the window.

#include "CommentWindowFixture.h"

#include "comments/model/CommentChecks.h"

#include <QApplication>
#include <QStatusBar>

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
    QString progressShown() { return get<QLabel>(QStringLiteral("labProgress"))->text(); }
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
