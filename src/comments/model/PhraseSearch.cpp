#include "PhraseSearch.h"

#include <QHash>

namespace comments {

QStringList queryWords(const QString& query) {
    // simplified() makes every run of blanks (the full-width space too) one
    // space.
    return query.simplified().split(u' ', Qt::SkipEmptyParts);
}

bool matchesWords(const QString& text, const QStringList& words) {
    if (words.isEmpty()) return false;
    for (const QString& w : words)
        if (!text.contains(w, Qt::CaseInsensitive)) return false;
    return true;
}

PhraseSearchResult searchPhraseTree(const shell::Tree& tree, const QList<Phrase>& phrases,
                                    const QString& query) {
    PhraseSearchResult r;
    const QStringList words = queryWords(query);
    if (words.isEmpty()) {
        for (const shell::TreeNode& n : tree.nodes())
            r.shown.insert(n.key);
        return r;
    }
    // Each title's phrases in one text, by category and title.
    QHash<QString, QString> texts;
    for (const Phrase& p : phrases) {
        if (p.category == 0 || p.title.isEmpty() || p.text.isEmpty()) continue;
        QString& t = texts[QString::number(p.category) + u'\t' + p.title];
        t += p.text;
        t += u'\n';
    }
    auto showWithParents = [&](const QString& key) {
        for (QString k = key; !k.isEmpty() && !r.shown.contains(k);) {
            r.shown.insert(k);
            const int i = tree.indexOf(k);
            k = i < 0 ? QString() : tree.node(i).parentKey;
        }
    };
    for (const shell::TreeNode& n : tree.nodes()) {
        if (n.key.startsWith(u'C') && matchesWords(n.text, words)) {
            r.matched.insert(n.key);
            showWithParents(n.key);
            for (const QString& child : tree.childKeys(n.key))
                r.shown.insert(child);
            continue;
        }
        if (!n.key.startsWith(QStringLiteral("kt")) || !n.parentKey.startsWith(u'C')) continue;
        const QString phraseText = texts.value(n.parentKey.mid(1) + u'\t' + n.text);
        bool all = true;
        for (const QString& w : words)
            if (!n.text.contains(w, Qt::CaseInsensitive) && !phraseText.contains(w, Qt::CaseInsensitive)) {
                all = false;
                break;
            }
        if (!all) continue;
        r.matched.insert(n.key);
        ++r.titles;
        showWithParents(n.key);
    }
    return r;
}

} // namespace comments
