#pragma once

#include <functional>

class QComboBox;
class QObject;

// The one rule for a combo box whose pick shows a row (a program user, a lock brand, a drive): the row is shown when
// the user picks an item from the box's list, and never because text typed into the box equals an item.
//
// A pick is a click or Enter on an item of the drop-down list, or the arrow keys (Up, Down, Page Up, Page Down) or the
// mouse wheel moving through the closed list. Text typed into an editable box is no pick, whatever ends it (Tab,
// Enter, a click elsewhere, opening the list) and whether typed or completed: Qt reports each of those as the item's
// activation too. In a box that cannot be typed into, every activation is a pick (typing a letter there moves through
// the list).
//
// `picked` receives the index of the item picked and runs while `context` lives.
void OnListPick(QComboBox* box, QObject* context, std::function<void(int index)> picked);
