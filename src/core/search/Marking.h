#pragma once

// Colouring a finished result by the text of its "Reason" column.

#include "core/catalog/CatalogTable.h"

#include <string_view>

namespace orvantis::search {

// Standard colour names, 0xRRGGBB.
inline constexpr catalog::Colour clAqua = 0x00FFFF;
inline constexpr catalog::Colour clLime = 0x00FF00;
inline constexpr catalog::Colour clSilver = 0xC0C0C0;
inline constexpr catalog::Colour clYellow = 0xFFFF00;
inline constexpr catalog::Colour clMoneyGreen = 0xC0DCC0;

// Upgrade notes, search-list tags and unknown bitrates (first and fourth operations): row colours
// and the colour of the cell in artistColumn (the Slave artist column). Nothing happens when the
// table has no "Reason" column or artistColumn is below 1.
void MarkResultRows(catalog::CatalogTable& result, int artistColumn);

// "Found Position!" rows (second and third operations) turn clMoneyGreen; same preconditions.
void MarkFoundPositions(catalog::CatalogTable& result, int artistColumn);

// "clAqua" ... "clMoneyGreen" for the five colours above, "-" for none, "$RRGGBB" for any other.
std::string ColourName(catalog::Colour colour);

} // namespace orvantis::search
