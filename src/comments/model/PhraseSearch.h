#pragma once

// Search in the phrase library as the comment writer's tree shows it: a
// title is found by its own text or by the text of any of its phrases, so
// the teacher who remembers "主动问好" finds the title "有礼貌".

#include "comments/model/PhraseLibrary.h"
#include "shell/core/Tree.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace comments {

// The words of a query: its parts between blanks (full-width ones too).
// Empty for a blank query.
QStringList queryWords(const QString& query);
// Whether every word is in `text` (in any letter case).
bool matchesWords(const QString& text, const QStringList& words);

struct PhraseSearchResult {
    // The nodes that match: titles (by title or phrase) and categories (by
    // name).
    QSet<QString> matched;
    // The nodes to show: the matched ones, the categories and the root
    // above them, and every title of a matched category.
    QSet<QString> shown;
    int titles = 0; // matched title nodes
};

// Searches the tree built by PhraseLibrary::BuildPhraseTree over `phrases`
// (the library it was built from). A title node matches when each word is
// in its title or in one of the phrases of that category and title. An
// empty query matches nothing and shows everything.
PhraseSearchResult searchPhraseTree(const shell::Tree& tree, const QList<Phrase>& phrases,
                                    const QString& query);

} // namespace comments
