// The repetition check of a class's comments: 2,000 comments of 200
// characters (a whole year group checked at once) and ten times that, made
// of the starter library's phrases as teachers make them, each behind the
// student's name. Beside it a hand-written baseline doing the same work per
// comment with the standard library (names masked through a hash set,
// sentences and whole comments counted in hash maps, and each phrase looked
// for in each comment with find()), and the tree marks of a class of 50
// against a school's library of 20,000 phrases.

#include "comments/model/CommentChecks.h"
#include "comments/model/PhraseLibrary.h"
#include "common/Require.h"
#include "shell/core/StarterContent.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const QList<comments::Phrase>& starterBank() {
    static const QList<comments::Phrase> bank = [] {
        QTemporaryDir dir;
        qputenv("VELTRANO_DATA_DIR", dir.path().toUtf8());
        bench_support::require(shell::ensureDataFilesWithStarterContent(dir.path()).isEmpty(), "data files");
        comments::PhraseLibrary lib;
        bench_support::require(bool(lib.load(QDir(dir.path()).filePath(store::kCommonDb))), "library");
        bench_support::require(lib.phrases().size() > 100, "starter phrases");
        return lib.phrases();
    }();
    return bank;
}

// A class of `n` students with comments of 200 characters: the name (or
// the given name), then library phrases picked by a fixed sequence.
const QList<comments::Student>& yearGroup(int n) {
    static std::map<int, QList<comments::Student>> made;
    if (auto it = made.find(n); it != made.end()) return it->second;
    const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂");
    const QList<comments::Phrase>& bank = starterBank();
    QList<comments::Student> students;
    students.reserve(n);
    quint32 seed = 12345;
    auto next = [&seed](int m) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(m));
    };
    for (int i = 0; i < n; ++i) {
        comments::Student s;
        s.key = i + 1;
        s.number = QString::number(i + 1);
        s.name = QString(surnames[i % surnames.size()]) + given[(i / 20) % given.size()] +
                 given[(i / 400) % given.size()];
        s.comment = (i % 2 ? s.name.mid(1) : s.name) + QStringLiteral("同学，");
        while (s.comment.size() < 200)
            s.comment += bank[next(int(bank.size()))].text;
        s.comment.truncate(200);
        students.append(std::move(s));
    }
    return made[n] = std::move(students);
}

void BM_RepetitionCheck(benchmark::State& state) {
    const QList<comments::Student>& students = yearGroup(int(state.range(0)));
    const QList<comments::Phrase>& bank = starterBank();
    for (auto _ : state) {
        const comments::Repetition r = comments::findRepetition(students, 3, bank);
        benchmark::DoNotOptimize(r.repeated.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same work written by hand with the standard library.
void BM_RepetitionBaselineByHand(benchmark::State& state) {
    const QList<comments::Student>& students = yearGroup(int(state.range(0)));
    const QList<comments::Phrase>& bank = starterBank();
    auto u16 = [](const QString& s) {
        return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
    };
    for (auto _ : state) {
        std::vector<std::u16string> names;
        for (const comments::Student& s : students) {
            names.push_back(u16(s.name));
            names.push_back(u16(comments::givenName(s.name)));
        }
        std::unordered_set<std::u16string_view> nameSet;
        for (const std::u16string& nm : names)
            if (nm.size() >= 2) nameSet.insert(nm);
        std::unordered_map<std::u16string, std::vector<int>> sentences;
        std::unordered_map<std::u16string, std::vector<int>> whole;
        std::vector<std::u16string> masked;
        masked.reserve(size_t(students.size()));
        for (int i = 0; i < students.size(); ++i) {
            const std::u16string c = u16(students[i].comment);
            std::u16string m;
            for (size_t at = 0; at < c.size();) {
                size_t len = 0;
                for (size_t l = 4; l >= 2 && !len; --l)
                    if (at + l <= c.size() && nameSet.count(std::u16string_view(c).substr(at, l))) len = l;
                if (len) {
                    m += u'\uE000';
                    at += len;
                } else {
                    m += c[at++];
                }
            }
            std::u16string bare;
            std::u16string sentence;
            for (const char16_t ch : m) {
                const bool end = ch == u'。' || ch == u'！' || ch == u'？' || ch == u'；';
                if (!QChar::isPunct(ch)) {
                    sentence += ch;
                    bare += ch;
                }
                if (end) {
                    if (sentence.size() >= 4) {
                        std::vector<int>& users = sentences[sentence];
                        if (users.empty() || users.back() != i) users.push_back(i);
                    }
                    sentence.clear();
                }
            }
            whole[bare].push_back(i);
            masked.push_back(std::move(m));
        }
        std::vector<int> uses(size_t(bank.size()), 0);
        for (int p = 0; p < bank.size(); ++p) {
            std::u16string core = u16(bank[p].text);
            while (!core.empty() && QChar::isPunct(core.back()))
                core.pop_back();
            for (const std::u16string& m : masked)
                if (m.find(core) != std::u16string::npos) ++uses[size_t(p)];
        }
        benchmark::DoNotOptimize(sentences.size() + whole.size() + uses.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The phrase tree's marks after a save: a class of 50 against a library of
// `range(0)` phrases (the starter library repeated under new titles).
void BM_TreeMarks(benchmark::State& state) {
    const QList<comments::Student> cls = yearGroup(2000).mid(0, 50);
    QList<comments::Phrase> bank;
    const QList<comments::Phrase>& starter = starterBank();
    for (int i = 0; bank.size() < state.range(0); ++i) {
        comments::Phrase p = starter[i % starter.size()];
        p.title += QString::number(i / starter.size());
        if (i >= starter.size()) p.text += QString::number(i);
        bank.append(p);
    }
    comments::PhraseLibrary lib;
    lib.setPhrases(bank);
    const shell::Tree tree = lib.BuildPhraseTree();
    for (auto _ : state) {
        const QHash<QString, int> used = comments::usedTitleNodes(tree, bank, cls);
        benchmark::DoNotOptimize(used.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_RepetitionCheck)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepetitionBaselineByHand)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeMarks)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
