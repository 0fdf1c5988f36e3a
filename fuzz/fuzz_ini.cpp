// The INI store on arbitrary bytes: parsing, the settings read from it, and a store-then-read
// round trip. Writing the file back and parsing it again must give the same text and the same
// settings; storing settings read from a file and reading them again must give them back.

#include "FuzzExpect.h"
#include "core/settings/IniFile.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace settings = orvantis::settings;

bool SameOptions(const settings::Options& a, const settings::Options& b)
{
    for (const settings::SettingDescriptor& setting : settings::SettingsTable()) {
        if (setting.Switch != nullptr && a.*setting.Switch != b.*setting.Switch)
            return false;
        if (setting.Index != nullptr && a.*setting.Index != b.*setting.Index)
            return false;
        if (setting.Text != nullptr && a.*setting.Text != b.*setting.Text)
            return false;
        if (setting.Number != nullptr && (a.*setting.Number).Text() != (b.*setting.Number).Text())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    settings::IniFile ini = settings::IniFile::Parse(bytes);
    const std::string text = ini.Text();
    Expect(settings::IniFile::Parse(text).Text() == text);

    const settings::Options read = settings::ReadSettings(ini, "C:\\Program");
    settings::StoreSettings(read, ini);
    const settings::IniFile stored = settings::IniFile::Parse(ini.Text());
    Expect(SameOptions(settings::ReadSettings(stored, "C:\\Program"), read));

    // A value set from the input comes back unchanged after writing and reading the file, blanks
    // and quotes at its ends included; only its line breaks have become blanks.
    const std::string_view value = bytes.substr(0, 64);
    ini.SetValue("Extra", "Key", value);
    const std::optional<std::string> back = settings::IniFile::Parse(ini.Text()).Value("extra", "KEY");
    std::string expected(value);
    std::replace(expected.begin(), expected.end(), '\r', ' ');
    std::replace(expected.begin(), expected.end(), '\n', ' ');
    Expect(back == expected);
    return 0;
}
