#include "core/text/TextsEnglish.h"

#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace texts = orvantis::texts;
using namespace orvantis::text::literals;

namespace {

bool HasCyrillic(std::string_view cp1251)
{
    for (const char c : cp1251) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0xC0 || u == 0xA8 || u == 0xB8)
            return true;
    }
    return false;
}

// Every "..."_w literal of Texts.h, as the core holds it (Windows-1251), read from the header
// itself so that a text added there without a twin is caught.
std::vector<std::string> CoreTextsInHeader()
{
    std::ifstream in(ORVANTIS_SOURCE_DIR "/src/core/text/Texts.h", std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string header = buffer.str();
    std::vector<std::string> found;
    for (std::size_t end = header.find("\"_w"); end != std::string::npos; end = header.find("\"_w", end + 1)) {
        std::size_t begin = end;
        do
            begin = header.rfind('"', begin - 1);
        while (begin != std::string::npos && begin > 0 && header[begin - 1] == '\\');
        found.push_back(orvantis::text::Utf8ToCp1251(header.substr(begin + 1, end - begin - 1)));
    }
    return found;
}

} // namespace

TEST(TextsEnglish, EveryRussianCoreTextHasAnEnglishTwin)
{
    // The decisions file's words are its format: a file written in one language is read in the other.
    const std::set<std::string_view> fileFormat = {texts::DecisionSame, texts::DecisionDifferent};
    const std::vector<std::string> all = CoreTextsInHeader();
    ASSERT_GT(all.size(), 100U);
    std::vector<std::string> missing;
    for (const std::string& text : all)
        if (HasCyrillic(text) && text.find('\\') == std::string::npos && !fileFormat.contains(text) &&
            texts::EnglishOf(text).empty())
            missing.push_back(orvantis::text::Cp1251ToUtf8(text));
    EXPECT_TRUE(missing.empty()) << "no English twin for: " << ::testing::PrintToString(missing);
}

TEST(TextsEnglish, TwinsAreUniqueEnglishAndNeverEmpty)
{
    std::set<std::string_view> russian;
    for (const texts::EnglishTwin& twin : texts::EnglishTwins()) {
        EXPECT_TRUE(russian.insert(twin.Russian).second) << orvantis::text::Cp1251ToUtf8(twin.Russian);
        EXPECT_FALSE(twin.English.empty()) << orvantis::text::Cp1251ToUtf8(twin.Russian);
        EXPECT_FALSE(HasCyrillic(orvantis::text::Utf8ToCp1251(twin.English))) << twin.English;
    }
}

struct MessageCase
{
    std::string_view Name;
    std::string Russian; // Windows-1251
    std::string_view English;
};

TEST(TextsEnglish, MessagesKeepTheirPathsNumbersAndLines)
{
    const MessageCase cases[] = {
        {"whole_text", std::string(texts::NothingFound), "Nothing found!"},
        {"caption_and_path", std::string(texts::CannotOpenFile) + std::string(" /home/м/cat.xls"_w),
         "Cannot open the file: /home/м/cat.xls"},
        {"counter", std::string(texts::FoundCaption) + " 12", "Found: 12"},
        {"padded_percent", std::string(texts::PercentCaption) + " 45%", "Done: 45%"},
        {"longest_text_wins", std::string(texts::OperationMissingInMaster) + " [2]",
         "Operation: Finding Slave albums missing in Master [2]"},
        {"two_lines", std::string(texts::CancelledByUser) + "\n" + std::string(texts::ElapsedCaption) + "00:00:03",
         "Cancelled by the user!\nTime taken: 00:00:03"},
        {"line_feed_then_return",
         std::string(texts::FoundCaption) + " 3\n\r" + std::string(texts::ElapsedCaption) + " 0:13\r\n",
         "Found: 3\n\rTime taken: 0:13\r\n"},
        {"reason_line", std::string(texts::CannotWriteFile) + " /r.xls\n" + std::string(texts::ReadOnlyFileSystem),
         "Cannot write the file: /r.xls\nThe file system is read-only."},
        {"no_core_text", std::string("Ария"_w), "Ария"},
        {"only_a_word_start_is_no_match", std::string(texts::ExplainRowHeader) + std::string("ки"_w), "Строкаки"},
        {"empty", "", ""},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(texts::EnglishMessage(c.Russian), c.English) << c.Name;
}
