#pragma once
// The pinyin initial of each CJK unified ideograph, made at build time from
// ICU's Han-Latin transliteration (tools/make_pinyin_table.cpp): the first
// byte of what it makes of the character alone, a-z for nearly all, 0 where
// it makes nothing.

namespace varnholm {

inline constexpr char32_t kPinyinFirst = 0x4E00;
inline constexpr char32_t kPinyinLast = 0x9FFF;

extern const unsigned char kPinyinInitial[kPinyinLast - kPinyinFirst + 1];

}  // namespace varnholm
