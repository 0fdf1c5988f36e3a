#include "support/reference/SimilarityReference.h"

#include "core/matching/SimilarityDetail.h"

#include <cfloat>
#include <string>
#include <vector>

namespace orvantis::reference {

namespace {

// 1-based byte access.
unsigned char At(std::string_view s, int pos)
{
    return static_cast<unsigned char>(s.at(static_cast<std::size_t>(pos - 1)));
}

int Length(std::string_view s)
{
    return static_cast<int>(s.size());
}

// Equal bytes at the start of a[i..] and b[j..]: at most b2 - j + 1 pairs, never past the end of a.
int EqualPrefix(std::string_view a, std::string_view b, int i, int j, int b2)
{
    int k = 0;
    while (k < b2 - j + 1 && i + k <= Length(a) && At(a, i + k) == At(b, j + k))
        ++k;
    return k;
}

unsigned char AsciiUp(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringCase1251(std::string_view a, std::string_view b)
{
    // The Windows-1251 case pairs: A-Z/a-z, А-Я/а-я and fifteen more Cyrillic pairs.
    static const std::string upper = "\x80\x81\xA8\xAA\xBD\xB2\xAF\xA3\x8A\x8C\x8E\x8D\xA1\x8F\xA5";
    static const std::string lower = "\x90\x83\xB8\xBA\xBE\xB3\xBF\xBC\x9A\x9C\x9E\x9D\xA2\x9F\xB4";
    auto fold = [](unsigned char c) -> unsigned char {
        if (c >= 'a' && c <= 'z')
            return static_cast<unsigned char>(c - 32);
        if (c >= 0xE0)
            return static_cast<unsigned char>(c - 32);
        const std::size_t p = lower.find(static_cast<char>(c));
        return p == std::string::npos ? c : static_cast<unsigned char>(upper[p]);
    };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string WithoutBlanks(std::string_view s)
{
    std::string out;
    for (const char c : s)
        if (c != ' ')
            out.push_back(c);
    return out;
}

} // namespace

Run LongestCommonRun(std::string_view a, std::string_view b, int a1, int b1, int a2, int b2)
{
    Run best;
    int e1 = b1;
    int e2 = b2;
    int i = a1;
    do {
        int j = a2;
        do {
            const int k = EqualPrefix(a, b, i, j, b2);
            if (k == 0) {
                j = j + 1;
            } else if (k <= best.Length) {
                j = j + k;
            } else {
                e1 = e1 - (k - best.Length);
                e2 = e2 - (k - best.Length);
                best = {k, i, j};
                j = j + k;
            }
        } while (j <= e2);
        i = i + 1;
    } while (i <= e1);
    return best;
}

int GestaltSimilarity(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty() || a.size() > 255 || b.size() > 255)
        return 0;
    struct Pair
    {
        int A1, B1, A2, B2;
    };
    std::vector<Pair> stack{{1, Length(a), 1, Length(b)}};
    int total = 0;
    while (!stack.empty()) {
        const Pair p = stack.back();
        stack.pop_back();
        const Run run = LongestCommonRun(a, b, p.A1, p.B1, p.A2, p.B2);
        if (run.Length == 0)
            continue;
        total = total + 2 * run.Length;
        const int m1 = run.StartA;
        const int m2 = run.StartB;
        if (m1 != p.A1 && m2 != p.A2) {
            const bool bothOneByte = m1 - 1 == p.A1 && m2 - 1 == p.A2;
            if (!bothOneByte)
                stack.push_back({p.A1, m1 - 1, p.A2, m2 - 1});
        }
        const int r1 = m1 + run.Length - 1;
        const int r2 = m2 + run.Length - 1;
        if (r1 != p.B1 && r2 != p.B2) {
            const bool bothOneByte = r1 + 1 == p.B1 && r2 + 1 == p.B2;
            if (!bothOneByte)
                stack.push_back({r1 + 1, p.B1, r2 + 1, p.B2});
        }
    }
    return ((total * 1000) / (Length(a) + Length(b)) + 5) / 10;
}

long long RunTotal(std::string_view a, std::string_view b, int minRun)
{
    const int la = Length(a);
    const int lb = Length(b);
    long long total = 0;
    int i = 1;
    do {
        int j = 1;
        do {
            if (AsciiUp(At(a, i)) == AsciiUp(At(b, j))) {
                int n = 1;
                while (i + n <= la && j + n <= lb && AsciiUp(At(a, i + n)) == AsciiUp(At(b, j + n)))
                    n = n + 1;
                i = i + n - 1;
                j = j + n - 1;
                if (n >= minRun)
                    total = total + n;
            }
            j = j + 1;
        } while (j < lb);
        i = i + 1;
    } while (i < la);
    return total;
}

bool HasExtendedLongDouble()
{
    return LDBL_MANT_DIG == 64;
}

int RunSimilarity(std::string_view a, std::string_view b, int minRun)
{
    const std::string a2 = WithoutBlanks(a);
    const std::string b2 = WithoutBlanks(b);
    if (a2.empty() || b2.empty())
        return 0;
    if (EqualIgnoringCase1251(a, b))
        return 100;
    const long long total = RunTotal(a2, b2, minRun);
    const long long length = std::max(Length(a2), Length(b2));
    if (!HasExtendedLongDouble())
        return matching::detail::ExtendedPercent(static_cast<unsigned long long>(total),
                                                 static_cast<unsigned long long>(length));
    const volatile long double quotient = 100.0L / static_cast<long double>(length);
    const volatile long double product = quotient * static_cast<long double>(total);
    return static_cast<int>(product);
}

bool ContainsEntry(std::string_view a, std::string_view b)
{
    if (a.size() < 3 || b.size() < 3)
        return false;
    const std::string_view longer = a.size() >= b.size() ? a : b;
    const std::string_view shorter = a.size() >= b.size() ? b : a;
    for (std::size_t start = 0; start + shorter.size() <= longer.size(); ++start)
        if (longer.substr(start, shorter.size()) == shorter)
            return true;
    return false;
}

bool StartsWithEntry(std::string_view a, std::string_view b)
{
    if (a.size() < 3 || b.size() < 3)
        return false;
    const std::string_view longer = a.size() >= b.size() ? a : b;
    const std::string_view shorter = a.size() >= b.size() ? b : a;
    return longer.substr(0, shorter.size()) == shorter;
}

} // namespace orvantis::reference
