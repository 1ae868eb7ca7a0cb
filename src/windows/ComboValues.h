// Combo boxes that stand for a setting's value: each item carries its value, so the order the items
// are shown in never decides what is stored.
#pragma once

#include <QList>
#include <QString>
#include <utility>

class QComboBox;

/// One item of such a box: its caption and the value it stands for.
using TComboItem = std::pair<QString, int>;

/// Replaces the items (signals blocked) and keeps the value that was selected, or selects the
/// given one when the box was empty.
void SetComboValues(QComboBox* box, const QList<TComboItem>& items, int value);
/// Selects the item of that value (signals blocked); the first item when no item has it.
void SelectComboValue(QComboBox* box, int value);
/// The value of the selected item, or fallback when none is selected.
int ComboValue(const QComboBox* box, int fallback);
