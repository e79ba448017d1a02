// SPDX-License-Identifier: GPL-3.0-or-later
// How a conversion ends: the progress it reports on the way, an abort from the progress
// handler or from another thread, an output that exists (before or during the conversion),
// inputs that are missing or cannot be taken. A conversion that does not complete leaves
// no file behind, and every failure is also raised as the Error event.

#include "VoiceFolder.h"
#include "soundshift/ConversionComponent.h"
#include "support/FileBytes.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace voicetest;
using soundshift::ConversionComponent;
using soundshift::ConversionError;

namespace {

// Long enough that every percent is its own progress event (a block is a quarter second).
constexpr double LongVoiceSeconds = 60;
// Early enough that most of the conversion is still ahead when the abort comes.
constexpr int AbortAtPercent = 10;

// Each test has its own folder and component. Every Error event is collected, so tests can compare
// the events with the error returned.
class ConversionOutcomes : public testing::Test {
protected:
    void SetUp() override {
        component.Error = [this](int code) { errorEvents.push_back(code); };
    }

    VoiceFolder folder;
    ConversionComponent component;
    std::vector<int> errorEvents;
};

}  // namespace

TEST_F(ConversionOutcomes, ProgressComesOnTheCallingThreadThroughEveryPercentToTheEnd) {
    const std::string voice = folder.voiceFile("long.g726", LongVoiceSeconds);
    std::vector<int> percents;
    bool otherThread = false;
    const std::thread::id caller = std::this_thread::get_id();
    component.ConvertBlock = [&](int percent) {
        // Set with |=, so a single event on another thread stays on record to the end.
        otherThread |= std::this_thread::get_id() != caller;
        percents.push_back(percent);
    };
    // The returned error tests as true when the conversion failed, so false here means success.
    ASSERT_FALSE(component.ConvertFileToMp3(voice, folder.file("long.mp3")));

    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    // Repeats are allowed, steps back are not. 60 seconds in quarter-second blocks make 240 blocks
    // of about 0.4 percent each, so several events can carry the same percent and none need be
    // skipped.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    for (int p = 0; p <= 100; ++p)
        EXPECT_NE(std::find(percents.begin(), percents.end(), p), percents.end()) << p << " % never came";
    EXPECT_TRUE(errorEvents.empty());
}

TEST_F(ConversionOutcomes, AbortFromTheProgressHandlerLeavesNoFile) {
    const std::string voice = folder.voiceFile("long.g726", LongVoiceSeconds);
    // -1 is no percent, so it would show that the handler was never called.
    int lastPercent = -1;
    component.ConvertBlock = [&](int percent) {
        lastPercent = percent;
        if (percent >= AbortAtPercent)
            component.AbortConversion();
    };
    const ConversionError error = component.ConvertFileToMp3(voice, folder.file("long.mp3"));

    EXPECT_EQ(error.number, soundshift::ErrorUserInterrupt) << error.description;
    // Had the conversion run on past the abort, later events would have raised this above 10.
    EXPECT_EQ(lastPercent, AbortAtPercent);  // it stopped at once
    EXPECT_EQ(errorEvents, std::vector<int>{soundshift::ErrorUserInterrupt});
    // Comparing the whole folder also catches a temporary file left under another name.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"long.g726"});
}

TEST_F(ConversionOutcomes, AbortFromAnotherThreadLeavesNoFile) {
    const std::string voice = folder.voiceFile("long.g726", LongVoiceSeconds);
    std::promise<void> underway;
    // Atomic because the test's thread sets it while the converting thread reads it. signalled can
    // be a plain bool, since only the progress handler uses it.
    std::atomic<bool> abortCalled{false};
    bool signalled = false;
    component.ConvertBlock = [&](int percent) {
        if (percent < AbortAtPercent || signalled)
            return;
        // The handler is called again for later blocks, and a second set_value on the promise
        // would throw.
        signalled = true;
        underway.set_value();
        // Hold the conversion here until the other thread has asked to abort.
        while (!abortCalled.load())
            std::this_thread::yield();
    };
    // launch::async forces a thread of its own. A deferred call would not start before
    // result.get(), and the wait below would never end.
    std::future<ConversionError> result =
        std::async(std::launch::async, [&] { return component.ConvertFileToMp3(voice, folder.file("long.mp3")); });
    // The abort has to wait until the conversion is under way, because one made earlier has no
    // effect, as the next test shows.
    underway.get_future().wait();
    component.AbortConversion();
    // Set only after the abort has been asked for. The other way round, the conversion could run
    // on before the request reached it.
    abortCalled.store(true);

    EXPECT_EQ(result.get().number, soundshift::ErrorUserInterrupt);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"long.g726"});
}

TEST_F(ConversionOutcomes, AnAbortBeforeAConversionDoesNotStopIt) {
    const std::string voice = folder.voiceFile("memo.g726", 1);
    // An abort applies to a conversion that is running and is not kept for the next one.
    component.AbortConversion();
    EXPECT_FALSE(component.ConvertFileToMp3(voice, folder.file("memo.mp3")));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"memo.g726", "memo.mp3"}));
}

TEST_F(ConversionOutcomes, AnExistingOutputIsRefusedAndUntouched) {
    const std::string voice = folder.voiceFile("memo.g726", 1);
    // The text is no MP3, so any write to the file by the conversion would show in the comparison
    // below.
    testsupport::writeFileText(folder.file("memo.mp3"), "an earlier file");
    const ConversionError error = component.ConvertFileToMp3(voice, folder.file("memo.mp3"));

    EXPECT_EQ(error.number, soundshift::ErrorFileExists);
    EXPECT_NE(error.description.find(folder.file("memo.mp3")), std::string::npos) << error.description;
    EXPECT_EQ(testsupport::readFileText(folder.file("memo.mp3")), "an earlier file");
    EXPECT_EQ(errorEvents, std::vector<int>{soundshift::ErrorFileExists});
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"memo.g726", "memo.mp3"}));
}

TEST_F(ConversionOutcomes, AnOutputMadeWhileConvertingIsNeitherReplacedNorLeftBeside) {
    const std::string voice = folder.voiceFile("long.g726", LongVoiceSeconds);
    component.ConvertBlock = [&](int percent) {
        // The file appears when the conversion is half done, so a check made only at the start
        // would miss it. The output must be refused when the result is to be put in place.
        if (percent == 50)
            testsupport::writeFileText(folder.file("long.mp3"), "made meanwhile");
    };
    const ConversionError error = component.ConvertFileToMp3(voice, folder.file("long.mp3"));

    EXPECT_EQ(error.number, soundshift::ErrorFileExists);
    EXPECT_EQ(testsupport::readFileText(folder.file("long.mp3")), "made meanwhile");
    // The converted data must not stay behind under some other name either.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"long.g726", "long.mp3"}));
}

TEST_F(ConversionOutcomes, InputsThatCannotBeConverted) {
    struct Case {
        std::string input;
        int expected;
        const char* why;
    };
    testsupport::writeFileText(folder.file("empty.g726"), "");
    ::mkdir(folder.file("folder.g726").c_str(), 0755);
    const Case cases[] = {
        {folder.file("missing.g726"), soundshift::ErrorFileNotFound, "no such file"},
        {folder.file("missing/memo.g726"), soundshift::ErrorFileNotFound, "no such folder"},
        {folder.file("folder.g726"), soundshift::ErrorPathAccess, "a folder"},
        {folder.file("empty.g726"), soundshift::ErrorInvalidFormat, "an empty file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each case, so the comparison below demands exactly one event per failed
        // conversion.
        errorEvents.clear();
        // All cases share one output name. That works only as long as none of them leaves a file,
        // or the next would fail with ErrorFileExists.
        const ConversionError error = component.ConvertFileToMp3(c.input, folder.file("out.mp3"));
        EXPECT_EQ(error.number, c.expected) << error.description;
        EXPECT_FALSE(error.description.empty());
        EXPECT_EQ(errorEvents, std::vector<int>{c.expected});
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"empty.g726", "folder.g726"}));
}

TEST_F(ConversionOutcomes, AnOutputFolderThatCannotBeWrittenIsAnAccessError) {
    const std::string voice = folder.voiceFile("memo.g726", 1);
    // A missing folder on the output side is an access error, while on the input side it counts as
    // a file not found.
    const ConversionError error = component.ConvertFileToMp3(voice, folder.file("no/such/folder/memo.mp3"));
    EXPECT_EQ(error.number, soundshift::ErrorPathAccess) << error.description;
    EXPECT_EQ(errorEvents, std::vector<int>{soundshift::ErrorPathAccess});
}

TEST_F(ConversionOutcomes, SettingsTheEncoderCannotTakeAreAnInvalidFormatAndWriteNothing) {
    const std::string voice = folder.voiceFile("memo.g726", 1);
    // Only the third value differs between the two calls. With 44100 in place of 12345, the second
    // failure is down to the G.726 rate of 7.
    component.SetMp3Format(32, 2, 12345, 2, 0, 5);
    EXPECT_EQ(component.ConvertFileToMp3(voice, folder.file("a.mp3")).number, soundshift::ErrorInvalidFormat);
    component.SetMp3Format(32, 2, 44100, 2, 0, 5);
    component.SetG726Rate(7);
    EXPECT_EQ(component.ConvertFileToMp3(voice, folder.file("b.mp3")).number, soundshift::ErrorInvalidFormat);
    // Neither a.mp3 nor b.mp3 exists, not even as an empty file.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"memo.g726"});
}
