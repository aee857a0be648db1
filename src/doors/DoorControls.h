#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The named controls the door windows are made of.
QLineEdit* newBox(QWidget* parent, const QString& name, int maxLength, const QString& tip = QString());
QPushButton* newButton(QWidget* parent, const QString& name, const QString& text, const QString& tip = QString());
QLabel* newLabel(QWidget* parent, const QString& name, const QString& text = QString());
