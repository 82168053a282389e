#pragma once
// Windows-1252 upper case made from outside the program: each byte decoded by Qt's
// codec for the code page, upper-cased by Unicode's simple case mapping, and encoded
// back when the capital is in the code page (else the byte stays). Tests and fuzzers
// check the program's own table and comparisons against it.

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

inline std::array<unsigned char, 256> ReferenceUpperTable()
{
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        // Fresh converters for each byte: an encoder's error stays set once raised.
        QStringDecoder decoder("windows-1252");
        QStringEncoder encoder("windows-1252");
        if (!decoder.isValid() || !encoder.isValid())
            std::abort(); // no reference without the codec
        table[std::size_t(byte)] = static_cast<unsigned char>(byte);
        const QString one = decoder.decode(QByteArray(1, char(byte)));
        if (one.size() != 1)
            continue;
        const QString capital(one.at(0).toUpper());
        const QByteArray back = encoder.encode(capital);
        const QString again = decoder.decode(back);
        if (!encoder.hasError() && back.size() == 1 && again == capital)
            table[std::size_t(byte)] = static_cast<unsigned char>(back.at(0));
    }
    return table;
}

inline std::string ReferenceUpper(std::string_view text)
{
    static const std::array<unsigned char, 256> table = ReferenceUpperTable();
    std::string upper(text);
    for (char &c : upper)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return upper;
}

inline bool ReferenceSameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ReferenceUpper(a) == ReferenceUpper(b);
}
