// The serial receiver on a pseudo-terminal: the test plays the device on the master side.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "Commport.h"
#include "threadwait.h"

namespace {

// What the port raised, gathered under a lock (the reader thread raises it).
struct Recorder {
    // m guards every field below, and cv is notified after each event, so WaitFor rechecks its
    // condition.
    std::mutex m;
    std::condition_variable cv;
    // received holds one entry per OnReceive call in arrival order, frameEnds one per frame end,
    // and bytes the running total of received bytes.
    std::vector<std::string> received, frameEnds, errors;
    int signals = 0;
    size_t bytes = 0;

    // Each handler copies the data into a string under the lock before waking the waiters.
    void Bind(CommPort& port) {
        port.OnReceive = [this](const uint8_t* d, int n) {
            std::lock_guard g(m);
            received.emplace_back(reinterpret_cast<const char*>(d), size_t(n));
            bytes += size_t(n);
            cv.notify_all();
        };
        port.OnFrameEnd = [this](const uint8_t* d, int n) {
            std::lock_guard g(m);
            frameEnds.emplace_back(reinterpret_cast<const char*>(d), size_t(n));
            cv.notify_all();
        };
        port.OnError = [this](const std::string& t) {
            std::lock_guard g(m);
            errors.push_back(t);
            cv.notify_all();
        };
        port.OnSignal = [this] {
            std::lock_guard g(m);
            ++signals;
            cv.notify_all();
        };
    }
    // Returns false once kThreadWaitLimit passes without done holding; the tests turn that into an
    // assertion failure.
    template <class P> bool WaitFor(P done) {
        std::unique_lock g(m);
        return cv.wait_for(g, testsupport::kThreadWaitLimit, [&] { return done(*this); });
    }
    std::string All() {
        std::lock_guard g(m);
        std::string s;
        for (auto& r : received)
            s += r;
        return s;
    }
};

class Receiver : public ::testing::Test {
protected:
    // openpty fills name with the slave's path, and the port opens that path while the test writes
    // on the master side.
    void SetUp() override {
        char name[256] = {};
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        port.SetPortName(name);
        port.SetBaudRate(9600);
        port.StartPause = 0;
        port.ChunkPause = 20;
        port.ErrorPause = 10;
        rec.Bind(port);
    }
    // A test that closed the master itself leaves it at -1; the port is closed before the slave
    // descriptor.
    void TearDown() override {
        port.Close();
        if (master >= 0)
            ::close(master);
        ::close(slave);
    }
    // write may take fewer bytes than asked, for example when the pseudo-terminal's buffer fills
    // during the megabyte burst, so the rest is written in later rounds.
    void Send(const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            ssize_t w = ::write(master, s.data() + done, s.size() - done);
            ASSERT_GT(w, 0);
            done += size_t(w);
        }
    }
    int master = -1, slave = -1;
    CommPort port;
    Recorder rec;
};

// The second piece comes while the reader pauses after taking the first: its pause is far longer
// than the test takes to send the piece, however busy the machine.
TEST_F(Receiver, BytesSplitAcrossReadsWithoutAPauseMakeOneFrame) {
    port.ChunkPause = 1000;
    ASSERT_TRUE(port.Open());
    Send("AB");
    // Waits until the only other thread, the reader, is seen pausing, so the first piece is known
    // to be taken before the second is sent.
    ASSERT_TRUE(testsupport::Eventually([] {
        const std::vector<pid_t> others = testsupport::OtherThreads();
        return others.size() == 1 && testsupport::Pausing(others[0]);
    })) << "the reader never took the first piece";
    Send("CDE");
    ASSERT_TRUE(rec.WaitFor([](Recorder& r) { return !r.frameEnds.empty(); }));
    std::lock_guard g(rec.m);
    EXPECT_EQ(rec.received, std::vector<std::string>{"ABCDE"});
    EXPECT_EQ(rec.frameEnds, std::vector<std::string>{"ABCDE"});
}

TEST_F(Receiver, FramesSeparatedByAPauseArriveApart) {
    ASSERT_TRUE(port.Open());
    Send("one");
    // Sending "two" only after the first frame has ended puts a pause between them.
    ASSERT_TRUE(rec.WaitFor([](Recorder& r) { return r.frameEnds.size() == 1; }));
    Send("two");
    ASSERT_TRUE(rec.WaitFor([](Recorder& r) { return r.frameEnds.size() == 2; }));
    std::lock_guard g(rec.m);
    EXPECT_EQ(rec.frameEnds, (std::vector<std::string>{"one", "two"}));
}

TEST_F(Receiver, AMegabyteBurstArrivesWholeInFramesOfAtMost1024Bytes) {
    port.ChunkPause = 1;
    ASSERT_TRUE(port.Open());
    // 1 << 20 is 1048576 bytes, filled from a fixed seed so every run sends the same bytes, zero
    // bytes included.
    std::string data(1 << 20, '\0');
    std::mt19937 rng(7);
    for (char& c : data)
        c = char(rng());
    // Sending from its own thread lets the main thread wait while writes block on a full buffer.
    std::thread writer([&] { Send(data); });
    ASSERT_TRUE(rec.WaitFor([&](Recorder& r) { return r.bytes >= data.size(); }));
    writer.join();
    EXPECT_EQ(rec.All(), data);
    std::lock_guard g(rec.m);
    // Each OnReceive chunk holds at most kCommFrameSize bytes.
    for (auto& f : rec.received)
        EXPECT_LE(f.size(), size_t(kCommFrameSize));
}

TEST_F(Receiver, AClosedPeerEndsTheReaderWithOneReport) {
    ASSERT_TRUE(port.Open());
    ::close(master);
    master = -1;
    ASSERT_TRUE(rec.WaitFor([](Recorder& r) { return r.signals == 1; }));
    // Nothing more once the reader has ended.
    ASSERT_TRUE(testsupport::Eventually([] { return testsupport::OtherThreads().empty(); }));
    // With the reader gone, the counts are final: a single error and a single signal.
    std::lock_guard g(rec.m);
    EXPECT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(rec.signals, 1);
}

TEST_F(Receiver, SettingsThePortRefusesCloseItAndAreReported) {
    // The port refuses a rate of 12345, so Open fails; rfind with position 0 checks that the error
    // text starts with the port's name.
    port.SetBaudRate(12345);
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());
    std::lock_guard g(rec.m);
    ASSERT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(rec.errors[0].rfind(port.PortName() + " - ошибка ", 0), 0u);
}

TEST_F(Receiver, TheNameIsKeptWhileOpenAndAMissingPortStaysClosedSilently) {
    ASSERT_TRUE(port.Open());
    std::string name = port.PortName();
    // A new name is ignored while the port is open.
    port.SetPortName("COM200");
    EXPECT_EQ(port.PortName(), name);
    ASSERT_TRUE(port.Close());
    // A path with no device behind it keeps the port closed without any error report.
    port.SetPortName("/dev/qbx-no-such-port");
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());
    std::lock_guard g(rec.m);
    EXPECT_TRUE(rec.errors.empty());
}

} // namespace
