#include "core/text/LatinFolding.h"

#include <algorithm>
#include <iterator>

namespace orvantis::text {

namespace {

struct Fold
{
    char32_t CodePoint;
    const char* Text;
};

// Sorted by code point. Letters come from their canonical decompositions with the marks taken
// away; the rest (ligatures, stroked letters, punctuation) are written out by hand.
constexpr Fold Folds[] = {
    {0x00B4, "'"},    // acute accent
    {0x00B8, ","},    // cedilla
    {0x00C0, "A"},    // latin capital letter a with grave
    {0x00C1, "A"},    // latin capital letter a with acute
    {0x00C2, "A"},    // latin capital letter a with circumflex
    {0x00C3, "A"},    // latin capital letter a with tilde
    {0x00C4, "A"},    // latin capital letter a with diaeresis
    {0x00C5, "A"},    // latin capital letter a with ring above
    {0x00C6, "AE"},   // latin capital letter ae
    {0x00C7, "C"},    // latin capital letter c with cedilla
    {0x00C8, "E"},    // latin capital letter e with grave
    {0x00C9, "E"},    // latin capital letter e with acute
    {0x00CA, "E"},    // latin capital letter e with circumflex
    {0x00CB, "E"},    // latin capital letter e with diaeresis
    {0x00CC, "I"},    // latin capital letter i with grave
    {0x00CD, "I"},    // latin capital letter i with acute
    {0x00CE, "I"},    // latin capital letter i with circumflex
    {0x00CF, "I"},    // latin capital letter i with diaeresis
    {0x00D0, "D"},    // latin capital letter eth
    {0x00D1, "N"},    // latin capital letter n with tilde
    {0x00D2, "O"},    // latin capital letter o with grave
    {0x00D3, "O"},    // latin capital letter o with acute
    {0x00D4, "O"},    // latin capital letter o with circumflex
    {0x00D5, "O"},    // latin capital letter o with tilde
    {0x00D6, "O"},    // latin capital letter o with diaeresis
    {0x00D7, "x"},    // multiplication sign
    {0x00D8, "O"},    // latin capital letter o with stroke
    {0x00D9, "U"},    // latin capital letter u with grave
    {0x00DA, "U"},    // latin capital letter u with acute
    {0x00DB, "U"},    // latin capital letter u with circumflex
    {0x00DC, "U"},    // latin capital letter u with diaeresis
    {0x00DD, "Y"},    // latin capital letter y with acute
    {0x00DE, "Th"},   // latin capital letter thorn
    {0x00DF, "ss"},   // latin small letter sharp s
    {0x00E0, "a"},    // latin small letter a with grave
    {0x00E1, "a"},    // latin small letter a with acute
    {0x00E2, "a"},    // latin small letter a with circumflex
    {0x00E3, "a"},    // latin small letter a with tilde
    {0x00E4, "a"},    // latin small letter a with diaeresis
    {0x00E5, "a"},    // latin small letter a with ring above
    {0x00E6, "ae"},   // latin small letter ae
    {0x00E7, "c"},    // latin small letter c with cedilla
    {0x00E8, "e"},    // latin small letter e with grave
    {0x00E9, "e"},    // latin small letter e with acute
    {0x00EA, "e"},    // latin small letter e with circumflex
    {0x00EB, "e"},    // latin small letter e with diaeresis
    {0x00EC, "i"},    // latin small letter i with grave
    {0x00ED, "i"},    // latin small letter i with acute
    {0x00EE, "i"},    // latin small letter i with circumflex
    {0x00EF, "i"},    // latin small letter i with diaeresis
    {0x00F0, "d"},    // latin small letter eth
    {0x00F1, "n"},    // latin small letter n with tilde
    {0x00F2, "o"},    // latin small letter o with grave
    {0x00F3, "o"},    // latin small letter o with acute
    {0x00F4, "o"},    // latin small letter o with circumflex
    {0x00F5, "o"},    // latin small letter o with tilde
    {0x00F6, "o"},    // latin small letter o with diaeresis
    {0x00F7, ":"},    // division sign
    {0x00F8, "o"},    // latin small letter o with stroke
    {0x00F9, "u"},    // latin small letter u with grave
    {0x00FA, "u"},    // latin small letter u with acute
    {0x00FB, "u"},    // latin small letter u with circumflex
    {0x00FC, "u"},    // latin small letter u with diaeresis
    {0x00FD, "y"},    // latin small letter y with acute
    {0x00FE, "th"},   // latin small letter thorn
    {0x00FF, "y"},    // latin small letter y with diaeresis
    {0x0100, "A"},    // latin capital letter a with macron
    {0x0101, "a"},    // latin small letter a with macron
    {0x0102, "A"},    // latin capital letter a with breve
    {0x0103, "a"},    // latin small letter a with breve
    {0x0104, "A"},    // latin capital letter a with ogonek
    {0x0105, "a"},    // latin small letter a with ogonek
    {0x0106, "C"},    // latin capital letter c with acute
    {0x0107, "c"},    // latin small letter c with acute
    {0x0108, "C"},    // latin capital letter c with circumflex
    {0x0109, "c"},    // latin small letter c with circumflex
    {0x010A, "C"},    // latin capital letter c with dot above
    {0x010B, "c"},    // latin small letter c with dot above
    {0x010C, "C"},    // latin capital letter c with caron
    {0x010D, "c"},    // latin small letter c with caron
    {0x010E, "D"},    // latin capital letter d with caron
    {0x010F, "d"},    // latin small letter d with caron
    {0x0110, "D"},    // latin capital letter d with stroke
    {0x0111, "d"},    // latin small letter d with stroke
    {0x0112, "E"},    // latin capital letter e with macron
    {0x0113, "e"},    // latin small letter e with macron
    {0x0114, "E"},    // latin capital letter e with breve
    {0x0115, "e"},    // latin small letter e with breve
    {0x0116, "E"},    // latin capital letter e with dot above
    {0x0117, "e"},    // latin small letter e with dot above
    {0x0118, "E"},    // latin capital letter e with ogonek
    {0x0119, "e"},    // latin small letter e with ogonek
    {0x011A, "E"},    // latin capital letter e with caron
    {0x011B, "e"},    // latin small letter e with caron
    {0x011C, "G"},    // latin capital letter g with circumflex
    {0x011D, "g"},    // latin small letter g with circumflex
    {0x011E, "G"},    // latin capital letter g with breve
    {0x011F, "g"},    // latin small letter g with breve
    {0x0120, "G"},    // latin capital letter g with dot above
    {0x0121, "g"},    // latin small letter g with dot above
    {0x0122, "G"},    // latin capital letter g with cedilla
    {0x0123, "g"},    // latin small letter g with cedilla
    {0x0124, "H"},    // latin capital letter h with circumflex
    {0x0125, "h"},    // latin small letter h with circumflex
    {0x0126, "H"},    // latin capital letter h with stroke
    {0x0127, "h"},    // latin small letter h with stroke
    {0x0128, "I"},    // latin capital letter i with tilde
    {0x0129, "i"},    // latin small letter i with tilde
    {0x012A, "I"},    // latin capital letter i with macron
    {0x012B, "i"},    // latin small letter i with macron
    {0x012C, "I"},    // latin capital letter i with breve
    {0x012D, "i"},    // latin small letter i with breve
    {0x012E, "I"},    // latin capital letter i with ogonek
    {0x012F, "i"},    // latin small letter i with ogonek
    {0x0130, "I"},    // latin capital letter i with dot above
    {0x0131, "i"},    // latin small letter dotless i
    {0x0132, "IJ"},   // latin capital ligature ij
    {0x0133, "ij"},   // latin small ligature ij
    {0x0134, "J"},    // latin capital letter j with circumflex
    {0x0135, "j"},    // latin small letter j with circumflex
    {0x0136, "K"},    // latin capital letter k with cedilla
    {0x0137, "k"},    // latin small letter k with cedilla
    {0x0138, "k"},    // latin small letter kra
    {0x0139, "L"},    // latin capital letter l with acute
    {0x013A, "l"},    // latin small letter l with acute
    {0x013B, "L"},    // latin capital letter l with cedilla
    {0x013C, "l"},    // latin small letter l with cedilla
    {0x013D, "L"},    // latin capital letter l with caron
    {0x013E, "l"},    // latin small letter l with caron
    {0x013F, "L"},    // latin capital letter l with middle dot
    {0x0140, "l"},    // latin small letter l with middle dot
    {0x0141, "L"},    // latin capital letter l with stroke
    {0x0142, "l"},    // latin small letter l with stroke
    {0x0143, "N"},    // latin capital letter n with acute
    {0x0144, "n"},    // latin small letter n with acute
    {0x0145, "N"},    // latin capital letter n with cedilla
    {0x0146, "n"},    // latin small letter n with cedilla
    {0x0147, "N"},    // latin capital letter n with caron
    {0x0148, "n"},    // latin small letter n with caron
    {0x0149, "'n"},   // latin small letter n preceded by apostrophe
    {0x014A, "NG"},   // latin capital letter eng
    {0x014B, "ng"},   // latin small letter eng
    {0x014C, "O"},    // latin capital letter o with macron
    {0x014D, "o"},    // latin small letter o with macron
    {0x014E, "O"},    // latin capital letter o with breve
    {0x014F, "o"},    // latin small letter o with breve
    {0x0150, "O"},    // latin capital letter o with double acute
    {0x0151, "o"},    // latin small letter o with double acute
    {0x0152, "OE"},   // latin capital ligature oe
    {0x0153, "oe"},   // latin small ligature oe
    {0x0154, "R"},    // latin capital letter r with acute
    {0x0155, "r"},    // latin small letter r with acute
    {0x0156, "R"},    // latin capital letter r with cedilla
    {0x0157, "r"},    // latin small letter r with cedilla
    {0x0158, "R"},    // latin capital letter r with caron
    {0x0159, "r"},    // latin small letter r with caron
    {0x015A, "S"},    // latin capital letter s with acute
    {0x015B, "s"},    // latin small letter s with acute
    {0x015C, "S"},    // latin capital letter s with circumflex
    {0x015D, "s"},    // latin small letter s with circumflex
    {0x015E, "S"},    // latin capital letter s with cedilla
    {0x015F, "s"},    // latin small letter s with cedilla
    {0x0160, "S"},    // latin capital letter s with caron
    {0x0161, "s"},    // latin small letter s with caron
    {0x0162, "T"},    // latin capital letter t with cedilla
    {0x0163, "t"},    // latin small letter t with cedilla
    {0x0164, "T"},    // latin capital letter t with caron
    {0x0165, "t"},    // latin small letter t with caron
    {0x0166, "T"},    // latin capital letter t with stroke
    {0x0167, "t"},    // latin small letter t with stroke
    {0x0168, "U"},    // latin capital letter u with tilde
    {0x0169, "u"},    // latin small letter u with tilde
    {0x016A, "U"},    // latin capital letter u with macron
    {0x016B, "u"},    // latin small letter u with macron
    {0x016C, "U"},    // latin capital letter u with breve
    {0x016D, "u"},    // latin small letter u with breve
    {0x016E, "U"},    // latin capital letter u with ring above
    {0x016F, "u"},    // latin small letter u with ring above
    {0x0170, "U"},    // latin capital letter u with double acute
    {0x0171, "u"},    // latin small letter u with double acute
    {0x0172, "U"},    // latin capital letter u with ogonek
    {0x0173, "u"},    // latin small letter u with ogonek
    {0x0174, "W"},    // latin capital letter w with circumflex
    {0x0175, "w"},    // latin small letter w with circumflex
    {0x0176, "Y"},    // latin capital letter y with circumflex
    {0x0177, "y"},    // latin small letter y with circumflex
    {0x0178, "Y"},    // latin capital letter y with diaeresis
    {0x0179, "Z"},    // latin capital letter z with acute
    {0x017A, "z"},    // latin small letter z with acute
    {0x017B, "Z"},    // latin capital letter z with dot above
    {0x017C, "z"},    // latin small letter z with dot above
    {0x017D, "Z"},    // latin capital letter z with caron
    {0x017E, "z"},    // latin small letter z with caron
    {0x017F, "s"},    // latin small letter long s
    {0x0180, "b"},    // latin small letter b with stroke
    {0x0181, "B"},    // latin capital letter b with hook
    {0x0186, "O"},    // latin capital letter open o
    {0x018A, "D"},    // latin capital letter d with hook
    {0x018E, "E"},    // latin capital letter reversed e
    {0x018F, "E"},    // latin capital letter schwa
    {0x0190, "E"},    // latin capital letter open e
    {0x0191, "F"},    // latin capital letter f with hook
    {0x0192, "f"},    // latin small letter f with hook
    {0x0198, "K"},    // latin capital letter k with hook
    {0x0199, "k"},    // latin small letter k with hook
    {0x019A, "l"},    // latin small letter l with bar
    {0x01A0, "O"},    // latin capital letter o with horn
    {0x01A1, "o"},    // latin small letter o with horn
    {0x01AF, "U"},    // latin capital letter u with horn
    {0x01B0, "u"},    // latin small letter u with horn
    {0x01B3, "Y"},    // latin capital letter y with hook
    {0x01B4, "y"},    // latin small letter y with hook
    {0x01BF, "w"},    // latin letter wynn
    {0x01C4, "DZ"},   // latin capital letter dz with caron
    {0x01C5, "Dz"},   // latin capital letter d with small letter z with caron
    {0x01C6, "dz"},   // latin small letter dz with caron
    {0x01C7, "LJ"},   // latin capital letter lj
    {0x01C8, "Lj"},   // latin capital letter l with small letter j
    {0x01C9, "lj"},   // latin small letter lj
    {0x01CA, "NJ"},   // latin capital letter nj
    {0x01CB, "Nj"},   // latin capital letter n with small letter j
    {0x01CC, "nj"},   // latin small letter nj
    {0x01CD, "A"},    // latin capital letter a with caron
    {0x01CE, "a"},    // latin small letter a with caron
    {0x01CF, "I"},    // latin capital letter i with caron
    {0x01D0, "i"},    // latin small letter i with caron
    {0x01D1, "O"},    // latin capital letter o with caron
    {0x01D2, "o"},    // latin small letter o with caron
    {0x01D3, "U"},    // latin capital letter u with caron
    {0x01D4, "u"},    // latin small letter u with caron
    {0x01D5, "U"},    // latin capital letter u with diaeresis and macron
    {0x01D6, "u"},    // latin small letter u with diaeresis and macron
    {0x01D7, "U"},    // latin capital letter u with diaeresis and acute
    {0x01D8, "u"},    // latin small letter u with diaeresis and acute
    {0x01D9, "U"},    // latin capital letter u with diaeresis and caron
    {0x01DA, "u"},    // latin small letter u with diaeresis and caron
    {0x01DB, "U"},    // latin capital letter u with diaeresis and grave
    {0x01DC, "u"},    // latin small letter u with diaeresis and grave
    {0x01DD, "e"},    // latin small letter turned e
    {0x01DE, "A"},    // latin capital letter a with diaeresis and macron
    {0x01DF, "a"},    // latin small letter a with diaeresis and macron
    {0x01E0, "A"},    // latin capital letter a with dot above and macron
    {0x01E1, "a"},    // latin small letter a with dot above and macron
    {0x01E6, "G"},    // latin capital letter g with caron
    {0x01E7, "g"},    // latin small letter g with caron
    {0x01E8, "K"},    // latin capital letter k with caron
    {0x01E9, "k"},    // latin small letter k with caron
    {0x01EA, "O"},    // latin capital letter o with ogonek
    {0x01EB, "o"},    // latin small letter o with ogonek
    {0x01EC, "O"},    // latin capital letter o with ogonek and macron
    {0x01ED, "o"},    // latin small letter o with ogonek and macron
    {0x01F0, "j"},    // latin small letter j with caron
    {0x01F1, "DZ"},   // latin capital letter dz
    {0x01F2, "Dz"},   // latin capital letter d with small letter z
    {0x01F3, "dz"},   // latin small letter dz
    {0x01F4, "G"},    // latin capital letter g with acute
    {0x01F5, "g"},    // latin small letter g with acute
    {0x01F8, "N"},    // latin capital letter n with grave
    {0x01F9, "n"},    // latin small letter n with grave
    {0x01FA, "A"},    // latin capital letter a with ring above and acute
    {0x01FB, "a"},    // latin small letter a with ring above and acute
    {0x0200, "A"},    // latin capital letter a with double grave
    {0x0201, "a"},    // latin small letter a with double grave
    {0x0202, "A"},    // latin capital letter a with inverted breve
    {0x0203, "a"},    // latin small letter a with inverted breve
    {0x0204, "E"},    // latin capital letter e with double grave
    {0x0205, "e"},    // latin small letter e with double grave
    {0x0206, "E"},    // latin capital letter e with inverted breve
    {0x0207, "e"},    // latin small letter e with inverted breve
    {0x0208, "I"},    // latin capital letter i with double grave
    {0x0209, "i"},    // latin small letter i with double grave
    {0x020A, "I"},    // latin capital letter i with inverted breve
    {0x020B, "i"},    // latin small letter i with inverted breve
    {0x020C, "O"},    // latin capital letter o with double grave
    {0x020D, "o"},    // latin small letter o with double grave
    {0x020E, "O"},    // latin capital letter o with inverted breve
    {0x020F, "o"},    // latin small letter o with inverted breve
    {0x0210, "R"},    // latin capital letter r with double grave
    {0x0211, "r"},    // latin small letter r with double grave
    {0x0212, "R"},    // latin capital letter r with inverted breve
    {0x0213, "r"},    // latin small letter r with inverted breve
    {0x0214, "U"},    // latin capital letter u with double grave
    {0x0215, "u"},    // latin small letter u with double grave
    {0x0216, "U"},    // latin capital letter u with inverted breve
    {0x0217, "u"},    // latin small letter u with inverted breve
    {0x0218, "S"},    // latin capital letter s with comma below
    {0x0219, "s"},    // latin small letter s with comma below
    {0x021A, "T"},    // latin capital letter t with comma below
    {0x021B, "t"},    // latin small letter t with comma below
    {0x021C, "Y"},    // latin capital letter yogh
    {0x021D, "y"},    // latin small letter yogh
    {0x021E, "H"},    // latin capital letter h with caron
    {0x021F, "h"},    // latin small letter h with caron
    {0x0224, "Z"},    // latin capital letter z with hook
    {0x0225, "z"},    // latin small letter z with hook
    {0x0226, "A"},    // latin capital letter a with dot above
    {0x0227, "a"},    // latin small letter a with dot above
    {0x0228, "E"},    // latin capital letter e with cedilla
    {0x0229, "e"},    // latin small letter e with cedilla
    {0x022A, "O"},    // latin capital letter o with diaeresis and macron
    {0x022B, "o"},    // latin small letter o with diaeresis and macron
    {0x022C, "O"},    // latin capital letter o with tilde and macron
    {0x022D, "o"},    // latin small letter o with tilde and macron
    {0x022E, "O"},    // latin capital letter o with dot above
    {0x022F, "o"},    // latin small letter o with dot above
    {0x0230, "O"},    // latin capital letter o with dot above and macron
    {0x0231, "o"},    // latin small letter o with dot above and macron
    {0x0232, "Y"},    // latin capital letter y with macron
    {0x0233, "y"},    // latin small letter y with macron
    {0x0246, "E"},    // latin capital letter e with stroke
    {0x0247, "e"},    // latin small letter e with stroke
    {0x0253, "b"},    // latin small letter b with hook
    {0x0254, "o"},    // latin small letter open o
    {0x0257, "d"},    // latin small letter d with hook
    {0x0259, "e"},    // latin small letter schwa
    {0x025B, "e"},    // latin small letter open e
    {0x0268, "i"},    // latin small letter i with stroke
    {0x0289, "u"},    // latin small letter u bar
    {0x02B9, "'"},    // modifier letter prime
    {0x02BA, "\x22"}, // modifier letter double prime
    {0x02BC, "'"},    // modifier letter apostrophe
    {0x02C6, "^"},    // modifier letter circumflex accent
    {0x02DC, "~"},    // small tilde
    {0x1E00, "A"},    // latin capital letter a with ring below
    {0x1E01, "a"},    // latin small letter a with ring below
    {0x1E02, "B"},    // latin capital letter b with dot above
    {0x1E03, "b"},    // latin small letter b with dot above
    {0x1E04, "B"},    // latin capital letter b with dot below
    {0x1E05, "b"},    // latin small letter b with dot below
    {0x1E06, "B"},    // latin capital letter b with line below
    {0x1E07, "b"},    // latin small letter b with line below
    {0x1E08, "C"},    // latin capital letter c with cedilla and acute
    {0x1E09, "c"},    // latin small letter c with cedilla and acute
    {0x1E0A, "D"},    // latin capital letter d with dot above
    {0x1E0B, "d"},    // latin small letter d with dot above
    {0x1E0C, "D"},    // latin capital letter d with dot below
    {0x1E0D, "d"},    // latin small letter d with dot below
    {0x1E0E, "D"},    // latin capital letter d with line below
    {0x1E0F, "d"},    // latin small letter d with line below
    {0x1E10, "D"},    // latin capital letter d with cedilla
    {0x1E11, "d"},    // latin small letter d with cedilla
    {0x1E12, "D"},    // latin capital letter d with circumflex below
    {0x1E13, "d"},    // latin small letter d with circumflex below
    {0x1E14, "E"},    // latin capital letter e with macron and grave
    {0x1E15, "e"},    // latin small letter e with macron and grave
    {0x1E16, "E"},    // latin capital letter e with macron and acute
    {0x1E17, "e"},    // latin small letter e with macron and acute
    {0x1E18, "E"},    // latin capital letter e with circumflex below
    {0x1E19, "e"},    // latin small letter e with circumflex below
    {0x1E1A, "E"},    // latin capital letter e with tilde below
    {0x1E1B, "e"},    // latin small letter e with tilde below
    {0x1E1C, "E"},    // latin capital letter e with cedilla and breve
    {0x1E1D, "e"},    // latin small letter e with cedilla and breve
    {0x1E1E, "F"},    // latin capital letter f with dot above
    {0x1E1F, "f"},    // latin small letter f with dot above
    {0x1E20, "G"},    // latin capital letter g with macron
    {0x1E21, "g"},    // latin small letter g with macron
    {0x1E22, "H"},    // latin capital letter h with dot above
    {0x1E23, "h"},    // latin small letter h with dot above
    {0x1E24, "H"},    // latin capital letter h with dot below
    {0x1E25, "h"},    // latin small letter h with dot below
    {0x1E26, "H"},    // latin capital letter h with diaeresis
    {0x1E27, "h"},    // latin small letter h with diaeresis
    {0x1E28, "H"},    // latin capital letter h with cedilla
    {0x1E29, "h"},    // latin small letter h with cedilla
    {0x1E2A, "H"},    // latin capital letter h with breve below
    {0x1E2B, "h"},    // latin small letter h with breve below
    {0x1E2C, "I"},    // latin capital letter i with tilde below
    {0x1E2D, "i"},    // latin small letter i with tilde below
    {0x1E2E, "I"},    // latin capital letter i with diaeresis and acute
    {0x1E2F, "i"},    // latin small letter i with diaeresis and acute
    {0x1E30, "K"},    // latin capital letter k with acute
    {0x1E31, "k"},    // latin small letter k with acute
    {0x1E32, "K"},    // latin capital letter k with dot below
    {0x1E33, "k"},    // latin small letter k with dot below
    {0x1E34, "K"},    // latin capital letter k with line below
    {0x1E35, "k"},    // latin small letter k with line below
    {0x1E36, "L"},    // latin capital letter l with dot below
    {0x1E37, "l"},    // latin small letter l with dot below
    {0x1E38, "L"},    // latin capital letter l with dot below and macron
    {0x1E39, "l"},    // latin small letter l with dot below and macron
    {0x1E3A, "L"},    // latin capital letter l with line below
    {0x1E3B, "l"},    // latin small letter l with line below
    {0x1E3C, "L"},    // latin capital letter l with circumflex below
    {0x1E3D, "l"},    // latin small letter l with circumflex below
    {0x1E3E, "M"},    // latin capital letter m with acute
    {0x1E3F, "m"},    // latin small letter m with acute
    {0x1E40, "M"},    // latin capital letter m with dot above
    {0x1E41, "m"},    // latin small letter m with dot above
    {0x1E42, "M"},    // latin capital letter m with dot below
    {0x1E43, "m"},    // latin small letter m with dot below
    {0x1E44, "N"},    // latin capital letter n with dot above
    {0x1E45, "n"},    // latin small letter n with dot above
    {0x1E46, "N"},    // latin capital letter n with dot below
    {0x1E47, "n"},    // latin small letter n with dot below
    {0x1E48, "N"},    // latin capital letter n with line below
    {0x1E49, "n"},    // latin small letter n with line below
    {0x1E4A, "N"},    // latin capital letter n with circumflex below
    {0x1E4B, "n"},    // latin small letter n with circumflex below
    {0x1E4C, "O"},    // latin capital letter o with tilde and acute
    {0x1E4D, "o"},    // latin small letter o with tilde and acute
    {0x1E4E, "O"},    // latin capital letter o with tilde and diaeresis
    {0x1E4F, "o"},    // latin small letter o with tilde and diaeresis
    {0x1E50, "O"},    // latin capital letter o with macron and grave
    {0x1E51, "o"},    // latin small letter o with macron and grave
    {0x1E52, "O"},    // latin capital letter o with macron and acute
    {0x1E53, "o"},    // latin small letter o with macron and acute
    {0x1E54, "P"},    // latin capital letter p with acute
    {0x1E55, "p"},    // latin small letter p with acute
    {0x1E56, "P"},    // latin capital letter p with dot above
    {0x1E57, "p"},    // latin small letter p with dot above
    {0x1E58, "R"},    // latin capital letter r with dot above
    {0x1E59, "r"},    // latin small letter r with dot above
    {0x1E5A, "R"},    // latin capital letter r with dot below
    {0x1E5B, "r"},    // latin small letter r with dot below
    {0x1E5C, "R"},    // latin capital letter r with dot below and macron
    {0x1E5D, "r"},    // latin small letter r with dot below and macron
    {0x1E5E, "R"},    // latin capital letter r with line below
    {0x1E5F, "r"},    // latin small letter r with line below
    {0x1E60, "S"},    // latin capital letter s with dot above
    {0x1E61, "s"},    // latin small letter s with dot above
    {0x1E62, "S"},    // latin capital letter s with dot below
    {0x1E63, "s"},    // latin small letter s with dot below
    {0x1E64, "S"},    // latin capital letter s with acute and dot above
    {0x1E65, "s"},    // latin small letter s with acute and dot above
    {0x1E66, "S"},    // latin capital letter s with caron and dot above
    {0x1E67, "s"},    // latin small letter s with caron and dot above
    {0x1E68, "S"},    // latin capital letter s with dot below and dot above
    {0x1E69, "s"},    // latin small letter s with dot below and dot above
    {0x1E6A, "T"},    // latin capital letter t with dot above
    {0x1E6B, "t"},    // latin small letter t with dot above
    {0x1E6C, "T"},    // latin capital letter t with dot below
    {0x1E6D, "t"},    // latin small letter t with dot below
    {0x1E6E, "T"},    // latin capital letter t with line below
    {0x1E6F, "t"},    // latin small letter t with line below
    {0x1E70, "T"},    // latin capital letter t with circumflex below
    {0x1E71, "t"},    // latin small letter t with circumflex below
    {0x1E72, "U"},    // latin capital letter u with diaeresis below
    {0x1E73, "u"},    // latin small letter u with diaeresis below
    {0x1E74, "U"},    // latin capital letter u with tilde below
    {0x1E75, "u"},    // latin small letter u with tilde below
    {0x1E76, "U"},    // latin capital letter u with circumflex below
    {0x1E77, "u"},    // latin small letter u with circumflex below
    {0x1E78, "U"},    // latin capital letter u with tilde and acute
    {0x1E79, "u"},    // latin small letter u with tilde and acute
    {0x1E7A, "U"},    // latin capital letter u with macron and diaeresis
    {0x1E7B, "u"},    // latin small letter u with macron and diaeresis
    {0x1E7C, "V"},    // latin capital letter v with tilde
    {0x1E7D, "v"},    // latin small letter v with tilde
    {0x1E7E, "V"},    // latin capital letter v with dot below
    {0x1E7F, "v"},    // latin small letter v with dot below
    {0x1E80, "W"},    // latin capital letter w with grave
    {0x1E81, "w"},    // latin small letter w with grave
    {0x1E82, "W"},    // latin capital letter w with acute
    {0x1E83, "w"},    // latin small letter w with acute
    {0x1E84, "W"},    // latin capital letter w with diaeresis
    {0x1E85, "w"},    // latin small letter w with diaeresis
    {0x1E86, "W"},    // latin capital letter w with dot above
    {0x1E87, "w"},    // latin small letter w with dot above
    {0x1E88, "W"},    // latin capital letter w with dot below
    {0x1E89, "w"},    // latin small letter w with dot below
    {0x1E8A, "X"},    // latin capital letter x with dot above
    {0x1E8B, "x"},    // latin small letter x with dot above
    {0x1E8C, "X"},    // latin capital letter x with diaeresis
    {0x1E8D, "x"},    // latin small letter x with diaeresis
    {0x1E8E, "Y"},    // latin capital letter y with dot above
    {0x1E8F, "y"},    // latin small letter y with dot above
    {0x1E90, "Z"},    // latin capital letter z with circumflex
    {0x1E91, "z"},    // latin small letter z with circumflex
    {0x1E92, "Z"},    // latin capital letter z with dot below
    {0x1E93, "z"},    // latin small letter z with dot below
    {0x1E94, "Z"},    // latin capital letter z with line below
    {0x1E95, "z"},    // latin small letter z with line below
    {0x1E96, "h"},    // latin small letter h with line below
    {0x1E97, "t"},    // latin small letter t with diaeresis
    {0x1E98, "w"},    // latin small letter w with ring above
    {0x1E99, "y"},    // latin small letter y with ring above
    {0x1E9E, "SS"},   // latin capital letter sharp s
    {0x1EA0, "A"},    // latin capital letter a with dot below
    {0x1EA1, "a"},    // latin small letter a with dot below
    {0x1EA2, "A"},    // latin capital letter a with hook above
    {0x1EA3, "a"},    // latin small letter a with hook above
    {0x1EA4, "A"},    // latin capital letter a with circumflex and acute
    {0x1EA5, "a"},    // latin small letter a with circumflex and acute
    {0x1EA6, "A"},    // latin capital letter a with circumflex and grave
    {0x1EA7, "a"},    // latin small letter a with circumflex and grave
    {0x1EA8, "A"},    // latin capital letter a with circumflex and hook above
    {0x1EA9, "a"},    // latin small letter a with circumflex and hook above
    {0x1EAA, "A"},    // latin capital letter a with circumflex and tilde
    {0x1EAB, "a"},    // latin small letter a with circumflex and tilde
    {0x1EAC, "A"},    // latin capital letter a with circumflex and dot below
    {0x1EAD, "a"},    // latin small letter a with circumflex and dot below
    {0x1EAE, "A"},    // latin capital letter a with breve and acute
    {0x1EAF, "a"},    // latin small letter a with breve and acute
    {0x1EB0, "A"},    // latin capital letter a with breve and grave
    {0x1EB1, "a"},    // latin small letter a with breve and grave
    {0x1EB2, "A"},    // latin capital letter a with breve and hook above
    {0x1EB3, "a"},    // latin small letter a with breve and hook above
    {0x1EB4, "A"},    // latin capital letter a with breve and tilde
    {0x1EB5, "a"},    // latin small letter a with breve and tilde
    {0x1EB6, "A"},    // latin capital letter a with breve and dot below
    {0x1EB7, "a"},    // latin small letter a with breve and dot below
    {0x1EB8, "E"},    // latin capital letter e with dot below
    {0x1EB9, "e"},    // latin small letter e with dot below
    {0x1EBA, "E"},    // latin capital letter e with hook above
    {0x1EBB, "e"},    // latin small letter e with hook above
    {0x1EBC, "E"},    // latin capital letter e with tilde
    {0x1EBD, "e"},    // latin small letter e with tilde
    {0x1EBE, "E"},    // latin capital letter e with circumflex and acute
    {0x1EBF, "e"},    // latin small letter e with circumflex and acute
    {0x1EC0, "E"},    // latin capital letter e with circumflex and grave
    {0x1EC1, "e"},    // latin small letter e with circumflex and grave
    {0x1EC2, "E"},    // latin capital letter e with circumflex and hook above
    {0x1EC3, "e"},    // latin small letter e with circumflex and hook above
    {0x1EC4, "E"},    // latin capital letter e with circumflex and tilde
    {0x1EC5, "e"},    // latin small letter e with circumflex and tilde
    {0x1EC6, "E"},    // latin capital letter e with circumflex and dot below
    {0x1EC7, "e"},    // latin small letter e with circumflex and dot below
    {0x1EC8, "I"},    // latin capital letter i with hook above
    {0x1EC9, "i"},    // latin small letter i with hook above
    {0x1ECA, "I"},    // latin capital letter i with dot below
    {0x1ECB, "i"},    // latin small letter i with dot below
    {0x1ECC, "O"},    // latin capital letter o with dot below
    {0x1ECD, "o"},    // latin small letter o with dot below
    {0x1ECE, "O"},    // latin capital letter o with hook above
    {0x1ECF, "o"},    // latin small letter o with hook above
    {0x1ED0, "O"},    // latin capital letter o with circumflex and acute
    {0x1ED1, "o"},    // latin small letter o with circumflex and acute
    {0x1ED2, "O"},    // latin capital letter o with circumflex and grave
    {0x1ED3, "o"},    // latin small letter o with circumflex and grave
    {0x1ED4, "O"},    // latin capital letter o with circumflex and hook above
    {0x1ED5, "o"},    // latin small letter o with circumflex and hook above
    {0x1ED6, "O"},    // latin capital letter o with circumflex and tilde
    {0x1ED7, "o"},    // latin small letter o with circumflex and tilde
    {0x1ED8, "O"},    // latin capital letter o with circumflex and dot below
    {0x1ED9, "o"},    // latin small letter o with circumflex and dot below
    {0x1EDA, "O"},    // latin capital letter o with horn and acute
    {0x1EDB, "o"},    // latin small letter o with horn and acute
    {0x1EDC, "O"},    // latin capital letter o with horn and grave
    {0x1EDD, "o"},    // latin small letter o with horn and grave
    {0x1EDE, "O"},    // latin capital letter o with horn and hook above
    {0x1EDF, "o"},    // latin small letter o with horn and hook above
    {0x1EE0, "O"},    // latin capital letter o with horn and tilde
    {0x1EE1, "o"},    // latin small letter o with horn and tilde
    {0x1EE2, "O"},    // latin capital letter o with horn and dot below
    {0x1EE3, "o"},    // latin small letter o with horn and dot below
    {0x1EE4, "U"},    // latin capital letter u with dot below
    {0x1EE5, "u"},    // latin small letter u with dot below
    {0x1EE6, "U"},    // latin capital letter u with hook above
    {0x1EE7, "u"},    // latin small letter u with hook above
    {0x1EE8, "U"},    // latin capital letter u with horn and acute
    {0x1EE9, "u"},    // latin small letter u with horn and acute
    {0x1EEA, "U"},    // latin capital letter u with horn and grave
    {0x1EEB, "u"},    // latin small letter u with horn and grave
    {0x1EEC, "U"},    // latin capital letter u with horn and hook above
    {0x1EED, "u"},    // latin small letter u with horn and hook above
    {0x1EEE, "U"},    // latin capital letter u with horn and tilde
    {0x1EEF, "u"},    // latin small letter u with horn and tilde
    {0x1EF0, "U"},    // latin capital letter u with horn and dot below
    {0x1EF1, "u"},    // latin small letter u with horn and dot below
    {0x1EF2, "Y"},    // latin capital letter y with grave
    {0x1EF3, "y"},    // latin small letter y with grave
    {0x1EF4, "Y"},    // latin capital letter y with dot below
    {0x1EF5, "y"},    // latin small letter y with dot below
    {0x1EF6, "Y"},    // latin capital letter y with hook above
    {0x1EF7, "y"},    // latin small letter y with hook above
    {0x1EF8, "Y"},    // latin capital letter y with tilde
    {0x1EF9, "y"},    // latin small letter y with tilde
    {0x2002, " "},    // en space
    {0x2003, " "},    // em space
    {0x2007, " "},    // figure space
    {0x2009, " "},    // thin space
    {0x200A, " "},    // hair space
    {0x2010, "-"},    // hyphen
    {0x2011, "-"},    // non-breaking hyphen
    {0x2012, "-"},    // figure dash
    {0x2015, "\x97"}, // horizontal bar
    {0x201B, "'"},    // single high-reversed-9 quotation mark
    {0x201F, "\x22"}, // double high-reversed-9 quotation mark
    {0x202F, " "},    // narrow no-break space
    {0x2032, "'"},    // prime
    {0x2033, "\x22"}, // double prime
    {0x2035, "'"},    // reversed prime
    {0x2044, "/"},    // fraction slash
    {0x205F, " "},    // medium mathematical space
    {0x2212, "-"},    // minus sign
    {0x2215, "/"},    // division slash
    {0x3000, " "},    // ideographic space
    {0xFF01, "!"},    // fullwidth exclamation mark
    {0xFF02, "\x22"}, // fullwidth quotation mark
    {0xFF03, "#"},    // fullwidth number sign
    {0xFF04, "$"},    // fullwidth dollar sign
    {0xFF05, "%"},    // fullwidth percent sign
    {0xFF06, "&"},    // fullwidth ampersand
    {0xFF07, "'"},    // fullwidth apostrophe
    {0xFF08, "("},    // fullwidth left parenthesis
    {0xFF09, ")"},    // fullwidth right parenthesis
    {0xFF0A, "*"},    // fullwidth asterisk
    {0xFF0B, "+"},    // fullwidth plus sign
    {0xFF0C, ","},    // fullwidth comma
    {0xFF0D, "-"},    // fullwidth hyphen-minus
    {0xFF0E, "."},    // fullwidth full stop
    {0xFF0F, "/"},    // fullwidth solidus
    {0xFF10, "0"},    // fullwidth digit zero
    {0xFF11, "1"},    // fullwidth digit one
    {0xFF12, "2"},    // fullwidth digit two
    {0xFF13, "3"},    // fullwidth digit three
    {0xFF14, "4"},    // fullwidth digit four
    {0xFF15, "5"},    // fullwidth digit five
    {0xFF16, "6"},    // fullwidth digit six
    {0xFF17, "7"},    // fullwidth digit seven
    {0xFF18, "8"},    // fullwidth digit eight
    {0xFF19, "9"},    // fullwidth digit nine
    {0xFF1A, ":"},    // fullwidth colon
    {0xFF1B, ";"},    // fullwidth semicolon
    {0xFF1C, "<"},    // fullwidth less-than sign
    {0xFF1D, "="},    // fullwidth equals sign
    {0xFF1E, ">"},    // fullwidth greater-than sign
    {0xFF1F, "?"},    // fullwidth question mark
    {0xFF20, "@"},    // fullwidth commercial at
    {0xFF21, "A"},    // fullwidth latin capital letter a
    {0xFF22, "B"},    // fullwidth latin capital letter b
    {0xFF23, "C"},    // fullwidth latin capital letter c
    {0xFF24, "D"},    // fullwidth latin capital letter d
    {0xFF25, "E"},    // fullwidth latin capital letter e
    {0xFF26, "F"},    // fullwidth latin capital letter f
    {0xFF27, "G"},    // fullwidth latin capital letter g
    {0xFF28, "H"},    // fullwidth latin capital letter h
    {0xFF29, "I"},    // fullwidth latin capital letter i
    {0xFF2A, "J"},    // fullwidth latin capital letter j
    {0xFF2B, "K"},    // fullwidth latin capital letter k
    {0xFF2C, "L"},    // fullwidth latin capital letter l
    {0xFF2D, "M"},    // fullwidth latin capital letter m
    {0xFF2E, "N"},    // fullwidth latin capital letter n
    {0xFF2F, "O"},    // fullwidth latin capital letter o
    {0xFF30, "P"},    // fullwidth latin capital letter p
    {0xFF31, "Q"},    // fullwidth latin capital letter q
    {0xFF32, "R"},    // fullwidth latin capital letter r
    {0xFF33, "S"},    // fullwidth latin capital letter s
    {0xFF34, "T"},    // fullwidth latin capital letter t
    {0xFF35, "U"},    // fullwidth latin capital letter u
    {0xFF36, "V"},    // fullwidth latin capital letter v
    {0xFF37, "W"},    // fullwidth latin capital letter w
    {0xFF38, "X"},    // fullwidth latin capital letter x
    {0xFF39, "Y"},    // fullwidth latin capital letter y
    {0xFF3A, "Z"},    // fullwidth latin capital letter z
    {0xFF3B, "["},    // fullwidth left square bracket
    {0xFF3C, "\x5C"}, // fullwidth reverse solidus
    {0xFF3D, "]"},    // fullwidth right square bracket
    {0xFF3E, "^"},    // fullwidth circumflex accent
    {0xFF3F, "_"},    // fullwidth low line
    {0xFF40, "`"},    // fullwidth grave accent
    {0xFF41, "a"},    // fullwidth latin small letter a
    {0xFF42, "b"},    // fullwidth latin small letter b
    {0xFF43, "c"},    // fullwidth latin small letter c
    {0xFF44, "d"},    // fullwidth latin small letter d
    {0xFF45, "e"},    // fullwidth latin small letter e
    {0xFF46, "f"},    // fullwidth latin small letter f
    {0xFF47, "g"},    // fullwidth latin small letter g
    {0xFF48, "h"},    // fullwidth latin small letter h
    {0xFF49, "i"},    // fullwidth latin small letter i
    {0xFF4A, "j"},    // fullwidth latin small letter j
    {0xFF4B, "k"},    // fullwidth latin small letter k
    {0xFF4C, "l"},    // fullwidth latin small letter l
    {0xFF4D, "m"},    // fullwidth latin small letter m
    {0xFF4E, "n"},    // fullwidth latin small letter n
    {0xFF4F, "o"},    // fullwidth latin small letter o
    {0xFF50, "p"},    // fullwidth latin small letter p
    {0xFF51, "q"},    // fullwidth latin small letter q
    {0xFF52, "r"},    // fullwidth latin small letter r
    {0xFF53, "s"},    // fullwidth latin small letter s
    {0xFF54, "t"},    // fullwidth latin small letter t
    {0xFF55, "u"},    // fullwidth latin small letter u
    {0xFF56, "v"},    // fullwidth latin small letter v
    {0xFF57, "w"},    // fullwidth latin small letter w
    {0xFF58, "x"},    // fullwidth latin small letter x
    {0xFF59, "y"},    // fullwidth latin small letter y
    {0xFF5A, "z"},    // fullwidth latin small letter z
    {0xFF5B, "{"},    // fullwidth left curly bracket
    {0xFF5C, "|"},    // fullwidth vertical line
    {0xFF5D, "}"},    // fullwidth right curly bracket
    {0xFF5E, "~"},    // fullwidth tilde
};

constexpr bool Sorted()
{
    for (std::size_t i = 1; i < std::size(Folds); ++i)
        if (!(Folds[i - 1].CodePoint < Folds[i].CodePoint))
            return false;
    return true;
}
static_assert(Sorted());

} // namespace

std::string_view FoldForCp1251(char32_t codePoint) noexcept
{
    const auto* found = std::lower_bound(std::begin(Folds), std::end(Folds), codePoint,
                                         [](const Fold& f, char32_t cp) { return f.CodePoint < cp; });
    if (found == std::end(Folds) || found->CodePoint != codePoint)
        return {};
    return found->Text;
}

} // namespace orvantis::text
