#pragma once

// The settings record: one field per key of "Orvantis.ini" plus the two settings without a key.
// Texts and paths are Windows-1251, as in the file. Number settings keep the text the field shows
// (possibly out of range) until the user leaves the field, and the number read from it once.

#include <string>
#include <string_view>
#include <utility>

namespace orvantis::settings {

// The integer a number field shows: its text read as a decimal integer, or fallback when it is not one.
int NumberFieldValue(const std::string& text, int fallback) noexcept;

// A number setting. The text is what its field shows and the file stores, kept unchanged even when it
// is out of range or no number at all; the value is what the operations use: the text's whole number,
// or the setting's default when the text is none. Both change together, so nobody parses again.
class NumberText
{
  public:
    explicit NumberText(int defaultValue)
        : m_text(std::to_string(defaultValue)), m_value(defaultValue), m_default(defaultValue)
    {}

    const std::string& Text() const noexcept { return m_text; }
    int Value() const noexcept { return m_value; }
    int Default() const noexcept { return m_default; }

    void SetText(std::string text)
    {
        m_value = NumberFieldValue(text, m_default);
        m_text = std::move(text);
    }
    NumberText& operator=(std::string text)
    {
        SetText(std::move(text));
        return *this;
    }
    NumberText& operator=(const char* text) { return *this = std::string(text); }

    friend bool operator==(const NumberText& a, const NumberText& b) noexcept { return a.m_text == b.m_text; }
    friend bool operator==(const NumberText& a, std::string_view text) noexcept { return a.m_text == text; }

  private:
    std::string m_text;
    int m_value;
    int m_default;
};

struct Options
{
    int ModeOfSearch = 0;                    // cbMode, 0..4
    bool IgnoreWordsDiff = true;             // chbIgnoreTypeDiff
    bool IgnoreWordsDup = true;              // chbIgnoreTypeDup
    NumberText DiffMatchPercent{90};         // seDiffMatchPercent, 20..100
    NumberText DupMatchPercent{80};          // seDupMatchPercent, 20..100
    NumberText SearchMatchPercent{80};       // seNeedMatchPercent, 20..100
    bool FindType = true;                    // chbFind
    bool OpenFile = true;                    // chbOpenFile
    std::string LastPathToSave;              // defaults to the program folder
    std::string LastPathMaster;              // defaults to the program folder
    std::string LastPathSlave;               // defaults to the program folder
    std::string MyCatPath;                   // defaults to the program folder
    bool CloseQuery = true;                  // chbCloseQuery
    bool AllHintsHide = true;                // chbDisableHints
    bool GridHintsHide = false;              // chbDisableGridHints
    bool Work2Bitr = false;                  // chbWork2Bitr
    bool OgrBitrMin = false;                 // chbOgrBitr
    NumberText MinBitrate{192};              // seOgrBitr, 16..1410
    NumberText BestBitrateInSlave{256};      // seOgrBitr2, 16..1410
    NumberText BestBitrateValue{50};         // seBestBitrate, 1..1000
    bool OgrBitrBest = false;                // chbOgrBitr2
    NumberText MinBitrateIfFound{128};       // seOgrBitrMin, 16..1410
    NumberText MinBitrForSearchArtists{128}; // seNeedBitrValue, 16..1410
    bool SeeNeedArtBitrate = false;          // chbNeedArtBitr
    bool GreedModeSearchArt = false;         // chbGreedModeSearchArt
    bool SimpleGridView = false;             // chbGridView
    bool LookFavorites = false;              // chbLookFavorites
    bool AutoSetBitrateCol = true;           // chbAutoSetNumCols
    bool DupGreedMode = false;               // chbDupGreedMode
    int SummMode = 0;                        // cbSummMode, 0..4
    bool Test_IgnoreValues = true;           // cbTest_IgnoreValues
    bool BestBitrate = false;                // chbBestBitrate
    bool ShowMasterRightPanel = true;        // chbMPanel
    bool ShowSlaveRightPanel = true;         // chbSPanel
    bool ShowResultRightPanel = true;        // chbRPanel
    bool CheckBitrNeedArt = false;           // chbCheckBitrNeedArt
    int UnknBitrNeedArt = 0;                 // rgUnknBitrNeedArt, 0..1
    std::string LangFile = "Default";        // section "LANG"; written only
    // Matching refinements: a key missing from the file reads as off (the original results); a
    // first start turns them all on.
    bool RefineNumbers = false;    // chbRefineNumbers
    bool RefineWordBounds = false; // chbRefineWordBounds
    bool RefineWholeWords = false; // chbRefineWholeWords
    bool RefineEntities = false;   // chbRefineEntities
    bool RefineAliases = false;    // chbRefineAliases
    bool RefineCredits = false;    // chbRefineCredits
    // The user's decisions on pairs; a file without the keys reads as on and 50.
    bool UseDecisions = true;    // chbUseDecisions
    NumberText NearestFloor{50}; // seNearestFloor, 0..100: the lowest score of a nearest row shown
    // The interface's language, taken at start-up: 0 the desktop's (ru_* Russian, else English),
    // 1 Russian, 2 English (InterfaceLanguage.h).
    int InterfaceLanguage = 0; // cbInterfaceLanguage, 0..2

    // No key: every start begins with these.
    bool DiffGreedMode = false; // chbDiffGreedMode
    int UnknBitrtWish = 0;      // rgUnknBitrtWish, 0..1
};

// The settings of a first run: the defaults above, every path set to programFolder
// (Windows-1251, no trailing separator).
Options DefaultOptions(std::string_view programFolder);

} // namespace orvantis::settings
