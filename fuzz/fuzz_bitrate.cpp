// The bitrate reader and rules on arbitrary bytes. The first bytes set the rules, the rest is
// one cell per line. A bitrate read is 0..1499; the rules are total and the upgrade note names
// both numbers.

#include "FuzzExpect.h"
#include "core/matching/Bitrate.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

namespace matching = orvantis::matching;

int Limit(std::uint8_t byte)
{
    return 16 + byte * 6; // 16..1546: the field range and somewhat past it
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    matching::BitrateRules rules;
    rules.Work2Bitr = (data[0] & 1u) != 0;
    rules.OgrBitrMin = (data[0] & 2u) != 0;
    rules.Unknown = (data[0] & 4u) != 0 ? matching::UnknownBitrate::Skip : matching::UnknownBitrate::Add;
    rules.OgrBitrBest = (data[0] & 8u) != 0;
    rules.BestBitrate = (data[0] & 16u) != 0;
    rules.MinBitrate = Limit(data[1]);
    rules.MinBitrateIfFound = Limit(data[2]);
    rules.BestBitrateInSlave = Limit(data[3]);
    rules.BestBitrateValue = 1 + data[4] * 4;

    std::string_view rest(reinterpret_cast<const char*>(data + 5), size - 5);
    std::uint16_t previous = 0;
    while (true) {
        const std::size_t end = rest.find('\n');
        const std::uint16_t bitrate = matching::ReadBitrate(rest.substr(0, end));
        Expect(bitrate <= 1499);
        (void)matching::SlaveRowDropped(rules, bitrate);
        (void)matching::UnknownBitrateApplies(rules, bitrate);
        const matching::MatchVerdict verdict = matching::ApplyMatchRule(rules, previous, bitrate);
        Expect(verdict == matching::MatchVerdict::Found || verdict == matching::MatchVerdict::Upgrade);
        const std::string note = matching::UpgradeNote(previous, bitrate);
        Expect(note.find(std::to_string(previous)) != std::string::npos &&
               note.find(std::to_string(bitrate)) != std::string::npos);
        previous = bitrate;
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return 0;
}
