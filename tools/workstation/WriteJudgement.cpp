/*
 * Turns one write's outcome and the file's verdict on it into counts of that kind of write, plus
 * report lines for the faults found. WriteCounts add up across writes with +=. A write done is
 * judged for overwrites, rules and landing only when every row it rests on was read. A refusal or
 * silent write counts as falsely refused only when the verdict was checked and nothing read
 * explains it.
 */
#include "WriteJudgement.h"

using WorkstationWrites::Result;

// Each counter is summed field by field, so a counter added to WriteCounts must be added here too,
// or its totals are lost when kinds are merged.
WriteCounts& WriteCounts::operator+=(const WriteCounts& other) {
    done += other.done;
    refused += other.refused;
    silent += other.silent;
    skipped += other.skipped;
    failed += other.failed;
    misplaced += other.misplaced;
    overwritten += other.overwritten;
    againstRule += other.againstRule;
    falselyRefused += other.falselyRefused;
    unchecked += other.unchecked;
    landingUnread += other.landingUnread;
    return *this;
}

QStringList JudgeWrite(const WorkstationWrites::Outcome& outcome, const WriteBasis::Verdict& verdict, WriteCounts& c) {
    QStringList said;
    const QString changed = verdict.changed.join(QStringLiteral(", "));
    switch (outcome.result) {
    case Result::Written:
        ++c.done;
        // A write done with an unread landing is still counted as done, before the check of its
        // rests below.
        if (!verdict.landingChecked)
            ++c.landingUnread;
        // Without every rest read, no overwrite or rule is judged, and the landing is not judged
        // either: the write stays done and unchecked.
        if (!verdict.doneChecked) {
            ++c.unchecked;
            break;
        }
        if (verdict.overwritten) {
            ++c.overwritten;
            said << QStringLiteral("written over a change its window had not shown (%1)").arg(changed);
        }
        if (verdict.ruleStood) {
            ++c.againstRule;
            said << QStringLiteral("written while a rule stood against it (%1)").arg(changed);
        }
        // notLanded may hold parts read before another workstation wrote the file, so a write
        // counts as misplaced only when the whole landing was read as the store left it.
        if (verdict.landingChecked && !verdict.notLanded.isEmpty()) {
            ++c.misplaced;
            said << QStringLiteral("reported done, but the file does not hold it (%1)")
                        .arg(verdict.notLanded.join(QStringLiteral(", ")));
        }
        break;
    case Result::Refused:
    case Result::Silent: {
        // A Refused outcome whose message is blank or only whitespace is counted as silent, like
        // Silent.
        const bool silent = outcome.result == Result::Silent || outcome.message.trimmed().isEmpty();
        ++(silent ? c.silent : c.refused);
        if (!verdict.refusalChecked)
            ++c.unchecked;
        else if (!verdict.explained) {
            ++c.falselyRefused;
            said << QStringLiteral("refused while all it rests on was as its window showed: %1")
                        .arg(silent ? QStringLiteral("(no reason given)") : outcome.message);
        }
        break;
    }
    case Result::Skipped:
        ++c.skipped;
        break;
    // The failure's own message is the report line, as given.
    case Result::Failed:
        ++c.failed;
        said << outcome.message;
        break;
    }
    return said;
}
