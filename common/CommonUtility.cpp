/*
 * Tests UTF-8 text for white space by decoding it byte by byte, and draws distinct indices from a
 * pool that shrinks with each pick. The pool and the picks live in two lists shared by the whole
 * process and cleared at the start of a draw, so two draws must not overlap, on threads or by
 * nesting.
 */
#include "common/CommonUtility.h"

#include "common/UnicodeWhiteSpace.h"

namespace {

// Scratch lists of DrawUnique, kept for the whole process so a draw allocates only its answer.
std::vector<int>& TempWorkListA() {
    static std::vector<int> list = [] {
        std::vector<int> v;
        v.reserve(32);
        return v;
    }();
    return list;
}

std::vector<int>& TempWorkListB() {
    static std::vector<int> list = [] {
        std::vector<int> v;
        v.reserve(32);
        return v;
    }();
    return list;
}

}  // namespace

// Empty text answers true, as the loop finds nothing to object to.
bool CommonUtility::IsWhiteSpaceOnly(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c;
        size_t len;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        } else {
            return false;  // not UTF-8: not white space
        }
        // A character cut off by the end of the text answers false before its missing bytes are
        // read.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E3 80 80 starts as 0x03, becomes 0xC0, then
            // 0x3000, the ideographic space.
            c = (c << 6) | (cont & 0x3F);
        }
        if (!unicode::IsWhiteSpace(c)) return false;
        i += len;
    }
    return true;
}

std::vector<int> CommonUtility::DrawUnique(int count, int inclusiveMin, int exclusiveMax, int getCount,
                                           engine::Random& random) {
    auto& a = TempWorkListA();
    auto& b = TempWorkListB();
    a.clear();
    b.clear();
    if (count >= 0 && count > inclusiveMin && count >= exclusiveMax) {
        for (int i = 0; i < count; ++i) a.push_back(i);
        for (int i = static_cast<int>(a.size()) - 1; i >= 0; --i) {
            // A number is drawn in every pass, also in the passes that take nothing.
            const int index = GetRandomIndex(&a, 0, static_cast<int>(a.size()), random);
            // i counts down, so the picks fall in the last getCount passes: with 5 indices and
            // getCount 2, passes 4, 3 and 2 only draw, while 1 and 0 take.
            if (index >= 0 && index < static_cast<int>(a.size()) && (getCount < 1 || i < getCount)) {
                b.push_back(a[static_cast<size_t>(index)]);
                // Removing the pick is what keeps an index from coming up twice.
                a.erase(a.begin() + index);
            }
        }
    }
    return std::vector<int>(b.begin(), b.end());
}
