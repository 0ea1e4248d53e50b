// Writes the table PinyinInitials reads: for each CJK unified ideograph
// (U+4E00..U+9FFF) the first byte of what ICU's "Han-Latin; Latin-ASCII"
// transliteration makes of it alone, A-Z in lower case, 0 where it makes
// nothing. Made at build time: the launcher then never builds the
// transliterator, whose rules took 2.6 MB of its heap for as long as it ran.
//
// usage: make_pinyin_table OUTPUT.cpp
#include <unicode/translit.h>
#include <unicode/uclean.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> han(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !han) {
        std::fprintf(stderr, "make_pinyin_table: ICU has no Han-Latin transliterator: %s\n", u_errorName(status));
        return 1;
    }
    std::string out =
        "// Made by tools/make_pinyin_table.cpp from ICU's Han-Latin transliteration; do not edit.\n"
        "#include \"find/PinyinTable.h\"\n\nnamespace varnholm {\n\n"
        "const unsigned char kPinyinInitial[kPinyinLast - kPinyinFirst + 1] = {";
    for (UChar32 code = 0x4E00; code <= 0x9FFF; ++code) {
        icu::UnicodeString one(code);
        han->transliterate(one);
        std::string latin;
        one.toUTF8String(latin);
        unsigned char first = latin.empty() ? 0 : static_cast<unsigned char>(latin[0]);
        if (first >= 'A' && first <= 'Z') first = static_cast<unsigned char>(first - 'A' + 'a');
        if ((code - 0x4E00) % 24 == 0) out += "\n   ";
        // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) about " " + std::string.
        out += ' ';
        out += std::to_string(first);
        out += ',';
    }
    out += "\n};\n\n}  // namespace varnholm\n";
    han.reset();
    u_cleanup();  // ICU's caches go too: a sanitizer build's leak check runs this at build time
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f || std::fputs(out.c_str(), f) < 0 || std::fclose(f) != 0) {
        std::fprintf(stderr, "make_pinyin_table: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
