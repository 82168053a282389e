#pragma once
// The look every window is laid out for: "MS Sans Serif" at 11 pixels (Liberation Sans
// stands in, as its metrics fit the layouts' boxes) and the classic button-face palette.

class QApplication;

// Sets the application font, the font substitutions and the palette.
void ApplyDiscLook(QApplication &app);
