/*
 * Builds the SEG-Y textual header. Forty cards of 80 characters are laid into one blank-filled
 * string, with the unit serial number placed on card 4, and the string is then mapped byte by byte
 * to EBCDIC. FillCardImage converts exactly the text SegYCardText returns, so the readable text
 * and the written bytes agree. Characters are converted through a 128-entry table, and anything
 * outside it becomes the EBCDIC blank.
 */
#include "bathyra/recording/segy_card_image.h"

#include <algorithm>
#include <cstdio>

namespace velmora {

namespace {

// Code page 037, except 13, 17, 1D, 1F, "<", "[", "\", "]", "^", "{", "}" to 64,
// 1C to 22, 1E to 35, "+" to 48 and "|" to 8F.
constexpr std::array<std::uint8_t, 128> kEbcdic = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x64, 0x3C, 0x3D, 0x32, 0x64, 0x18, 0x19, 0x3F, 0x27, 0x22, 0x64, 0x35, 0x64,
    0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x48, 0x6B, 0x60, 0x4B, 0x61,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x64, 0x7E, 0x6E, 0x6F,
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0x64, 0x64, 0x64, 0x64, 0x6D,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0x64, 0x8F, 0x64, 0xA1, 0x07,
};
constexpr std::uint8_t kEbcdicBlank = 0x40;

// The first 22 cards carry fixed labels. Any label shorter than 80 characters relies on the blank
// fill for the rest of its card.
constexpr std::array<std::string_view, 22> kCards = {
    "C 1 CLIENT                        COMPANY                       CREW NO",
    "C 2 LINE            AREA                        MAP ID",
    "C 3 REEL NO           DAY-START OF REEL     YEAR      OBSERVER",
    "C 4 INSTRUMENT: MFG VMR        MODEL 740B/R     SERIAL NO",
    "C 5 DATA TRACES/RECORD        AUXILIARY TRACES/RECORD         CDP FOLD",
    "C 6 SAMPLE INTERVAL         SAMPLES/TRACE       BITS/IN      BYTES/SAMPLE",
    "C 7 RECORDING FORMAT        FORMAT THIS REEL        MEASUREMENT SYSTEM",
    "C 8 SAMPLE CODE: FLOATING PT     FIXED PT X   FIXED PT-GAIN     CORRELATED",
    "C 9 GAIN  TYPE: FIXED     BINARY     FLOATING POINT     OTHER",
    "C10 FILTERS: ALIAS     HZ  NOTCH     HZ  BAND     -     HZ  SLOPE    -    DB/OCT",
    "C11 SOURCE: TYPE            NUMBER/POINT        POINT INTERVAL",
    "C12     PATTERN:                           LENGTH        WIDTH",
    "C13 SWEEP: START     HZ  END.    HZ  LENGTH      MS  CHANNEL NO     TYPE",
    "C14 TAPER: START LENGTH       MS  END LENGTH       MS  TYPE",
    "C15 SPREAD: OFFSET        MAX DISTANCE        GROUP INTERVAL",
    "C16 GEOPHONES: PER GROUP     SPACING     FREQUENCY     MFG          MODEL",
    "C17     PATTERN:                           LENGTH        WIDTH",
    "C18 TRACES SORTED BY: RECORD     CDP     OTHER",
    "C19 AMPLITUDE RECOVERY: NONE      SPHERICAL DIV       AGC    OTHER",
    "C20 MAP PROJECTION                      ZONE ID       COORDINATE UNITS",
    "C21 PROCESSING:",
    "C22 PROCESSING:",
};

}  // namespace

std::uint8_t ToEbcdic(char c) {
    // The char is read as unsigned, so bytes from 128 up, even where char is signed, compare as
    // 128 and above and become the blank instead of indexing the table.
    const auto code = static_cast<unsigned char>(c);
    return code < kEbcdic.size() ? kEbcdic[code] : kEbcdicBlank;
}

std::string SegYCardText(std::string_view serialNumber) {
    // Starting from 3200 blanks pads every card to its full 80 columns.
    std::string text(kSegYCardImageSize, ' ');
    for (std::size_t card = 0; card < kSegYCardCount; ++card) {
        char number[8] = {};
        std::string_view line;
        // Indexes 0 to 21 take the labels. Indexes 22 to 38 get only their number, so index 22
        // gives "C23". Index 39 gives the end marker "C40 END EBCDIC".
        if (card < kCards.size()) {
            line = kCards[card];
        } else if (card + 1 < kSegYCardCount) {
            std::snprintf(number, sizeof number, "C%zu", card + 1);
            line = number;
        } else {
            line = "C40 END EBCDIC";
        }
        // Each card starts at index times 80; card 4 (index 3) starts at 240.
        std::copy(line.begin(), line.end(), text.begin() + static_cast<std::ptrdiff_t>(card * kSegYCardWidth));
    }
    // The serial number up to its first zero, at most 6 characters.
    const std::string_view serial = serialNumber.substr(0, std::min(serialNumber.find('\0'), kSegYSerialLength));
    // Written after the labels, at 3 × 80 + 58 = 298, just past the "SERIAL NO" label and one
    // blank.
    std::copy(serial.begin(), serial.end(),
              text.begin() + static_cast<std::ptrdiff_t>(3 * kSegYCardWidth + kSegYSerialColumn));
    return text;
}

void FillCardImage(std::string_view serialNumber, std::span<std::uint8_t, kSegYCardImageSize> out) {
    const std::string text = SegYCardText(serialNumber);
    // All 3200 characters are mapped, so the fixed-size span is filled completely.
    std::transform(text.begin(), text.end(), out.begin(), ToEbcdic);
}

}  // namespace velmora
