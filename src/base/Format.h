#pragma once
// Numbers in the German format fixed in code ("," as the decimal separator, "." to group thousands), never the
// process locale: INI files, konfig values, CSV and statistics files, dialogs.
#include <QtCore/QString>

// The Windows world's FloatToStr: up to 15 significant digits, no trailing zeros, no thousands separator;
// scientific form ("1E15", "1,5E-5") from 1E15 on and below 0,0001. "0" for zero, "NAN", "INF", "-INF".
QString FloatToStrGerman(double value);

// Blanks around the number, a sign, "," or "." as the decimal separator, an exponent ("1,5E3"); no thousands
// separators. The result is left alone when the text cannot be read.
bool TryStrToFloatGerman(const QString& text, double& result);
// EConvertError with "'%s' ist kein gültiger Gleitkommawert" when the text cannot be read.
double StrToFloatGerman(const QString& text);

// A fixed number of decimals (0..18), rounded half away from zero on the 15 significant digits that FloatToStr
// shows (so 2,675 gives "2,68"); "-" only before a value that does not round to zero.
QString FormatGerman(double value, int decimals, bool thousandSeparator = false);
