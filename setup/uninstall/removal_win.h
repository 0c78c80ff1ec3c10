// Removing one thing that the log lists, as the system allows.
#pragma once

#include "setup/uninstall/removal_plan.h"
#include "setup/uninstall/uninstall_texts.h"

enum class StepOutcome {
    Done,   // removed
    Absent, // not there (never made, or already gone): nothing to do
    Left,   // there, and it stays
};

struct StepResult {
    StepOutcome outcome = StepOutcome::Done;
    LeftReason reason = LeftReason::Failed;
};

// Files: a read-only file is made writable first. Directories: only when
// empty. Values: deleted from their key. Keys: the named key with its
// values when it holds no other keys, then each parent along its subkey
// while it is empty (see KeyLevels).
StepResult CarryOut(const RemovalStep& step);
