#pragma once
// The sentences of the sounder's setup protocol that carry SounderSetup
// fields: for each, its number, the reply columns of its fields and the way
// its set sentence is written. Sentences 00, 38, 39, 97 and 98 are handled by
// their own code (identification, clock, print command, pulse-type lists).

#include "serial/sounder_setup.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

enum class ReplyKind : std::uint8_t { Decimal, Hex, Text };

struct ReplyField {
    std::string_view name;     // as in the setup record
    std::uint8_t column;       // from the '$' of the reply
    std::uint8_t width;        // 0 for a text to the end of the line
    ReplyKind kind;
    std::int32_t SounderSetup::* number = nullptr;
    char* (*text)(SounderSetup&) = nullptr;  // the text field's array
    const char* (*textOf)(const SounderSetup&) = nullptr;
    std::size_t textSize = 0;                // its size, terminating 0 included
    std::size_t sendLimit = 0;               // characters a set sentence carries
};

enum class SetForm : std::uint8_t {
    Fields,      // the fields in reply order, comma-separated (%d, %.2x, %s)
    Joined,      // sentence 28: the fields as two-digit numbers, no separators
    DepthLog,    // sentence 30: see FormatSetSentence
};

struct SentenceSpec {
    int number;
    std::span<const ReplyField> fields;
    SetForm form = SetForm::Fields;
};

// The layout of a setup sentence (its fields and columns); nullptr for any other number.
const SentenceSpec* FindSentence(int number);
// Every setup sentence in number order (01, 04..37 without 38/39, 40..42).
std::span<const SentenceSpec> SetupSentences();

// The set sentence for `number` from `setup`, CR LF included; empty when the
// number is not a setup sentence. Texts are cut to their sendable length.
std::string FormatSetSentence(const SentenceSpec& spec, const SounderSetup& setup);
// Stores the fields of a matching reply line in `setup`.
void StoreReplyFields(const SentenceSpec& spec, std::string_view line, SounderSetup& setup);

// "$pvmr00,NN\r\n".
std::string QuerySentence(int number);
// "PVMRNN": what a reply line must contain.
std::string ReplyTag(int number);

}  // namespace velmora
