#pragma once

// A Files shelf controller over a test HOME whose storage base is
// "~/Downloads", with the settings of the item store set per test and put
// back afterwards, and services that record the outside calls of adding and
// removing (keys held, optimiser, WebP conversion, file history, thumbnails).

#include "app/files-shelf/files_window_controller.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/recording_files_window_services.h"

#include <QDir>
#include <QFile>

#include <atomic>

namespace kestrup::test {

class StoreServices : public RecordingFilesWindowServices {
public:
    Qt::KeyboardModifiers m_modifiers;
    std::atomic<bool> m_optimiserAvailable{true};
    std::atomic<bool> m_cloudReadSucceeds{true};
    std::atomic<int> m_cloudReads{0};
    QList<QUrl> m_optimised;
    QList<QUrl> m_converted;
    QList<QUrl> m_thumbnailsRemoved;

    Qt::KeyboardModifiers currentKeyboardModifiers() const override { return m_modifiers; }
    void saveFileHistory(FilesWindowController&) override { m_calls.append("saveFileHistory"); }
    void removeThumbnail(const QUrl& url) override { m_thumbnailsRemoved.append(url); }
    bool isImageOptimiserAvailable() override { return m_optimiserAvailable.load(); }
    void optimiseFiles(FilesWindowController&, const QList<QUrl>& urls) override { m_optimised += urls; }
    void convertWebPToPNG(FilesWindowController&, const QUrl& url) override { m_converted.append(url); }
    bool readCloudItem(const QUrl&) override {
        ++m_cloudReads;
        return m_cloudReadSucceeds.load();
    }
};

class FilesShelfStoreFixture : public KestrupTest {
public:
    void SetUp() override {
        KestrupTest::SetUp();
        SettingValues& v = settingValues();
        v.filesFolderURL.set(QUrl::fromLocalFile(home() + "/Downloads"));
        v.notesFolderURL.set(QUrl::fromLocalFile(home() + "/Downloads"));
        RuntimeValues::shared().setStoredShelfApps({});
        setAreaCount(1);
        m_controller = std::make_unique<FilesWindowController>(m_services);
    }

    void TearDown() override {
        m_controller.reset();
        SettingValues& v = settingValues();
        for (SettingValueBase* value : std::initializer_list<SettingValueBase*>{
                 &v.storeFilesAsReferencePref, &v.MoveFilesOnDragInPref, &v.moveOriginalItemToShelfPref,
                 &v.enableAppDrawerPref, &v.maxFilesCount, &v.autoOptimisePref, &v.convertWebpPref,
                 &v.deleteCopiesAfterRemovalPref, &v.generateThumbnailsPref,
                 &v.filesShelfDragDropAreasEnabledPref, &v.filesShelfDragDropAreaActivesPref})
            value->resetForTesting();
        v.filesFolderURL.resetForTesting();
        v.notesFolderURL.resetForTesting();
        RuntimeValues::shared().setStoredShelfApps({});
        KestrupTest::TearDown();
    }

    // 1 switches file areas off; 2 or 3 switches that many on.
    static void setAreaCount(int count) {
        settingValues().filesShelfDragDropAreasEnabledPref.set(count > 1);
        settingValues().filesShelfDragDropAreaActivesPref.set({true, count > 1, count > 2});
    }

    QString storage() const { return home() + "/Downloads/.Kestrup/Files"; }
    // Records every relayout request (its source, "!" when forced) and every
    // short message, each of which must stay its 1.25 s.
    void recordRelayoutsAndMessages() {
        c().setRelayoutRecorder([this](const FilesWindowController::RelayoutRequest& request) {
            m_relayouts << request.m_source + (request.m_overrideFlag ? "!" : "");
        });
        c().m_dropShelfMessageBannerHandler = [this](const QString& text, std::optional<double> duration,
                                                     bool) {
            m_messages << text;
            EXPECT_EQ(duration, 1.25) << text.toStdString();
        };
    }
    // Files on disk under `names`, in "Work/".
    QList<QUrl> files(const QStringList& names) {
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(fileURL("Work/" + name, name.toUtf8()));
        return urls;
    }
    QUrl fileURL(const QString& relative, const QByteArray& contents = "x") const {
        return QUrl::fromLocalFile(writeFile(relative, contents));
    }
    QUrl noteURL(const QString& name) const { return fileURL("Downloads/.Kestrup/Notes/" + name); }
    FilesWindowController& c() { return *m_controller; }

    std::shared_ptr<StoreServices> m_services = std::make_shared<StoreServices>();
    std::unique_ptr<FilesWindowController> m_controller;
    QStringList m_relayouts;
    QStringList m_messages;
};

} // namespace kestrup::test
