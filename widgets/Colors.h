#pragma once
// Colours as the layouts give them: TColor values in 0x00BBGGRR order, and the named
// colours the windows use.

#include <QColor>
#include <cstdint>

using TColor = std::uint32_t;

inline QColor TColorToQColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clBtnFaceValue = 0xF0F0F0;  // the usual button face on the default scheme
inline constexpr TColor clWindowValue = 0xFFFFFF;   // window background on the default scheme
inline constexpr TColor clGrayTextValue = 0x808080; // the text of a control that is switched off

// Hot-track colour of the dialog windows' buttons: red 235, green 234, blue 224.
inline constexpr TColor HotTrackColor = 14740203;
