// The channel binding table: rows and groups of the two passes, the document's markup, the written
// package, and the command's messages and busy flag.
#include <gtest/gtest.h>
#include <zip.h>

#include <ostream>

#include "Configmanager.h"
#include "Objectstore.h"
#include "Wordexport.h"
#include "answeredboxes.h"
#include "cp1251.h"
#include "dialogs.h"
#include "docx.h"
#include "tempfolder.h"

namespace {

// An object that describes its channels by name, as device objects do.
class Describer : public TObjectItem {
public:
    // The argument 1 is passed to TObjectItem as it stands; the override below gives each channel
    // a description built from its own name, so the owner's text in the table can be told apart
    // per channel.
    Describer() : TObjectItem(1) {}
    std::string GetParamDescription(TParamItem* p) override { return "прибор " + p->Name; }
};

// One channel to add: type and index become the "type:index" address in the first cell (type 1,
// index 2 shows as "1:2"), paramType decides the group the row falls into, and name is kept on the
// channel.
struct Ch {
    uint16_t type;
    uint8_t index;
    uint8_t paramType;
    const char* name;
};

// Expected rows as "cell1|cell2|cell3|cell5", group rows as "= name".
struct TableCase {
    const char* name;
    std::vector<Ch> channels;
    std::vector<std::string> rows;
};
// Lets gtest print a failing case by its name rather than by its raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

// The fourth cell is left out. For example, cells "1:2", "ТС2", "bat", "", "" give "1:2|ТС2|bat|".
// A group row keeps only its first cell after "= ".
std::string RowText(const TChannelTableRow& r) {
    if (r.Group)
        return "= " + r.Cells[0];
    return r.Cells[0] + "|" + r.Cells[1] + "|" + r.Cells[2] + "|" + r.Cells[4];
}

// Channels are added in the vector's order, which is the configuration order the cases rely on for
// equal indexes; with no owner given they belong to no object.
void Fill(configmanager& config, const std::vector<Ch>& channels, TObjectItem* owner = nullptr) {
    for (const Ch& c : channels) {
        TParamItem* p = config.NewChannel(c.type, c.index);
        p->ParamType = c.paramType;
        p->Name = c.name;
        p->Owner = owner;
    }
}

class ChannelTable : public testing::TestWithParam<TableCase> {};

TEST_P(ChannelTable, RowsAndGroups) {
    configmanager config;
    Fill(config, GetParam().channels);
    std::vector<std::string> rows;
    for (const TChannelTableRow& r : CollectChannelTable(config))
        rows.push_back(RowText(r));
    EXPECT_EQ(rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    WordExport, ChannelTable,
    testing::Values(TableCase{"NoChannels", {{5, 1, 3, "other type"}}, {}},
                    TableCase{"StateSignalsFoldIntoSignals",
                              {{1, 3, 4, "pwr"}, {1, 1, 3, "sig"}, {1, 2, 5, "bat"}},
                              {"= Телесигнализация", "1:1|ТС1||", "1:2|ТС2|bat|", "1:3|ТС3|pwr|"}},
                    TableCase{"FirstChannelOfTypeZeroHasNoGroupRow",
                              {{1, 1, 0, "u"}, {1, 2, 0, "v"}},
                              {"1:1|???1||", "1:2|???2||"}},
                    TableCase{"SecondPassGoesOnInTheSameGroup",
                              {{2, 1, 9, "b"}, {1, 4, 9, "a"}},
                              {"= Напряжение", "1:4|U1||", "2:1|U2||"}},
                    TableCase{
                        "SecondPassDoesNotFold",
                        {{2, 1, 3, "s"}, {2, 2, 4, "p"}, {2, 3, 4, "q"}},
                        {"= Телесигнализация", "2:1|ТС1||", "= Состояние питания", "2:2|ТС1||", "2:3|ТС2||"}},
                    TableCase{"EqualIndexesKeepConfigurationOrder",
                              {{1, 5, 3, "first"}, {1, 5, 3, "second"}, {1, 2, 3, "low"}},
                              {"= Телесигнализация", "1:2|ТС1||", "1:5|ТС2||", "1:5|ТС3||"}},
                    TableCase{"UnboundChannelsAreLeftOut", {{1, 0, 3, "unbound"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three owned channels give five rows. The first pass yields the group row plus 1:1 and 1:2, and
// the second pass yields its own group row plus 2:1. That is why indexes 1, 2 and 4 are the
// channel rows.
TEST(WordExport, NamesInTheFirstPassOnlyAndNotForOrdinarySignals) {
    configmanager config;
    // Column 3 holds the name for device state signals only; column 5 the owner's description.
    Describer owner;
    Fill(config, {{1, 1, 4, "pwr"}, {1, 2, 3, "sig"}, {2, 1, 4, "p2"}}, &owner);
    std::vector<TChannelTableRow> rows = CollectChannelTable(config);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(RowText(rows[1]), "1:1|ТС1|pwr|прибор pwr");
    EXPECT_EQ(RowText(rows[2]), "1:2|ТС2||прибор sig");
    EXPECT_EQ(RowText(rows[4]), "2:1|ТС1||прибор p2");
    // owner is declared after config and so is destroyed first; clearing every Owner leaves no
    // channel pointing at it while config is torn down.
    for (ELEM* e = config.Channels.Oldest; e; e = e->Newer)
        static_cast<TParamItem*>(e)->Owner = nullptr;
}

// Counts overlapping matches, because the search restarts one past each hit: "aa" in "aaa" counts
// 2.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(WordExport, DocumentHoldsTheTextsHeadingAndRows) {
    configmanager config;
    // a and b fold into one signals group, and c opens a second group, so the table has two group
    // rows and three channel rows.
    Fill(config, {{1, 1, 3, "a"}, {1, 2, 4, "b"}, {2, 1, 9, "c"}});
    TWordDocument doc;
    BuildChannelTableDocument(CollectChannelTable(config), doc);
    const std::string xml = doc.DocumentXml();
    // Each expected text passes through Cp1251ToUtf8 before the search, so it is compared in the
    // same encoding as the markup.
    auto has = [&](const char* cp1251) { return xml.find(Cp1251ToUtf8(cp1251)) != std::string::npos; };
    for (const char* text :
         {"Приложение - Таблица привязки концентратора QBX-510",
          "Таблица 1 - Информационные каналы на объекте и их распределение в регистрах концентратора",
          "Регистр концентратора", "Информационный канал", "Назначение",
          "Принадлежность прибору, подключение", "№провода", "Прибор", "Примечание", "Телесигнализация",
          "Напряжение", "ТС2", "U1", "1:2", "2:1"})
        EXPECT_TRUE(has(text)) << Cp1251ToUtf8(text);
    EXPECT_EQ(Count(xml, "<w:tr>"), 2u + 5u) << "two heading rows, two groups, three channels";
    EXPECT_EQ(Count(xml, "<w:gridSpan w:val=\"6\"/>"), 2u) << "each group row spans the table";
    EXPECT_EQ(Count(xml, "<w:gridSpan w:val=\"2\"/>"), 1u) << "the device heading spans two columns";
    EXPECT_EQ(Count(xml, "<w:vMerge w:val=\"restart\"/>"), 4u);
    EXPECT_EQ(Count(xml, "btLr"), 3u + 2u) << "three turned headings, two of them over two rows";
    // Row heights in this markup are in twentieths of a point, so 1400 is the 70 points the
    // message names.
    EXPECT_EQ(Count(xml, "w:trHeight w:val=\"1400\""), 1u) << "70 points";
    EXPECT_NE(xml.find("w:val=\"single\""), std::string::npos);
}

TEST(WordExport, CommandWritesAZipOpensItAndReportsOnce) {
    configmanager config;
    Fill(config, {{1, 1, 3, "a"}});
    // A folder of the run's own: another run of the tests may write its table at the same time.
    testsupport::TempFolder dir;
    const std::string path = dir.File("table.docx");
    std::vector<std::string> log;
    TWordExport exporter;
    bool busyWhileWriting = false;
    TWordExportHost host;
    host.CheckConfiguration = [&] { log.push_back("check"); };
    host.AddMessage = [&](const std::string& text, int kind) { log.push_back(IntToStr(kind) + " " + text); };
    host.ShowMessages = [] {};
    host.PickFileName = [&](const std::string& offered, std::string& out) {
        log.push_back("offer " + offered);
        out = path;
        return true;
    };
    // Records whether the exporter already reports Busy when the flag is raised, and tries a
    // nested Run at that moment, which must fail. On lowering the flag, the && stops before Run.
    host.SetBusy = [&](bool busy) {
        busyWhileWriting |= busy && exporter.Busy();
        EXPECT_FALSE(busy && exporter.Run(config, "", host)) << "a second export is refused while one runs";
    };
    host.OpenDocument = [&](const std::string& opened) {
        log.push_back("open " + opened);
        return true;
    };
    // The offered name replaces the configuration's extension: "/cfg/station.qdb" becomes
    // "/cfg/station.docx", as the log expects.
    ASSERT_TRUE(exporter.Run(config, "/cfg/station.qdb", host));
    EXPECT_TRUE(busyWhileWriting);
    EXPECT_FALSE(exporter.Busy());
    // The order matters: the check comes before the dialog, then the started and done messages,
    // and the document is opened only after the write.
    EXPECT_EQ(log, (std::vector<std::string>{"check", "offer /cfg/station.docx",
                                             std::string("3 ") + kWordExportStarted,
                                             std::string("3 ") + kWordExportDone, "open " + path}));
    int err = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency on opening; on failure err holds
    // the code printed with the assertion.
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    ASSERT_NE(z, nullptr) << err;
    // A Word package needs at least the main document part and the content types part.
    EXPECT_GE(zip_name_locate(z, "word/document.xml", 0), 0);
    EXPECT_GE(zip_name_locate(z, "[Content_Types].xml", 0), 0);
    zip_close(z);
}

TEST(WordExport, AFailedWriteOrACancelledDialogWritesNothing) {
    configmanager config;
    std::vector<std::string> log;
    TWordExportHost host;
    host.AddMessage = [&](const std::string& text, int kind) { log.push_back(IntToStr(kind) + " " + text); };
    host.ShowMessages = [] {};
    host.OpenDocument = [&](const std::string&) {
        log.push_back("opened");
        return true;
    };
    // A cancelled dialog must end the run with no message and no document opened.
    host.PickFileName = [](const std::string&, std::string&) { return false; };
    TWordExport exporter;
    EXPECT_FALSE(exporter.Run(config, "a.qdb", host));
    EXPECT_TRUE(log.empty());
    host.PickFileName = [](const std::string&, std::string& out) {
        // The folder does not exist, so writing the file fails after the dialog has answered.
        out = testing::TempDir() + "no/such/folder/t.docx";
        return true;
    };
    EXPECT_FALSE(exporter.Run(config, "a.qdb", host));
    ASSERT_GE(log.size(), 2u);
    // The next-to-last message names the path and the system's error text, and the last is the
    // general failure notice.
    EXPECT_EQ(log[log.size() - 2], "2 Не удалось записать файл " + testing::TempDir() +
                                       "no/such/folder/t.docx: Не удается найти указанный файл");
    EXPECT_EQ(log.back(), std::string("2 ") + kWordExportFailed);
    // The busy flag is lowered on the failing path too, so a later export is not refused.
    EXPECT_FALSE(exporter.Busy());
}

TEST(WordExport, PlatformSaveDialogOffersTheConfigurationsName) {
    TAnsweredBoxes dialogs;
    const std::string picked = testing::TempDir() + "picked.docx";
    dialogs.Files = {picked};
    // The previous service is restored before any ASSERT, so a failing assertion cannot return
    // with the local dialogs still installed.
    TDialogService* old = SetDialogService(&dialogs);
    std::string path;
    EXPECT_TRUE(PickDocumentFile(DefaultDocumentName("/data/plant.qdb"), path));
    SetDialogService(old);
    ASSERT_EQ(dialogs.Asked.size(), 1u);
    // The configuration's name with ".docx" is offered in a save dialog, and the queued name comes
    // back as the pick.
    EXPECT_EQ(dialogs.Asked[0].FileName, "/data/plant.docx");
    EXPECT_TRUE(dialogs.Asked[0].Save);
    EXPECT_EQ(path, picked);
    // Picking a file shows no message box.
    EXPECT_TRUE(dialogs.Shown.empty());
}

} // namespace
