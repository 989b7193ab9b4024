// Streams and threads: files, memory, string lists through streams; thread life cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "classes.h"
#include "tempfolder.h"

namespace {

// Each test gets its own folder; path names a file in it that does not exist until a test opens it
// with fmCreate.
struct TempFile {
    testsupport::TempFolder folder{"rtl-stream-"};
    std::string path = folder.File("stream.bin");
};

} // namespace

TEST(Stream, FileAndMemoryBehaveAlike) {
    TempFile tf;
    TFileStream file(tf.path, fmCreate);
    TMemoryStream mem;
    // The same steps run on a file stream and a memory stream, so both kinds must give the same
    // answers.
    for (TStream* s : {static_cast<TStream*>(&file), static_cast<TStream*>(&mem)}) {
        s->WriteBuffer("hello world", 11);
        EXPECT_EQ(s->Size(), 11);
        EXPECT_EQ(s->Position(), 11);
        s->SetPosition(6);
        char buf[16] = {};
        // Position 6 leaves 5 of the 11 bytes, so Read answers 5 rather than 16, and the zeroed
        // buffer ends "world" as a C string.
        EXPECT_EQ(s->Read(buf, 16), 5);
        EXPECT_STREQ(buf, "world");
        EXPECT_EQ(s->Read(buf, 1), 0);
        // At the end Read answers 0 without throwing, but ReadBuffer needs every byte asked for,
        // so one missing byte raises EReadError.
        EXPECT_THROW(s->ReadBuffer(buf, 1), EReadError);
        s->SetSize(5);
        EXPECT_EQ(s->Size(), 5);
        // Shrinking to 5 pulls the position, which was 11, back to the new end.
        EXPECT_EQ(s->Position(), 5);
        s->Seek(-2, soEnd);
        // Seeking -2 from the end of "hello" lands at 3, so the 4 bytes replace "lo" and grow the
        // stream to 7: "hel" + "LOs!".
        s->WriteBuffer("LOs!", 4);
        s->SetPosition(0);
        std::string all(size_t(s->Size()), '\0');
        s->ReadBuffer(all.data(), int(all.size()));
        EXPECT_EQ(all, "helLOs!");
    }
}

TEST(Stream, OpenErrors) {
    TempFile tf;
    // The file has not been created yet, so opening it to read fails.
    EXPECT_THROW(TFileStream(tf.path, fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(tf.path + "/x/y", fmCreate), EFCreateError);
    // A directory cannot be opened as a file stream.
    EXPECT_THROW(TFileStream(std::filesystem::temp_directory_path().string(), fmOpenRead), EFOpenError);
    {
        // The writer's scope closes the file before r opens it.
        TFileStream w(tf.path, fmCreate);
        w.WriteBuffer("abc", 3);
    }
    TFileStream r(tf.path, fmOpenRead | fmShareDenyNone);
    // A stream opened only for reading rejects writes.
    EXPECT_THROW(r.WriteBuffer("x", 1), EWriteError);
    TMemoryStream m;
    m.LoadFromFile(tf.path);
    EXPECT_EQ(m.Bytes(), "abc");
}

TEST(Stream, StringListsThroughStreams) {
    TStringStream in("skip\r\nЁж\nb\r\n");
    in.SetPosition(6); // from the position on
    TStringList l;
    l.LoadFromStream(&in);
    // Both "\r\n" and "\n" end a line, and the final line break adds no empty line.
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l[0], "Ёж");
    TStringStream out;
    l.SaveToStream(&out);
    // SaveToStream ends every line with "\r\n", whatever ending it had when loaded.
    EXPECT_EQ(out.DataString(), "Ёж\r\nb\r\n");
    TStringStream copy;
    EXPECT_EQ(copy.CopyFrom(&out, 0), 7);
    EXPECT_EQ(copy.DataString(), out.DataString());
}

namespace {

class Counter : public TThread {
public:
    // Atomic because the test thread polls it while Execute increments it.
    std::atomic<int> loops{0};
    bool fail = false;

protected:
    void Execute() override {
        if (fail)
            throw EInOutError("port gone", 5);
        while (!Terminated()) {
            ++loops;
            std::this_thread::yield();
        }
        ReturnValue = 7;
    }
};

// Tells what its Execute saw through state that outlives the object: that it ran, and that it
// returned on seeing its termination.
class Watched : public TThread {
public:
    struct Seen {
        std::atomic<bool> running{false};
        std::atomic<bool> returned{false};
    };
    explicit Watched(Seen& seen) : fSeen(seen) {}

protected:
    void Execute() override {
        Seen& seen = fSeen; // read now: this part is destroyed before TThread's destructor runs
        seen.running = true;
        while (!Terminated())
            std::this_thread::yield();
        seen.returned = true;
    }

private:
    Seen& fSeen;
};

} // namespace

TEST(Thread, StartTerminateWaitFor) {
    Counter t;
    EXPECT_TRUE(t.Suspended());
    int terminated = 0;
    std::vector<std::string> routed;
    TThread::SetSynchronizeHandler([&](const std::function<void()>& f) {
        routed.push_back("sync");
        f();
    });
    t.OnTerminate = [&](TObject* s) {
        EXPECT_EQ(s, &t);
        ++terminated;
    };
    t.Start();
    while (t.loops < 10)
        std::this_thread::yield();
    t.Terminate();
    // WaitFor blocks until Execute returns, then answers the ReturnValue it set.
    EXPECT_EQ(t.WaitFor(), 7);
    EXPECT_TRUE(t.Finished());
    EXPECT_EQ(terminated, 1);
    // OnTerminate went through the synchronize handler exactly once.
    EXPECT_EQ(routed.size(), 1u);
    // The handler is process-wide, so it is cleared for later tests.
    TThread::SetSynchronizeHandler(nullptr);
}

TEST(Thread, ExceptionInExecuteIsKept) {
    Counter t;
    t.fail = true;
    t.Start();
    t.WaitFor();
    // An exception thrown by Execute does not leave the thread: it is kept in FatalException, and
    // WaitFor returns normally.
    ASSERT_TRUE(t.FatalException);
    try {
        std::rethrow_exception(t.FatalException);
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message, "port gone");
        EXPECT_EQ(e.ErrorCode, 5);
    }
}

// The destructor ends a thread still in its loop, and waits for it: the loop saw its termination and
// returned before the object went.
TEST(Thread, DestructorStopsARunningThread) {
    Watched::Seen seen;
    auto* t = new Watched(seen);
    t->Start();
    // Waiting here makes the destructor meet a thread already in its loop, not one that has yet to
    // start.
    while (!seen.running)
        std::this_thread::yield();
    delete t;
    EXPECT_TRUE(seen.returned);
}

TEST(Thread, SynchronizeWithoutAHandlerMayNest) {
    int depth = 0;
    TThread::Synchronize([&] {
        TThread::Synchronize([&] { ++depth; }); // hung on a plain mutex before
        ++depth;
    });
    // A depth of 2 shows the inner call ran inline without blocking.
    EXPECT_EQ(depth, 2);
}
