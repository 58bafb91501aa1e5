// The sections of the settings window and the support mail.

#include "app/settings/preferences_section.h"
#include "app/settings/support_mail.h"
#include "platform/capabilities/capabilities.h"
#include "tests/settings/settings_test_support.h"
#include "tests/support/recording_workspace.h"

#include <QCoreApplication>

namespace kestrup::test {
namespace {

TEST(PreferencesSectionTest, KeepsItsNumbersTitlesAndSymbolsInDeclarationOrder) {
    struct Expected {
        PreferencesSection section;
        int rawValue;
        const char* title;
        const char* symbol;
        const char* selectedSymbol;
    };
    const Expected expected[] = {
        {PreferencesSection::general, 0, "General", "gearshape", "gearshape.fill"},
        {PreferencesSection::files, 1, "Files Shelf", "tray", "tray.fill"},
        {PreferencesSection::screenshotsDownloads, 2, "Screenshots & Downloads Shelf", "camera.on.rectangle",
         "camera.on.rectangle.fill"},
        {PreferencesSection::dropShelf, 3, "Drop Shelf", "square.stack.3d.up", "square.stack.3d.up.fill"},
        {PreferencesSection::shelfLibrary, 11, "Shelf Library", "books.vertical", "books.vertical.fill"},
        {PreferencesSection::customisation, 12, "Customisation", "paintpalette", "paintpalette.fill"},
        {PreferencesSection::advanced, 4, "Advanced", "slider.horizontal.3", "slider.horizontal.3"},
        {PreferencesSection::shortcuts, 6, "Shortcuts", "command", "command"},
        {PreferencesSection::about, 7, "About", "info.circle", "info.circle.fill"},
        {PreferencesSection::profiles, 8, "Saved Profiles", "slider.horizontal.3", "slider.horizontal.3"},
        {PreferencesSection::dropZonesAutomation, 9, "Drop Zones & Automation", "square.grid.2x2",
         "square.grid.2x2.fill"},
        {PreferencesSection::dockBehaviours, 10, "Dock Behaviors", "dock.rectangle", "dock.rectangle"},
    };
    const QList<PreferencesSection> all = allPreferencesSections();
    ASSERT_EQ(all.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.title);
        EXPECT_EQ(all.at(i), e.section);
        EXPECT_EQ(rawValue(e.section), e.rawValue);
        EXPECT_EQ(preferencesSectionFromRawValue(e.rawValue), e.section);
        EXPECT_EQ(title(e.section), QString::fromUtf8(e.title));
        EXPECT_EQ(symbolName(e.section), QString::fromLatin1(e.symbol));
        EXPECT_EQ(selectedSymbolName(e.section), QString::fromLatin1(e.selectedSymbol));
    }
}

TEST(PreferencesSectionTest, ANumberThatNamesNoSectionGivesNone) {
    for (int number : {5, 13, -1, 100})
        EXPECT_EQ(preferencesSectionFromRawValue(number), std::nullopt) << number;
}

TEST(SupportMailTest, EveryFieldIsPercentEncodedWhole) {
    const std::optional<QUrl> url = supportMailURL(
        QStringLiteral("help+mail@example.org?cc=x"),
        QStringLiteral(
            "Kestrup Support Request (Version 1.0 & more=yes?, Debian 12 (bookworm) 12.0.0) #1 ü"));
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(
        url->toEncoded(),
        QByteArrayLiteral("mailto:help%2Bmail@example.org%3Fcc%3Dx?subject=Kestrup%20Support%20Request%20"
                          "%28Version%201.0%20%26%20more%3Dyes%3F%2C%20Debian%2012%20%28bookworm%29%20"
                          "12.0.0%29%20%231%20%C3%BC"));
    // The subject reads back as written, and nothing else became a field.
    EXPECT_EQ(url->scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url->query(QUrl::FullyDecoded),
              QStringLiteral("subject=Kestrup Support Request (Version 1.0 & more=yes?, Debian 12 (bookworm) "
                             "12.0.0) #1 ü"));
    EXPECT_FALSE(url->hasFragment());
}

TEST(SupportMailTest, WithoutAnAddressThereIsNoMail) {
    EXPECT_EQ(supportMailURL(QString(), QStringLiteral("subject")), std::nullopt);
}

class SupportMailStoreTest : public SettingsStoreTest {
protected:
    void TearDown() override {
        capabilities::setOsReleaseFile(QString());
        QCoreApplication::setApplicationVersion(QString());
        SettingsStoreTest::TearDown();
    }
};

TEST_F(SupportMailStoreTest, TheSubjectNamesTheVersionAndTheSystem) {
    capabilities::setOsReleaseFile(
        writeFile(QStringLiteral("os-release"), "PRETTY_NAME=\"Test OS\"\nVERSION_ID=\"15.1\"\n"));
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(currentSupportMailSubject(),
              QStringLiteral("Kestrup Support Request (Version not available; Test OS 15.1.0)"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3"));
    EXPECT_EQ(currentSupportMailSubject(), QStringLiteral("Kestrup Support Request (2.3; Test OS 15.1.0)"));
}

TEST_F(SupportMailStoreTest, ABuildWithoutAnAddressOpensNothing) {
    // The test build names no support address (KESTRUP_SUPPORT_EMAIL is empty).
    ASSERT_EQ(supportMailAddress(), QString());
    EXPECT_FALSE(PreferencesStore::supportMailAvailable());
    RecordingWorkspace workspace;
    workspace.install();
    makeStore().composeSupportMail();
    EXPECT_TRUE(workspace.openedURLs().isEmpty());
}

} // namespace
} // namespace kestrup::test
