#pragma once
// Float-to-text conversion in the five label formats, over QLocale.

#include "XYZPlotTypes.h"

#include <QLocale>
#include <QString>

// precision: significant digits (general, exponent) or the limit on integer
// digits before fixed-point notation gives way to scientific (fixed, number).
// digits: minimum exponent digits (exponent) or digits after the decimal
// point (fixed, number, currency).
QString FloatToStrF(double value, TStringFloatFormat format, int precision, int digits,
                    const QLocale& locale = QLocale());
