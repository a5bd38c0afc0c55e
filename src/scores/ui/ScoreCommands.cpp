#include "ScoreCommands.h"

namespace scores {

ChangeCommand::ChangeCommand(ScoreModel& model, const QString& text, ClassChange change,
                             std::function<void(const Outcome&)> failed)
    : QUndoCommand(text), model_(model), change_(std::move(change)), failed_(std::move(failed)) {}

void ChangeCommand::undo() {
    const Outcome o = model_.applyChange(change_, true);
    if (!o) {
        // Nothing was written: the step stays where it was on the stack.
        setObsolete(true);
        if (failed_) failed_(o);
    }
}

void ChangeCommand::redo() {
    // Pushed after the edit was made: the first redo has nothing to do.
    if (made_) {
        made_ = false;
        return;
    }
    const Outcome o = model_.applyChange(change_, false);
    if (!o) {
        setObsolete(true);
        if (failed_) failed_(o);
    }
}

} // namespace scores
