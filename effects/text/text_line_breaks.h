#pragma once

#include <cstdint>

// Line breaking for Chinese, Japanese and Korean text, which has no spaces between words: a line
// may break before any ideograph, kana, hangul syllable, full-width form or pictograph, except
// before a closing mark and after an opening one.

// Whether a line may break just before the code point.
bool OpensBreakBefore(uint32_t codePoint);
// Whether the code point is an opening mark, after which a line never breaks.
bool ForbidsBreakAfter(uint32_t codePoint);
