#include "AnsiText.h"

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

// The characters of bytes 0x80 to 0x9F; every other byte is the Latin-1 character of
// the same number.
constexpr std::array<char16_t, 32> kHighCharacters{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character the code page holds, or -1.
int AnsiByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (std::size_t i = 0; i < kHighCharacters.size(); ++i)
        if (kHighCharacters[i] == c)
            return int(0x80 + i);
    return -1;
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

char16_t AnsiCharacter(unsigned char c)
{
    return c >= 0x80 && c < 0xA0 ? kHighCharacters[c - 0x80] : char16_t(c);
}

std::string AnsiToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text)
        AppendUtf8(out, AnsiCharacter(static_cast<unsigned char>(c)));
    return out;
}

bool Utf8ToAnsi(std::string_view utf8, std::string &ansi)
{
    ansi.clear();
    ansi.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            ansi += char(lead);
            ++i;
            continue;
        }
        // Only two- and three-byte forms can hold a character of the code page; the
        // shortest form only, as UTF-8 requires.
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : (lead >= 0xE0 && lead <= 0xEF ? 3 : 0);
        if (length == 0 || i + length > utf8.size())
            return false;
        char32_t c = lead & (length == 2 ? 0x1F : 0x0F);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (length == 3 && c < 0x800)
            return false;
        const int byte = AnsiByte(c);
        if (byte < 0)
            return false;
        ansi += char(byte);
        i += length;
    }
    return true;
}

QString AnsiToQString(std::string_view text)
{
    QString result(qsizetype(text.size()), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char c : text)
        *out++ = QChar(AnsiCharacter(static_cast<unsigned char>(c)));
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
