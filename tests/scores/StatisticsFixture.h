#pragma once

#include "AnalysisFixture.h"
#include "scores/model/AbsentMarks.h"
#include "scores/model/ScoreStatistics.h"

// A class of twelve students worked out by hand: 语文 (full marks 100) and
// 数学 (full marks 120), weights 100. S09 was absent in 语文; S10 has 105 in
// 语文, above the paper's full marks; S03/S11 tie in 数学, S11/S12 in the
// total, and three students share 88 in 语文. Scores sit on the lines'
// edges: 60 and 59.5 against the pass line 60, 40 and 39 against the low
// line 40; 131.5 against the total's pass line 132.
class StatisticsFixture : public AnalysisFixture {
protected:
    void twelveStudents() {
        twelveStudentsWithoutMarks();
        markAbsent(QStringLiteral("S09"), 0);
    }
    void twelveStudentsWithoutMarks() {
        openClass();
        ASSERT_TRUE(model.addSubject(QStringLiteral("语文"), QStringLiteral("100")).ok);
        ASSERT_TRUE(model.addSubject(QStringLiteral("数学"), QStringLiteral("120")).ok);
        addStudents({
            {"甲", "S01", "95", "120"},
            {"乙", "S02", "88", "96"},
            {"丙", "S03", "88", "102"},
            {"丁", "S04", "76", "72"},
            {"戊", "S05", "60", "71.5"},
            {"己", "S06", "59.5", "48"},
            {"庚", "S07", "40", "30"},
            {"辛", "S08", "39", "0"},
            {"壬", "S09", "0", "110"},
            {"癸", "S10", "105", "90"},
            {"子", "S11", "70", "102"},
            {"丑", "S12", "88", "84"},
        });
    }

    qint64 keyOf(const QString& number) {
        auto rs = table();
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext())
            if (rs->text(QStringLiteral("编号")) == number) return rs->storedKey();
        return -1;
    }

    // Writes an absent mark straight into the side table.
    void markAbsent(const QString& number, int slot, bool on = true) {
        const qint64 key = keyOf(number);
        ASSERT_GE(key, 0);
        store::Database db = store::Database::OpenDatabase(dbPath());
        ASSERT_TRUE(db.isValid());
        ASSERT_TRUE(db.beginTransaction());
        QString why;
        ASSERT_TRUE(scores::absent::write(db, cls.workingClass(), key, slot, on, &why)) << why.toStdString();
        ASSERT_TRUE(db.commit());
    }
};
