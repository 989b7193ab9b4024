// The main window, as the program makes it, timed where the user waits. Each measure runs in a
// child process of this program, so each starts from the same state:
// - open -> painted channel page: a configuration of N channels (500 objects, 250 channels a type)
//   opened through "Открыть" from the object page, then a click on the channel page's tab, until the
//   page is painted with the focus where the program puts it; N = 5,000, 50,000, 200,000 and
//   1,000,000 (or the counts given); then the focus into the type box, which lists the types in
//   use. A warm run first, then the median of three (one when a run takes over 5 s). Then
//   page-downs in the channel grid, each until painted. Targets: under 1 s at 200,000 and
//   time(200,000) <= 5 x time(50,000); the type box under 50 ms at 200,000.
// - the Express tree rebuilt and painted over 500 and 2,000 objects, against a QTreeWidget of the
//   same size filled from the same objects and sorted once, in rotated order after a warm run.
//   Target: under 150 ms at 2,000.
// - the idle window's CPU share over 5 s with the banner scrolling and with it stopped (target
//   under 1 % for the banner).
// - start-up to the painted main window against a plain Qt main window of the same size (a program
//   of its own, bench_ui_startup_peer): time and peak memory, alternating, a warm pair first, median
//   of five. Target: time ratio <= 1.2.
// - memory across opens: a configuration of 20,010 channels (500 objects) opened 200 times through
//   "Открыть" and the program's own file dialog, the name typed into it key by key and Enter pressed
//   once it has painted; the resident memory (and the heap in use) after 10 and after 200 opens.
//   Target: no more than 2 MB between the two.
// Run: QT_QPA_PLATFORM=offscreen taskset -c N build/bench/bench_ui [folder [all|startup|idle|express|open|
//      reopen [channels...]]] (the folder is made when missing)
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "paintwatch.h"
#include "Configmanager.h"
#include "Objectstore.h"
#include "Ubanner.h"
#include "Umain.h"
#include "Uprogram.h"
#include "cp1251.h"
#include "dialogs.h"
#include "handle.h"

extern char** environ;

namespace {

constexpr int kObjects = 500, kPerType = 250, kPageDowns = 7, kIdleSeconds = 5, kStartups = 5;
constexpr int kReopenChannels = 20000, kReopenWarm = 10, kReopens = 200;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- the child side -------------------------------------------------------------------------------

// Answers every file dialog with the path set last.
struct OnePath : TDialogService {
    std::string Path;
    int MessageBox(const std::string&, const std::string&, UINT) override { return IDOK; }
    int MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons) override { return mrYes; }
    bool FileDialog(TFileDialogRequest&, std::vector<std::string>& files) override {
        files = {Path};
        return true;
    }
};

// Runs the events until a pass paints nothing more in the watched window: what the user sees has been
// drawn.
void Settle() { Settle(gWatch.Window); }

// The program's own start, up to the shown main window.
TMainForm* StartProgram(const std::filesystem::path& folder, OnePath& dialogs) {
    Application->Initialize();
    RegisterAllDevices();
    TMainForm::SettingsPathOverride = (folder / "bench_ui.ini").string();
    SetDialogService(&dialogs);
    CreateProgramForms();
    MainForm->Show();
    gWatch.Window = HandleWidget(MainForm)->window();
    qApp->installEventFilter(&gWatch);
    Settle();
    return MainForm;
}

// A left click in the middle of a rectangle of the control's client area, as the user's click.
void Click(TWinControl* c, const TRect& r) {
    QWidget* client = ClientWidget(c);
    QPoint point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    // The widget under the point takes the click, as the window system would give it.
    QWidget* w = client->childAt(point) ? client->childAt(point) : client;
    QPointF at = w->mapFrom(client, point);
    QPointF global = client->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void ClickTab(TMainForm* m, TGwTabSheet* page) { Click(m->pcMain, m->pcMain->TabRect(page->TabIndex())); }

// A key pressed and let go in the control, as the user's keystroke.
void PressKey(TWinControl* c, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(ClientWidget(c), &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(ClientWidget(c), &up);
}

// bench_ui --open folder file small: the open series' child for one file. The user works in the
// object list, opens the file from the menu and clicks the channel page's tab: the focus passes
// through the page's first control, the type box (which lists the types in use as it takes the
// focus), to the tab strip. Then the focus goes into the type box again (by code: a click sent from
// here is not the window system's and moves no focus in Qt).
int OpenChild(const std::filesystem::path& folder, const std::string& file, const std::string& small) {
    OnePath dialogs;
    TMainForm* m = StartProgram(folder, dialogs);
    std::vector<double> open, page, box;
    bool painted = true, focused = true;
    for (int run = 0; run <= 3; ++run) {
        // From the object page with a small configuration open, so the big one is freed untimed.
        ClickTab(m, m->tsObjectControl);
        dialogs.Path = small;
        m->mmOpen->Click();
        m->gwlbObjectList->SetFocus();
        Settle();
        dialogs.Path = file;
        gWatch.Watched = ClientWidget(m->gwsgParamList);
        gWatch.WatchedPainted = false;
        auto t0 = Clock::now();
        m->mmOpen->Click();
        Settle();
        auto t1 = Clock::now();
        ClickTab(m, m->tsParamControl);
        Settle();
        auto t2 = Clock::now();
        m->gwneParamType->SetFocus();
        Settle();
        auto t3 = Clock::now();
        painted = painted && gWatch.WatchedPainted && m->pcMain->ActivePage() == m->tsParamControl;
        focused = focused && m->ActiveControl() == m->gwneParamType && m->gwneParamType->Items()->Count() > 1;
        if (run == 0) {
            if (Ms(t0, t3) > 5000)
                run = 2; // one timed run is enough to see a slow open
            continue;
        }
        open.push_back(Ms(t0, t1));
        page.push_back(Ms(t1, t2));
        box.push_back(Ms(t2, t3));
    }
    TGwStringGrid* grid = m->gwsgParamList;
    Click(grid, grid->CellRect(1, 1));
    Settle();
    auto s0 = Clock::now();
    for (int i = 0; i < kPageDowns; ++i) {
        PressKey(grid, Qt::Key_PageDown);
        Settle();
    }
    auto s1 = Clock::now();
    std::printf("%.1f %.1f %.1f %.2f %d %d %d %d %d %d\n", Median(open), Median(page), Median(box),
                Ms(s0, s1) / kPageDowns, int(painted), int(focused), grid->RowCount() - 1, grid->Row(),
                int(m->Config->Channels.Count), m->gwneParamType->Items()->Count());
    std::fflush(stdout);
    _exit(0);
}

// Answers the program's own file dialog as the user does, once it has painted: the name typed into
// its name field key by key, then Enter.
struct FileDialogUser : QObject {
    std::string Path;
    bool Painted = false;
    int Answered = 0;
    FileDialogUser() {
        qApp->installEventFilter(this);
        fLook.setInterval(5);
        QObject::connect(&fLook, &QTimer::timeout, this, [this] { Answer(); });
        fLook.start();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            qobject_cast<QFileDialog*>(static_cast<QWidget*>(o)->window()))
            Painted = true;
        return false;
    }
    void Answer() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || !Painted)
            return;
        Painted = false;
        for (QChar c : QString::fromStdString(Path)) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(name, &down);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(name, &up);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(name, &enter);
        ++Answered;
    }

private:
    QTimer fLook;
};

// The process's resident memory and the heap the program holds (what malloc has handed out and not
// taken back), in kB.
std::pair<long, long> MemoryKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return {resident * (sysconf(_SC_PAGESIZE) / 1024), long(mallinfo2().uordblks / 1024)};
}

// bench_ui --reopen folder file: the file opened again and again through the menu and the file
// dialog; prints the memory after the warm opens and after all, the opens answered and the channels
// loaded.
int ReopenChild(const std::filesystem::path& folder, const std::string& file) {
    // The offscreen platform says at each completer popup that it cannot raise it nor grab the keys.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    OnePath dialogs;
    TMainForm* m = StartProgram(folder, dialogs);
    SetDialogService(nullptr); // the program's own dialogs from here on
    FileDialogUser user;
    user.Path = file;
    std::pair<long, long> warm{};
    for (int i = 1; i <= kReopens; ++i) {
        m->mmOpen->Click();
        Settle();
        if (i == kReopenWarm)
            warm = MemoryKb();
    }
    const std::pair<long, long> last = MemoryKb();
    std::printf("%ld %ld %ld %ld %d %d\n", warm.first, warm.second, last.first, last.second, user.Answered,
                int(m->Config->Channels.Count));
    std::fflush(stdout);
    _exit(0);
}

// What a Qt developer writes over the same configuration: the objects and their signal channels
// read as the main window reads them, the items built (the texts converted, a check box on each
// channel), added at once and sorted once. The row colours the main window draws are left out.
void FillQtTree(QTreeWidget& tree, TMainForm* m) {
    auto q = [](const std::string& s) { return QString::fromStdU16String(Cp1251ToUtf16(s)); };
    tree.clear();
    QList<QTreeWidgetItem*> roots;
    for (ELEM* e = m->ObjectSnapshot.Oldest; e; e = e->Newer) {
        TObjectItem* object = static_cast<TObjectItemP*>(e)->Item;
        auto* root = new QTreeWidgetItem(QStringList{q(m->ObjectLineText(object))});
        ELEMList channels;
        object->ListSignalParams(&channels, true);
        for (ELEM* s = channels.Oldest; s; s = s->Newer) {
            TParamItem* p = static_cast<TParamItemP*>(s)->Item;
            auto* child = new QTreeWidgetItem(root, QStringList{q(p->Name)});
            child->setCheckState(0,
                                 p->ChannelType != 0 || p->ChannelIndex != 0 ? Qt::Checked : Qt::Unchecked);
        }
        while (ELEM* s = channels.Newest) {
            channels.Remove(s);
            delete s;
        }
        roots.push_back(root);
    }
    tree.addTopLevelItems(roots);
    tree.sortItems(0, Qt::AscendingOrder);
}

// bench_ui --express folder objects: the Express tree's child.
int ExpressChild(const std::filesystem::path& folder, int objects) {
    OnePath dialogs;
    TMainForm* m = StartProgram(folder, dialogs);
    // Objects with signal channels among plain ones, so the roots have children to sort beside.
    const int codes[] = {1, 1, 1, 16};
    for (int i = 0; i < objects; ++i)
        if (!m->Config->AddObject(codes[i % 4]))
            m->Config->AddObject(1);
    m->RefreshAllViews(m);
    if (!m->mmExpress->Checked())
        m->mmExpress->Click();
    ClickTab(m, m->tsChannelControlExpress);
    Settle();
    TCustomTreeView* ours = m->gwctObjectList;
    QTreeWidget peer;
    peer.setHeaderHidden(true);
    peer.resize(ClientWidget(ours)->size());
    peer.show();
    std::vector<double> tOurs, tPeer;
    for (int run = 0; run <= 5; ++run) {
        for (int side = 0; side < 2; ++side) {
            bool qt = (run + side) % 2 == 1;
            gWatch.Window = qt ? static_cast<QWidget*>(&peer) : HandleWidget(MainForm)->window();
            auto t0 = Clock::now();
            if (qt)
                FillQtTree(peer, m);
            else
                m->FillExpressTree();
            Settle();
            double t = Ms(t0, Clock::now());
            if (run > 0)
                (qt ? tPeer : tOurs).push_back(t);
        }
    }
    std::printf("%.1f %.1f %d %d\n", Median(tOurs), Median(tPeer), ours->Items()->Count(),
                int(m->ObjectSnapshot.Count));
    std::fflush(stdout);
    _exit(0);
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// bench_ui --idle folder on|off: the idle window's CPU share with the banner scrolling or stopped.
int IdleChild(const std::filesystem::path& folder, bool scrolling) {
    OnePath dialogs;
    TMainForm* m = StartProgram(folder, dialogs);
    SetBannerScrolling(m->GwLEDDisplay1, scrolling);
    Settle();
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec(); // a second to settle in
    double cpu0 = CpuSeconds();
    auto t0 = Clock::now();
    QTimer::singleShot(kIdleSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    double share = (CpuSeconds() - cpu0) * 1000 / Ms(t0, Clock::now());
    std::printf("%.3f\n", share * 100);
    std::fflush(stdout);
    _exit(0);
}

// bench_ui --startup folder: the program's start up to the painted main window, then the moment,
// the peak memory and the window's size.
int StartupChild(const std::filesystem::path& folder) {
    OnePath dialogs;
    StartProgram(folder, dialogs);
    QSize size = HandleWidget(MainForm)->window()->size();
    long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    std::printf("%lld %ld %d %d\n", now, PeakKb(), size.width(), size.height());
    std::fflush(stdout);
    _exit(0);
}

// ---- the parent side ------------------------------------------------------------------------------

std::string gSelf;

// Runs the program (this one unless named) with the arguments; returns what it printed and when it
// was started.
std::string RunChild(const std::vector<std::string>& args, Clock::time_point* started = nullptr,
                     const std::string& program = gSelf) {
    int out[2];
    if (pipe(out) != 0)
        return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (started)
        *started = Clock::now();
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (!failed)
        waitpid(pid, &status, 0);
    if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "child %s failed\n", args[0].c_str());
    return text;
}

// Saves a configuration of `channels` channels; empty, or why it could not (for the terminal).
std::string SaveConfiguration(const std::string& path, int channels) {
    configmanager c;
    for (int i = 0; i < kObjects; ++i)
        c.AddObject(1);
    for (int i = 0; i < channels; ++i) {
        TParamItem* p =
            c.NewChannel(static_cast<uint16_t>(1 + i / kPerType), static_cast<uint8_t>(1 + i % kPerType));
        p->Name = "channel " + std::to_string(i);
        p->SetBitWidth(16);
    }
    return c.SaveDatabase(path) ? std::string() : Cp1251ToUtf8(c.LastError);
}

void OpenSeries(const std::filesystem::path& folder, const std::vector<int>& counts) {
    std::string small = (folder / "bench_ui_small.cdb").string();
    SaveConfiguration(small, 0);
    std::printf("open -> painted channel page (%d objects, %d channels a type; median, ms):\n", kObjects,
                kPerType);
    double at50k = 0;
    for (int n : counts) {
        std::string file = (folder / ("bench_ui_" + std::to_string(n) + ".cdb")).string();
        if (const std::string failed = SaveConfiguration(file, n); !failed.empty()) {
            std::printf("  %d channels: save failed: %s\n", n, failed.c_str());
            continue;
        }
        double open = 0, page = 0, box = 0, scroll = 0;
        int painted = 0, focused = 0, rows = 0, row = 0, loaded = 0, types = 0;
        std::string out = RunChild({"--open", folder.string(), file, small});
        std::sscanf(out.c_str(), "%lf %lf %lf %lf %d %d %d %d %d %d", &open, &page, &box, &scroll, &painted,
                    &focused, &rows, &row, &loaded, &types);
        std::filesystem::remove(file);
        double total = open + page;
        std::printf("  %7d channels (%d on the list, %d types): open + painted page %8.1f ms (open %.1f, "
                    "page %.1f)%s; "
                    "type box focused and filled %.1f ms%s; page-down %.2f ms (%d rows, at row %d)",
                    n, loaded, types, total, open, page, painted ? "" : " [grid not painted]", box,
                    focused ? "" : " [focus or types missing]", scroll, rows, row);
        if (n == 200000)
            std::printf("; targets < 1000 and < 50");
        if (n == 50000)
            at50k = total;
        if (n == 200000 && at50k > 0)
            std::printf("; 200k / 50k = %.2f (target <= 5)", total / at50k);
        std::printf("\n");
        std::fflush(stdout);
    }
    std::filesystem::remove(small);
}

void ReopenSeries(const std::filesystem::path& folder) {
    const std::string file = (folder / "bench_ui_reopen.cdb").string();
    if (const std::string failed = SaveConfiguration(file, kReopenChannels); !failed.empty()) {
        std::printf("memory across opens: save failed: %s\n", failed.c_str());
        return;
    }
    long rss10 = 0, heap10 = 0, rss = 0, heap = 0;
    int answered = 0, loaded = 0;
    std::string out = RunChild({"--reopen", folder.string(), file});
    std::sscanf(out.c_str(), "%ld %ld %ld %ld %d %d", &rss10, &heap10, &rss, &heap, &answered, &loaded);
    std::filesystem::remove(file);
    std::printf("memory across opens (%d channels, %d objects, %d opens through the file dialog, %d "
                "answered): after %d opens RSS %.1f MB, heap %.1f MB; after %d RSS %.1f MB, heap %.1f MB; "
                "growth %.2f MB (target <= 2)\n",
                loaded, kObjects, kReopens, answered, kReopenWarm, rss10 / 1024.0, heap10 / 1024.0, kReopens,
                rss / 1024.0, heap / 1024.0, (rss - rss10) / 1024.0);
    std::fflush(stdout);
}

void ExpressSeries(const std::filesystem::path& folder) {
    std::printf(
        "Express tree rebuilt and painted (median of five, rotated with the peer after a warm run):\n");
    for (int n : {500, 2000}) {
        double ours = 0, peer = 0;
        int nodes = 0, roots = 0;
        std::string out = RunChild({"--express", folder.string(), std::to_string(n)});
        std::sscanf(out.c_str(), "%lf %lf %d %d", &ours, &peer, &nodes, &roots);
        std::printf(
            "  %4d objects (%d roots, %d nodes): %.1f ms, QTreeWidget sorted once %.1f ms, ratio %.2f%s\n", n,
            roots, nodes, ours, peer, ours / peer, n == 2000 ? "; target < 150 ms" : "");
        std::fflush(stdout);
    }
}

void IdleShares(const std::filesystem::path& folder) {
    double on = std::atof(RunChild({"--idle", folder.string(), "on"}).c_str());
    double off = std::atof(RunChild({"--idle", folder.string(), "off"}).c_str());
    std::printf("idle main window over %d s: %.2f %% of a core with the banner scrolling, %.2f %% with it "
                "stopped; the banner's share %.2f %% (target < 1 %%)\n",
                kIdleSeconds, on, off, on - off);
    std::fflush(stdout);
}

// The peer is a program of its own beside this one (bench_ui_startup_peer): a plain Qt main window
// (menu bar, pages, a list, fields and buttons, status bar) at the main window's size, started the
// same way and timed to its painted window. Ours first, untimed, gives the size.
void Startup(const std::filesystem::path& folder) {
    const std::string peer = (std::filesystem::path(gSelf).parent_path() / "bench_ui_startup_peer").string();
    std::vector<double> tOurs, tQt, mOurs, mQt;
    std::string size[2] = {"1", "1"};
    for (int run = 0; run <= kStartups; ++run) {
        for (int side = 0; side < 2; ++side) {
            bool qt = run == 0 ? side == 1 : (run + side) % 2 == 1;
            Clock::time_point started;
            std::string out = qt ? RunChild({size[0], size[1]}, &started, peer)
                                 : RunChild({"--startup", folder.string()}, &started);
            long long painted = 0;
            long kb = 0;
            int w = 0, h = 0;
            std::sscanf(out.c_str(), "%lld %ld %d %d", &painted, &kb, &w, &h);
            if (!qt) {
                size[0] = std::to_string(w);
                size[1] = std::to_string(h);
            }
            double ms = double(painted - std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             started.time_since_epoch())
                                             .count()) /
                        1e6;
            if (run > 0) {
                (qt ? tQt : tOurs).push_back(ms);
                (qt ? mQt : mOurs).push_back(double(kb) / 1024);
            }
        }
    }
    double t = Median(tOurs), tq = Median(tQt), mo = Median(mOurs), mq = Median(mQt);
    std::printf("start-up to the painted window (%sx%s, median of %d, alternating): %.1f ms, plain Qt main "
                "window %.1f ms, ratio %.2f (target <= 1.2); peak memory %.1f MB, %.1f MB, ratio %.2f\n",
                size[0].c_str(), size[1].c_str(), kStartups, t, tq, t / tq, mo, mq, mo / mq);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    gSelf = std::filesystem::canonical("/proc/self/exe").string();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--open")
        return OpenChild(args[1], args.at(2), args.at(3));
    if (args.size() >= 3 && args[0] == "--express")
        return ExpressChild(args[1], std::atoi(args[2].c_str()));
    if (args.size() >= 3 && args[0] == "--idle")
        return IdleChild(args[1], args[2] == "on");
    if (args.size() >= 3 && args[0] == "--reopen")
        return ReopenChild(args[1], args[2]);
    if (args.size() >= 2 && args[0] == "--startup")
        return StartupChild(args[1]);

    std::filesystem::path folder =
        args.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(args[0]);
    if (std::error_code error; !std::filesystem::create_directories(folder, error) && error) {
        std::fprintf(stderr, "bench_ui: cannot make the folder %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    const std::string part = args.size() > 1 ? args[1] : "all";
    std::vector<int> counts;
    for (size_t i = 2; i < args.size(); ++i)
        counts.push_back(std::atoi(args[i].c_str()));
    if (counts.empty())
        counts = {5000, 50000, 200000, 1000000};
    Application->Initialize();
    RegisterAllDevices();
    if (part == "all" || part == "startup")
        Startup(folder);
    if (part == "all" || part == "idle")
        IdleShares(folder);
    if (part == "all" || part == "express")
        ExpressSeries(folder);
    if (part == "all" || part == "open")
        OpenSeries(folder, counts);
    if (part == "all" || part == "reopen")
        ReopenSeries(folder);
    return 0;
}
