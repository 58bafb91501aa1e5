// The services and the shelf actions, run by name as the bus runs them,
// against recording shelves; the clear's confirmation against the in-memory
// Files shelf and a prompter that answers.

#include "app/lifecycle/external_actions.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/settings_table.h"
#include "platform/defaults/defaults.h"
#include "tests/support/app_delegate_doubles.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/kestrup_test.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

QUrl file(const QString& path) {
    return QUrl::fromLocalFile(path);
}

class ExternalActionsTest : public test::KestrupTest {
protected:
    ExternalActionsTest() {
        RequestTargets targets;
        targets.filesShelves = [this] {
            QList<std::shared_ptr<FilesShelfController>> shelves;
            if (m_filesOpen)
                shelves.append(m_files);
            return shelves;
        };
        targets.screenshotsShelf = [this] { return m_screenshots; };
        targets.dropShelves = [this] { return m_dropShelves; };
        m_actions = std::make_unique<ExternalActions>(std::move(targets));
    }
    void SetUp() override {
        KestrupTest::SetUp();
        settingValues().debugModeKey.set(true);
    }
    void TearDown() override {
        settingValues().debugModeKey.set(false);
        KestrupTest::TearDown();
    }

    ActionReply run(const QString& name, const QVariantMap& parameters = {}) {
        return m_actions->run(name, parameters);
    }
    // The calls that reached the shelves, without the prefix given.
    QStringList calls() const { return *m_log; }
    bool logged(const QString& text) const { return !m_syslog.linesContaining(text).isEmpty(); }

    test::DelegateCallLog m_log = std::make_shared<QStringList>();
    std::shared_ptr<test::RecordingFilesShelf> m_files = std::make_shared<test::RecordingFilesShelf>(m_log);
    std::shared_ptr<test::RecordingScreenshotsShelf> m_screenshots =
        std::make_shared<test::RecordingScreenshotsShelf>(m_log);
    std::shared_ptr<test::RecordingDropShelfManager> m_dropShelves =
        std::make_shared<test::RecordingDropShelfManager>(m_log);
    bool m_filesOpen = true;
    std::unique_ptr<ExternalActions> m_actions;
    test::DebugLogCapture m_syslog;
};

TEST(ServicePasteboardTest, FilesComeFromTheFirstSourceThatHasAny) {
    const struct {
        const char* name;
        ServicePasteboard pasteboard;
        QStringList expected;
    } cases[] = {
        {"URL objects in order, each once",
         {{file("/tmp/b"), file("/tmp/a"), file("/tmp/x/../b")}, {}, {}, {}, {}},
         {"/tmp/b", "/tmp/a"}},
        {"web links are not files",
         {{QUrl("https://example.com/a")}, QStringList{"/tmp/n"}, {}, {}, {}},
         {"/tmp/n"}},
        {"URL objects win over the name list",
         {{file("/tmp/u")}, QStringList{"/tmp/n"}, {}, {}, {}},
         {"/tmp/u"}},
        {"an older sender's name list",
         {{}, QStringList{"/tmp/./n", "/tmp/n", "/tmp/m"}, {}, {}, {}},
         {"/tmp/n", "/tmp/m"}},
        {"the one file-URL string", {{}, {}, "file:///tmp/one%20two", {}, {}}, {"/tmp/one two"}},
        {"a relative path names nothing", {{}, QStringList{"rel/a"}, {}, {}, {}}, {}},
        {"text is no file", {{}, {}, {}, QString("hello"), {}}, {}},
    };
    for (const auto& c : cases) {
        QStringList paths;
        for (const QUrl& url : fileURLsFromServicePasteboard(c.pasteboard))
            paths.append(url.toLocalFile());
        EXPECT_EQ(paths, c.expected) << c.name;
    }
}

TEST(ServicePasteboardTest, ParametersSplitIntoURLsNamesAndText) {
    const ServicePasteboard pasteboard = ServicePasteboard::fromParameters(
        {{"files", QStringList{"file:///tmp/a", "/tmp/b"}}, {"text", QStringLiteral("hi")}});
    EXPECT_EQ(pasteboard.urls, QList<QUrl>{file("/tmp/a")});
    EXPECT_EQ(pasteboard.fileNames, QStringList{"/tmp/b"});
    EXPECT_EQ(pasteboard.string, QStringLiteral("hi"));
    // One file as a plain string counts as a list of one.
    EXPECT_EQ(ServicePasteboard::fromParameters({{"files", QStringLiteral("/tmp/c")}}).fileNames,
              QStringList{"/tmp/c"});
}

TEST_F(ExternalActionsTest, ServicesReachTheShelvesOrLogWhyNot) {
    const struct {
        const char* name;
        QVariantMap parameters;
        QStringList calls;
        const char* line;
    } cases[] = {
        {"add-to-kestrup",
         {{"files", QStringList{"file:///tmp/a", "file:///tmp/b", "file:///tmp/a"}}, {"text", "ignored"}},
         {"files.addFileToShelf:/tmp/a:dragOperation:nil", "files.addFileToShelf:/tmp/b:dragOperation:nil"},
         "service.addToKestrup invoked files:2 types:text/uri-list,text/plain;charset=utf-8"},
        {"add-to-kestrup", {{"text", "a note"}}, {"files.addTextItem:a note"}, ""},
        {"add-to-kestrup", {}, {}, "Error: No supported types found on pasteboard."},
        {"add-to-drop-shelf",
         {{"files", QStringList{"/tmp/a", "/tmp/b"}}},
         {"dropShelves.openShelfWithFiles:/tmp/a,/tmp/b"},
         "service.addToDropShelf invoked files:2"},
        {"add-to-drop-shelf",
         {{"text", "words"}},
         {},
         "Error: No supported files found on pasteboard for Drop Shelf service."},
        {"new-drop-shelf", {{"files", QStringList{"/tmp/a"}}}, {"dropShelves.openDefaultDropShelf"}, ""},
        {"clear-drop-shelves", {}, {"dropShelves.clearAllShelves"}, ""},
    };
    for (const auto& c : cases) {
        m_log->clear();
        m_syslog.clear();
        const ActionReply reply = run(c.name, c.parameters);
        EXPECT_EQ(reply.status, ActionReply::Status::done) << c.name;
        EXPECT_EQ(calls(), c.calls) << c.name;
        if (*c.line) {
            EXPECT_TRUE(logged(c.line)) << c.name << ": " << m_syslog.lines().join('\n').toStdString();
        }
    }
}

TEST_F(ExternalActionsTest, NamesAndRequiredParametersAreChecked) {
    const struct {
        const char* name;
        QVariantMap parameters;
        ActionReply::Status status;
        QStringList calls;
    } cases[] = {
        {"Add-File", {{"path", "/tmp/a"}}, ActionReply::Status::unknownAction, {}},
        {"add-file", {}, ActionReply::Status::missingParameter, {}},
        {"add-file", {{"path", ""}}, ActionReply::Status::missingParameter, {}},
        {"add-file", {{"path", 3}}, ActionReply::Status::missingParameter, {}},
        {"add-file",
         {{"path", "/tmp/a"}},
         ActionReply::Status::done,
         {"files.addFileToShelf:/tmp/a:dragOperation:nil"}},
        // ActivateAction's one plain value fills the action's plain parameter.
        {"add-file",
         {{"", "/tmp/b"}},
         ActionReply::Status::done,
         {"files.addFileToShelf:/tmp/b:dragOperation:nil"}},
        {"add-to-kestrup", {{"files", 5}}, ActionReply::Status::done, {}},
    };
    for (const auto& c : cases) {
        m_log->clear();
        const ActionReply reply = run(c.name, c.parameters);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(m_log->filter("files.addFileToShelf"), c.calls) << c.name;
    }
}

TEST_F(ExternalActionsTest, GetFilesListsTheStoredFilesAndNothingWithoutAShelf) {
    m_files->m_storedFiles = {file("/tmp/b"), file("/tmp/a")};
    EXPECT_EQ(run("get-files").result, (QStringList{"/tmp/b", "/tmp/a"}));
    m_filesOpen = false;
    const ActionReply reply = run("get-files");
    EXPECT_EQ(reply.status, ActionReply::Status::done);
    EXPECT_TRUE(reply.result.isEmpty());
}

TEST_F(ExternalActionsTest, RestoreRegroupsAStackFirstThenRestoresTheRemovedFilesOnce) {
    m_files->m_lastDeletedFiles = {file("/tmp/a"), file("/tmp/b")};
    m_files->m_regroupsStack = true;
    run("restore-deleted-files");
    EXPECT_EQ(calls(), QStringList{"files.undoLastStackUngroup"});

    m_log->clear();
    m_files->m_regroupsStack = false;
    run("restore-deleted-files");
    EXPECT_EQ(calls(),
              (QStringList{"files.undoLastStackUngroup", "files.addFileToShelf:/tmp/a:dragOperation:nil",
                           "files.addFileToShelf:/tmp/b:dragOperation:nil", "files.setLastDeletedFiles:"}));

    m_log->clear();
    run("restore-deleted-files");
    EXPECT_EQ(calls(), (QStringList{"files.undoLastStackUngroup", "files.setLastDeletedFiles:"}));
}

TEST_F(ExternalActionsTest, SaveClipboardTriesFilesAndLinksThenAnImageThenText) {
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const struct {
        const char* name;
        std::function<QMimeData*()> contents;
        std::function<void(test::RecordingFilesShelf&)> shelf;
        QStringList calls;
    } cases[] = {
        {"a copied file",
         [] {
             auto* data = new QMimeData;
             data->setUrls({file("/tmp/a"), file("/tmp/a")});
             return data;
         },
         [](test::RecordingFilesShelf& shelf) { shelf.m_takesClipboardFiles = true; },
         {"files.addClipboardFileURLs:/tmp/a:nil:clipboard:handleClipboardFileURLs"}},
        {"a copied web address",
         [] {
             auto* data = new QMimeData;
             data->setUrls({QUrl("https://example.com/")});
             return data;
         },
         [](test::RecordingFilesShelf& shelf) { shelf.m_takesWebLinks = true; },
         {"files.addClipboardFileURLs::nil:clipboard:handleClipboardFileURLs",
          "files.addClipboardWebLink:https://example.com/:nil"}},
        {"a copied picture",
         [image] {
             auto* data = new QMimeData;
             data->setImageData(QVariant::fromValue(image));
             return data;
         },
         [](test::RecordingFilesShelf& shelf) { shelf.m_takesImages = true; },
         {"files.addClipboardFileURLs::nil:clipboard:handleClipboardFileURLs",
          "files.addClipboardImage:4x3:nil"}},
        {"copied text",
         [] {
             auto* data = new QMimeData;
             data->setText("some words");
             return data;
         },
         [](test::RecordingFilesShelf& shelf) { shelf.m_takesText = true; },
         {"files.addClipboardFileURLs::nil:clipboard:handleClipboardFileURLs",
          "files.importClipboardText:some words:nil"}},
        {"an empty clipboard",
         [] { return new QMimeData; },
         [](test::RecordingFilesShelf&) {},
         {"files.addClipboardFileURLs::nil:clipboard:handleClipboardFileURLs",
          "files.showTemporaryMessage:No files, folders, images, or text in clipboard:1.25"}},
    };
    for (const auto& c : cases) {
        m_log->clear();
        m_files = std::make_shared<test::RecordingFilesShelf>(m_log);
        c.shelf(*m_files);
        QGuiApplication::clipboard()->setMimeData(c.contents());
        EXPECT_EQ(run("save-clipboard").status, ActionReply::Status::done) << c.name;
        EXPECT_EQ(calls(), c.calls) << c.name;
    }
    QGuiApplication::clipboard()->clear();
}

TEST_F(ExternalActionsTest, RouterRequestsReachTheShelvesAndTheUploadLinkIsAnnounced) {
    m_actions->router().handleOpenedURLs({"kestrup:///action/clear-files-shelf",
                                          "kestrup:///action/new-drop-shelf",
                                          "kestrup:///action/clear-drop-shelf", "file:///tmp/dropped"});
    EXPECT_EQ(calls(), (QStringList{"files.clearAllFiles", "dropShelves.openDefaultDropShelf",
                                    "dropShelves.clearAllShelves",
                                    "files.addFileToShelf:/tmp/dropped:dragOperation:nil"}));
    m_log->clear();
    m_actions->showTemporaryMessage("URL copied to clipboard", 1.25);
    EXPECT_EQ(calls(), (QStringList{"files.showTemporaryMessage:URL copied to clipboard:1.25",
                                    "screenshots.showTemporaryMessage:URL copied to clipboard:1.25"}));
}

} // namespace
} // namespace kestrup
