#pragma once
// Disc texts are 8-bit Windows-1252 bytes. They are kept and compared as bytes and
// turned into QString only where they are shown.

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

// Upper-cases one Windows-1252 byte: a-z, the accented letters a-grave..thorn (but not
// the division sign) and the pairs s-caron, oe, z-caron, y-diaeresis.
unsigned char AnsiUpperChar(unsigned char c);

// Upper-cases every byte with AnsiUpperChar.
std::string AnsiUpperCase(std::string_view text);

// Upper-cases `size` bytes in place with AnsiUpperChar.
void AnsiUpperInPlace(char *text, std::size_t size);

// True when both texts are equal after AnsiUpperCase.
bool AnsiSameText(std::string_view a, std::string_view b);

// The Unicode character of a Windows-1252 byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// number, as Windows reads them.
char16_t AnsiCharacter(unsigned char c);

// A Windows-1252 name spelled in UTF-8, as Linux gives the names of Joliet discs and as
// modern systems write Rock Ridge and ext4 names.
std::string AnsiToUtf8(std::string_view text);

// The Windows-1252 spelling of valid UTF-8 whose every character the code page holds;
// false (and `ansi` unspecified) for anything else.
bool Utf8ToAnsi(std::string_view utf8, std::string &ansi);

// Decodes Windows-1252 bytes for display.
QString AnsiToQString(std::string_view text);

// Encodes display text as Windows-1252; characters outside the code page become '?'.
std::string QStringToAnsi(const QString &text);
