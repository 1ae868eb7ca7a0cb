// Number parsing and formatting: integers, locale floats, digit groups, size texts, rounding.
#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

int ClampInt(int value, int lo, int hi);
/// a * 100 / b; 0 when b is 0.
double PercentValue(double a, double b);
/// a * b / 100.
double PercentOf(double a, double b);

/// Signed 32-bit integer: leading spaces, optional sign, decimal digits or up to 8 hex digits after
/// "$", "x" or "0x"; nothing may follow the digits.
bool TryStrToInt(const QString& text, int& out);
bool IsValidInt(const QString& text);
/// Float with the given decimal separator: optional sign, digits with at most one separator,
/// optional exponent; surrounding blanks are allowed.
bool TryStrToFloatSep(const QString& text, QChar decimalSep, double& out);
/// As TryStrToFloatSep with the locale decimal separator.
bool TryStrToFloat(const QString& text, double& out);
bool IsValidFloat(const QString& text);
/// Accepts "." or "," as the decimal mark; the default when the text is not a number.
double StrToFloatAnySep(const QString& text, double def);

/// Groups digits by three from the right with the separator ("1 234 567"); the sign stays in front.
QString InsertNumSeparators(qint64 value, QChar sep);
/// " 7 bytes", "1023 bytes", "1.50 KB", "1024.00 KB", "3.00 GB" (always "." as decimal mark).
QString GetFileSizeStr(qint64 bytes);
/// As above with the caller's word for the byte unit (e.g. " bytes").
QString GetFileSizeStr(qint64 bytes, const QString& bytesWord);

/// The program-wide rounding rule: nearest integer, halves to the even neighbour.
qint64 RoundHalfEven(double value);
/// Decimal separator of the user's regional settings (QLocale::system()).
QChar LocaleDecimalSeparator();
