#pragma once
// Enumerations of the plot's published interface. They live in a Qt
// namespace so that property editors can list their values; the names are
// also brought to global scope, where callers use them.

#include <QObject>

namespace XYZPlotTypes {
Q_NAMESPACE

enum TMouseFunction : quint8 { mfDrag, mfZoom, mfRotate };
Q_ENUM_NS(TMouseFunction)

enum T3DAxisStyle : quint8 { asBox, asXYZ, asXYZPlane, asBoxAndPlane, asNone };
Q_ENUM_NS(T3DAxisStyle)

enum TStringFloatFormat : quint8 { sffGeneral, sffExponent, sffFixed, sffNumber, sffCurrency };
Q_ENUM_NS(TStringFloatFormat)

}   // namespace XYZPlotTypes

using XYZPlotTypes::TMouseFunction;
using XYZPlotTypes::T3DAxisStyle;
using XYZPlotTypes::TStringFloatFormat;
using enum XYZPlotTypes::TMouseFunction;
using enum XYZPlotTypes::T3DAxisStyle;
using enum XYZPlotTypes::TStringFloatFormat;

// Mouse buttons and the shift state reported with mouse events: the
// modifier keys and buttons that are down, and the second press of a
// double click.
enum TMouseButton : quint8 { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : quint8 {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
using TShiftState = quint8;
