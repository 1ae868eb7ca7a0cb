// The text form of a row plan: JSON that reads back to an equal plan, for job files and saved runs.
#pragma once

#include "job/RowPlan.h"

#include <QByteArray>
#include <QString>
#include <optional>

/// The version the text form carries; a text of another version is refused.
inline constexpr int kRowPlanJsonVersion = 1;

/// The plan as JSON: keys in a fixed order, commands as their typed pieces, values that are not
/// known left out. The same plan always gives the same bytes.
QByteArray RowPlanToJson(const TRowPlanRec& plan);
/// The plan a text holds; none, with *error saying where and why, for text that is not JSON, not a
/// row plan, of another version, or has a missing or mistyped value.
std::optional<TRowPlanRec> RowPlanFromJson(const QByteArray& text, QString* error);
