#include "platform/BoxLimit.h"

#include "platform/WholeCharacters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextBoundaryFinder>

namespace {

// A box's own limit when none is set: as many places as a box ever holds.
constexpr int Unlimited = 32767;

} // namespace

BoxLimitValidator::BoxLimitValidator(QLineEdit* box, int limit)
    : OneLineValidator(box), m_box(box), m_limit(qMax(0, limit)), m_held(box->text()) {}

QValidator::State BoxLimitValidator::validate(QString& input, int& pos) const {
    OneLineValidator::validate(input, pos);
    if (input.size() <= m_limit) {
        m_held = input;
        return Acceptable;
    }
    // What the change brought ends at the cursor (a typed key, a paste, a drop and an input method leave the cursor
    // after it) and starts where the text stops being the held text; after the cursor the held text goes on. A text
    // set by the program is all brought.
    qsizetype cursor = qBound(qsizetype(0), qsizetype(pos), input.size());
    qsizetype start = 0;
    const qsizetype tail = input.size() - cursor;
    if (tail <= m_held.size() && QStringView(input).mid(cursor) == QStringView(m_held).right(tail)) {
        const qsizetype most = qMin(cursor, m_held.size() - tail);
        while (start < most && input.at(start) == m_held.at(start))
            ++start;
    } else {
        cursor = input.size();
    }
    const QString brought = input.mid(start, cursor - start);
    const QString fits = WhatFits(input.left(start), brought, m_limit - (input.size() - brought.size()));
    QString kept = input.left(start) + fits + input.mid(cursor);
    qsizetype end = start + fits.size();
    if (kept.size() > m_limit) { // the held text was longer than the limit already
        kept = LeftWhole(kept, m_limit);
        end = qMin(end, kept.size());
    }
    // A change by the operator that brought nothing that fits is refused: the box undoes it and keeps its undo steps.
    // (A text set by the program leaves no undo step; it is replaced by what fits.)
    if (kept == m_held && m_box->isUndoAvailable())
        return Invalid;
    input = kept;
    pos = int(end);
    m_held = input;
    return Acceptable;
}

QString WhatFits(const QString& before, const QString& brought, qsizetype room) {
    if (brought.size() <= room)
        return brought;
    if (room < 1)
        return QString();
    return WhatFits(before, brought, QString(), before.size() + room, [](const QString& text) { return text.size(); });
}

QString WhatFits(const QString& before, const QString& brought, const QString& after, qsizetype limit,
                 const StoredPlaces& places) {
    const auto fits = [&](const QString& piece) { return places(before + piece + after) <= limit; };
    if (fits(brought))
        return brought;
    const QString composed = brought.normalized(QString::NormalizationForm_C);
    if (composed != brought && fits(composed))
        return composed;
    // Where the whole characters of the composed text end, read with what stands before it (a regional letter brought
    // after a lone one makes a flag with it); never between the two halves of a pair.
    const QString read = before + composed;
    QList<qsizetype> ends;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, read);
    characters.setPosition(before.size());
    while (characters.toNextBoundary() != -1) {
        const qsizetype end = characters.position();
        if (end < read.size() && read.at(end - 1).isHighSurrogate() && read.at(end).isLowSurrogate())
            continue;
        ends << end - before.size();
    }
    // The places grow with the text: the longest start that fits is found by halving.
    qsizetype fitting = 0; // ends[0] to ends[fitting - 1] fit
    qsizetype tooLong = ends.size();
    while (fitting < tooLong) {
        const qsizetype middle = (fitting + tooLong) / 2;
        if (fits(composed.left(ends[middle])))
            fitting = middle + 1;
        else
            tooLong = middle;
    }
    return fitting == 0 ? QString() : composed.left(ends[fitting - 1]);
}

void SetBoxLimit(QLineEdit* box, int limit) {
    if (!box)
        return;
    const QValidator* previous = box->validator();
    box->setMaxLength(Unlimited);
    box->setValidator(new BoxLimitValidator(box, limit));
    if (previous && previous->parent() == box && qobject_cast<const BoxLimitValidator*>(previous))
        delete previous;
    if (box->text().size() > limit)
        box->setText(LeftWhole(box->text(), limit));
}

void SetBoxLimit(QComboBox* box, int limit) {
    if (box)
        SetBoxLimit(box->lineEdit(), limit);
}

int BoxLimit(const QLineEdit* box) {
    if (const auto* limited = qobject_cast<const BoxLimitValidator*>(box->validator()))
        return limited->limit();
    return box->maxLength();
}
