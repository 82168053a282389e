#pragma once
// What the index reader and the queries share about the index's text.

#include <cstddef>
#include <cstdint>

// Spaces and control characters: what fields are trimmed of.
inline bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// A byte that tells most unequal fields apart without reading their text: made of the
// first and last byte of the (upper-cased) field.
inline std::uint8_t FieldSignature(const char *field, std::size_t size)
{
    if (size == 0)
        return 0;
    return static_cast<std::uint8_t>(static_cast<unsigned char>(field[0]) * 31u
                                     + static_cast<unsigned char>(field[size - 1]));
}

