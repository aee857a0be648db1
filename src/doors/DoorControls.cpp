/*
 * Builds the window's line edits, buttons and labels, each created under its parent, named so the
 * window can find it, and given its text or tooltip.
 */
#include "doors/DoorControls.h"

#include "platform/BoxLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLineEdit* newBox(QWidget* parent, const QString& name, int maxLength, const QString& tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // A length of zero or less leaves the box without a limit.
    if (maxLength > 0)
        SetBoxLimit(box, maxLength);
    box->setToolTip(tip);
    return box;
}

QPushButton* newButton(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

QLabel* newLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}
