#pragma once

// The score window's edits as undo-stack commands over model operations:
// each holds what one edit changed in the class table (a typed score, a
// pasted block, an import, a roster or subject change) and puts it back
// or again through ScoreModel::applyChange(), logged as restored.

#include "scores/model/ScoreModel.h"

#include <QUndoCommand>
#include <functional>

namespace scores {

class ChangeCommand : public QUndoCommand {
public:
    // `change` is already made when the command is pushed; `failed` is told
    // when an undo or redo could not be written (the class stays as it was).
    ChangeCommand(ScoreModel& model, const QString& text, ClassChange change,
                  std::function<void(const Outcome&)> failed);
    void undo() override;
    void redo() override;
    const ClassChange& change() const { return change_; }

private:
    ScoreModel& model_;
    ClassChange change_;
    std::function<void(const Outcome&)> failed_;
    bool made_ = true;
};

} // namespace scores
