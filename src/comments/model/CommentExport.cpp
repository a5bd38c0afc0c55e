#include "CommentExport.h"

#include "CommentChecks.h"

#include "classes/model/ClassFiles.h"
#include "classes/model/ClassTable.h"
#include "shell/core/Units.h"
#include "shell/docs/SpreadsheetWriter.h"
#include "store/DirectTable.h"
#include "store/Store.h"

namespace comments {

namespace ct = classes::classtable;

shell::Outcome commentListing(const QString& cls, QList<CommentEntry>& out) {
    out.clear();
    QString why;
    std::optional<store::DirectTable> table =
        store::DirectTable::open(classes::ClassFiles::databasePath(), cls, &why);
    if (!table)
        return shell::Outcome::fail(shell::Reason::Failed, classes::ClassFiles::unreadableMessage(cls, why));
    // Read straight from the rows as they are stepped: an export reads every
    // student once and keeps nothing else. A field the table lacks reads as
    // empty, as it does through a cursor.
    QList<int> fields;
    auto place = [&](const QString& name) {
        const int at = table->fieldIndex(name);
        if (at < 0) return -1;
        fields.append(at);
        return int(fields.size()) - 1;
    };
    const int number = place(ct::kNumber), name = place(ct::kName), content = place(ct::kContent);
    auto text = [](const store::RowView& row, int i) { return i < 0 ? QString() : row.text(i); };
    const bool read = table->forEachRow(fields, [&](const store::RowView& row) {
        if (classes::isSettingsRow(text(row, number))) return;
        QString student = text(row, name);
        if (!student.isEmpty()) out.append(CommentEntry{std::move(student), text(row, content)});
    });
    if (!read)
        return shell::Outcome::fail(shell::Reason::Failed,
                                    classes::ClassFiles::unreadableMessage(cls, table->lastError()));
    return shell::Outcome::done();
}

QString exportText(const QList<CommentEntry>& entries) {
    QString text;
    qsizetype size = 0;
    for (const CommentEntry& e : entries)
        size += e.name.size() + e.comment.size() + 5;
    text.reserve(size);
    for (const CommentEntry& e : entries) {
        text += e.name;
        text += u':';
        text += u"\r\n";
        text += fillName(e.comment, e.name);
        text += u"\r\n";
    }
    return text;
}

QString printedComment(const QString& cls, const QString& name, const QDate& date, const QString& comment) {
    return QStringLiteral("姓名：%1\n班级：%2\n日期：%3\n\n%4")
        .arg(name, cls, shell::dateText(date), fillName(comment, name));
}

QString printedClass(const QString& cls, const QList<CommentEntry>& entries, const QDate& date) {
    QStringList pages;
    for (const CommentEntry& e : entries)
        if (!e.comment.trimmed().isEmpty()) pages << printedComment(cls, e.name, date, e.comment);
    return pages.join(u'\f');
}

shell::Outcome writeCommentWorkbook(const QList<CommentEntry>& entries, const QString& path) {
    using shell::SpreadsheetWriter;
    SpreadsheetWriter book(path, SpreadsheetWriter::Options{.rowsInOrder = true});
    const int nameStyle = book.addStyle({.fillColor = 8, .fontColor = 3, .wrap = true});
    const int commentStyle = book.addStyle({.borderColor = 7, .wrap = true});
    book.setColumnWidth(1, 40);
    QStringList shortened;
    int row = 1;
    for (const CommentEntry& e : entries) {
        book.setText(row, 1, e.name, nameStyle);
        // The writer cuts what a cell cannot hold; the teacher hears whose.
        const QString comment = fillName(e.comment, e.name);
        if (comment.size() > SpreadsheetWriter::kMaxText) shortened << e.name;
        book.setText(row + 1, 1, comment, commentStyle);
        row += 3;
    }
    shell::Outcome saved = book.save();
    if (saved && !shortened.isEmpty())
        saved.messages << kMsgShortened.arg(SpreadsheetWriter::kMaxText).arg(shortened.join(u'、'));
    return saved;
}

} // namespace comments
