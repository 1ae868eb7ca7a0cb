// Combo boxes whose items carry the values they stand for.
#include "windows/ComboValues.h"

#include <QComboBox>
#include <QSignalBlocker>

void SetComboValues(QComboBox* box, const QList<TComboItem>& items, int value)
{
    const int current = box->count() > 0 ? ComboValue(box, value) : value;
    const QSignalBlocker block(box);
    box->clear();
    for (const auto& [caption, itemValue] : items)
        box->addItem(caption, itemValue);
    SelectComboValue(box, current);
}

void SelectComboValue(QComboBox* box, int value)
{
    const QSignalBlocker block(box);
    const int index = box->findData(value);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

int ComboValue(const QComboBox* box, int fallback)
{
    const QVariant data = box->currentData();
    return data.isValid() ? data.toInt() : fallback;
}
