// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons of the reports in both languages, the cause of a link failure after them,
// and the figures put into them.

#include "playerfiles/ReasonTexts.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace playerfiles;
using platform::LinkFailure;

namespace {

const ReasonTexts& english() { return reasonTexts(1033); }
const ReasonTexts& korean() { return reasonTexts(1042); }

// A Hangul syllable (U+AC00 to U+D7A3) in UTF-8 begins with a byte 0xEA to 0xED.
bool holdsHangul(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xEA && byte <= 0xED)
            return true;
    }
    return false;
}

// A word of three or more Latin letters, the unit kbit/s aside.
bool holdsLatinWord(std::string text) {
    for (std::size_t at; (at = text.find("kbit/s")) != std::string::npos;)
        text.erase(at, 6);
    static const std::regex word("[A-Za-z]{3,}");
    return std::regex_search(text, word);
}

// The %1, %2, ... a text holds.
std::set<std::string> placeholders(std::string_view text) {
    std::set<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            found.insert(std::string(text.substr(i, 2)));
    return found;
}

}  // namespace

TEST(ReasonTexts, OnlyTheKoreanLanguageIdGivesTheKoreanTable) {
    struct Case {
        int languageId;
        bool korean;
    } cases[] = {{1042, true}, {1033, false}, {2052, false}, {0, false}, {0x0812, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        EXPECT_EQ(reasonTexts(c.languageId).isEmpty, c.korean ? "빈 파일입니다 (0바이트)" : "is empty (0 bytes)");
    }
}

TEST(ReasonTexts, EveryEnglishReasonHasAKoreanOneInKoreanWords) {
    const std::vector<std::string_view> en = english().all();
    const std::vector<std::string_view> ko = korean().all();
    ASSERT_EQ(en.size(), ko.size());
    // Distinct English texts: no member is listed twice in place of another.
    EXPECT_EQ(std::set<std::string_view>(en.begin(), en.end()).size(), en.size());
    for (std::size_t i = 0; i < en.size(); ++i) {
        SCOPED_TRACE(std::string(en[i]));
        EXPECT_FALSE(en[i].empty());
        EXPECT_FALSE(ko[i].empty());
        EXPECT_NE(ko[i], en[i]);
        EXPECT_TRUE(holdsHangul(ko[i])) << ko[i];
        EXPECT_FALSE(holdsLatinWord(std::string(ko[i]))) << ko[i];
        EXPECT_EQ(placeholders(ko[i]), placeholders(en[i])) << ko[i];
    }
}

// The English words are those the reports always had: playerdesk-cli prints them and sums
// files up by them.
TEST(ReasonTexts, TheEnglishReasonsKeepTheirWords) {
    struct Case {
        std::string_view ReasonTexts::*member;
        const char* text;
    } cases[] = {
        {&ReasonTexts::playerCannotBeReached, "the player cannot be reached"},
        {&ReasonTexts::noFileSelected, "no file selected"},
        {&ReasonTexts::cancelled, "cancelled"},
        {&ReasonTexts::existsOnPlayer, "exists on the player"},
        {&ReasonTexts::bitRateSkipped, "bit rate not supported"},
        {&ReasonTexts::isEmpty, "is empty (0 bytes)"},
        {&ReasonTexts::playerRefusedIt, "the player refused it"},
        {&ReasonTexts::changedWhileSent, "changed while it was being sent"},
        {&ReasonTexts::cancelledWhileSent, "cancelled while it was being sent"},
        {&ReasonTexts::linkFailedDuringData, "the link failed during the data"},
        {&ReasonTexts::existsInFolderKept, "exists in the folder and was kept"},
        {&ReasonTexts::cancelledWhileCopied, "cancelled while it was being copied"},
        {&ReasonTexts::replyCannotBeRead, "the player's reply cannot be read"},
        {&ReasonTexts::notConfirmed, "not confirmed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(english().*c.member, c.text);
}

TEST(ReasonTexts, TheLinksCauseFollowsTheReason) {
    const ReasonTexts& en = english();
    const ReasonTexts& ko = korean();
    struct Case {
        const ReasonTexts& texts;
        std::string_view reason;
        LinkFailure failure;
        std::uint32_t waitMs;
        std::string said;
    } cases[] = {
        {en, en.linkFailedDuringData, LinkFailure::None, 0, "the link failed during the data"},
        {en, en.linkFailedDuringData, LinkFailure::TimedOut, 5000,
         "the link failed during the data: no answer within 5 s"},
        {en, en.playerDidNotAnswer, LinkFailure::TimedOut, 10000, "the player did not answer: no answer within 10 s"},
        {en, en.linkFailedDuringData, LinkFailure::TimedOut, 1500,
         "the link failed during the data: no answer within 2 s"},
        {en, en.linkFailedDuringData, LinkFailure::DeviceGone, 0,
         "the link failed during the data: the player is gone (cable pulled?)"},
        {en, en.linkFailed, LinkFailure::Refused, 5000, "the link failed: the player refused it"},
        {en, en.linkFailedAtListingEnd, LinkFailure::ShortReply, 10000,
         "the link failed at the end of the listing: the player's reply was short"},
        // A reason that says the cause already is not said twice.
        {en, en.playerRefusedIt, LinkFailure::Refused, 5000, "the player refused it"},
        {ko, ko.linkFailedDuringData, LinkFailure::TimedOut, 30000,
         "데이터를 보내는 중에 통신에 실패했습니다: 30초 안에 응답이 없었습니다"},
        {ko, ko.linkFailedDuringData, LinkFailure::DeviceGone, 0,
         "데이터를 보내는 중에 통신에 실패했습니다: 플레이어가 사라졌습니다 (케이블이 빠졌나요?)"},
        {ko, ko.playerRefusedIt, LinkFailure::Refused, 5000, "플레이어가 거부했습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(c.texts.withCause(c.reason, c.failure, c.waitMs), c.said);
    }
}

TEST(ReasonTexts, ACommandThePlayerRefusesIsSaidRefusedOnlyWhenItWas) {
    const ReasonTexts& en = english();
    struct Case {
        LinkFailure failure;
        std::string said;
    } cases[] = {
        {LinkFailure::Refused, "the player refused it"},
        {LinkFailure::None, "the player refused it"},  // its reply could not be used
        {LinkFailure::TimedOut, "the link failed while its command was sent: no answer within 5 s"},
        {LinkFailure::DeviceGone, "the link failed while its command was sent: the player is gone (cable pulled?)"},
        {LinkFailure::ShortReply, "the link failed while its command was sent: the player's reply was short"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(en.refusal(en.playerRefusedIt, en.linkFailedAtFileCommand, c.failure, 5000), c.said);
}

TEST(ReasonTexts, FiguresGoWhereTheTextSaysInOnePass) {
    struct Case {
        std::string_view pattern;
        std::vector<std::string> values;
        std::string said;
    } cases[] = {
        {english().bitRateNotSupported, {"48"}, "bit rate 48 kbit/s not supported (64 to 192 kbit/s are)"},
        {korean().bitRateNotSupported, {"48"}, "비트레이트 48 kbit/s는 지원되지 않습니다 (64~192 kbit/s를 지원합니다)"},
        {english().notEnoughSpace, {"96 KB", "16 KB"}, "not enough space on the player: 96 KB needed, 16 KB free"},
        {korean().notEnoughSpace, {"96 KB", "16 KB"}, "플레이어의 공간이 부족합니다: 96 KB 필요, 16 KB 남음"},
        {english().playerDidNotErase, {"100%2.mp3"}, "the player did not erase 100%2.mp3"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%3 is not given, 100% is no figure", {"a"}, "%3 is not given, 100% is no figure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const std::vector<std::string_view> values(c.values.begin(), c.values.end());
        std::string said;
        switch (values.size()) {
        case 1: said = fillIn(c.pattern, {values[0]}); break;
        case 2: said = fillIn(c.pattern, {values[0], values[1]}); break;
        default: FAIL();
        }
        EXPECT_EQ(said, c.said);
    }
}
