#include "AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::array<unsigned char, 256> MakeUpperTable()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 0x20);
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            t[c] = static_cast<unsigned char>(c - 0x20);
    t[0x9A] = 0x8A; // s caron
    t[0x9C] = 0x8C; // oe
    t[0x9E] = 0x8E; // z caron
    t[0xFF] = 0x9F; // y diaeresis
    return t;
}

constexpr auto kUpper = MakeUpperTable();

} // namespace

unsigned char AnsiUpperChar(unsigned char c)
{
    return kUpper[c];
}

std::string AnsiUpperCase(std::string_view text)
{
    std::string out(text);
    AnsiUpperInPlace(out.data(), out.size());
    return out;
}

void AnsiUpperInPlace(char *text, std::size_t size)
{
    const auto byTable = [text](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            text[i] = static_cast<char>(kUpper[static_cast<unsigned char>(text[i])]);
    };
#if defined(__SSE2__)
    // Blocks of plain ASCII (the bulk of disc text) are upper-cased 16 bytes at a time;
    // a block with any byte >= 0x80 goes through the table. Upper-casing twice changes
    // nothing, so the last block may overlap the one before it.
    if (size >= 16) {
        const auto block = [text, &byTable](std::size_t at) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
            if (_mm_movemask_epi8(bytes)) {
                byTable(at, at + 16);
                return;
            }
            const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('a' - 1)),
                                                  _mm_cmplt_epi8(bytes, _mm_set1_epi8('z' + 1)));
            bytes = _mm_sub_epi8(bytes, _mm_and_si128(letters, _mm_set1_epi8(0x20)));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(text + at), bytes);
        };
        std::size_t i = 0;
        for (; i + 16 <= size; i += 16)
            block(i);
        if (i < size)
            block(size - 16);
        return;
    }
#endif
    byTable(0, size);
}

bool AnsiSameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (kUpper[static_cast<unsigned char>(a[i])] != kUpper[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

namespace {

// The characters of the code page's bytes 0x80 to 0x9F, read from the codec once (every
// other byte is the Latin-1 character of the same number). Decoding by table spares a
// codec per string, which a lookup list of a million lines would otherwise open.
const std::array<char16_t, 32> &AnsiHighCharacters()
{
    static const std::array<char16_t, 32> table = [] {
        std::array<char16_t, 32> characters{};
        QStringDecoder decoder("windows-1252");
        for (int i = 0; i < 32; ++i) {
            const char byte = char(0x80 + i);
            const QString decoded = decoder.isValid() ? decoder.decode(QByteArrayView(&byte, 1)) : QString();
            characters[size_t(i)] = decoded.size() == 1 ? decoded[0].unicode() : char16_t(0x80 + i);
        }
        return characters;
    }();
    return table;
}

} // namespace

QString AnsiToQString(std::string_view text)
{
    const std::array<char16_t, 32> &high = AnsiHighCharacters();
    QString result(qsizetype(text.size()), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte));
    }
    return result;
}

std::string QStringToAnsi(const QString &text)
{
    QStringEncoder encoder("windows-1252", QStringConverter::Flag::Default);
    if (!encoder.isValid())
        return text.toLatin1().toStdString();
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), size_t(bytes.size()));
}
