#include "app/foundation/helpers/webloc_favicon.h"

#include "app/preferences/setting_values.h"
#include "platform/dispatch/dispatch.h" // the fixture holds a VirtualClock
#include "tests/support/kestrup_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using namespace Qt::StringLiterals;

class WeblocFaviconTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetSettingValuesForTesting();
        settingValues().fetchAndApplyFaviconsPref.set(true);
        m_link = QUrl::fromLocalFile(writeFile(u"links/Site.webloc"_s, "<plist/>"));
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        test::KestrupTest::TearDown();
    }

    void add(const QStringList& names) const {
        for (const QString& name : names)
            writeFile(u"links/"_s + name, "image");
    }
    // The file name of the sidecar found, or "none".
    QString sidecarName(const QUrl& link) const {
        const std::optional<QUrl> sidecar = weblocFaviconSidecarURL(link);
        return sidecar ? QFileInfo(sidecar->toLocalFile()).fileName() : u"none"_s;
    }
    QString sidecarName() const { return sidecarName(m_link); }

    QUrl m_link;
};

TEST_F(WeblocFaviconTest, TheImageExtensionsAreTriedInOrder) {
    add({u"Site.webp"_s, u"Site.gif"_s, u"Site.ico"_s, u"Other.png"_s, u"Site.svg"_s});
    EXPECT_EQ(sidecarName(), u"Site.ico"_s);
    add({u"Site.png"_s});
    EXPECT_EQ(sidecarName(), u"Site.png"_s);
}

TEST_F(WeblocFaviconTest, OtherwiseTheFirstVisibleEntryWithTheSameBaseName) {
    EXPECT_EQ(sidecarName(), u"none"_s);
    // Extensions are compared exactly: "PNG" is not one of the list, so it
    // counts among the other entries.
    add({u"Site.svg"_s, u"Site.PNG"_s, u"Site.tar.gz"_s, u"Sites.aaa"_s, u"Site.WEBLOC"_s});
    EXPECT_EQ(sidecarName(), u"Site.PNG"_s);
    writeFile(u"links/.hidden"_s, "Site.PNG\n");
    EXPECT_EQ(sidecarName(), u"Site.svg"_s);
}

TEST_F(WeblocFaviconTest, OnlyForWebLinksWhileFaviconsAreOn) {
    add({u"Site.png"_s, u"Page.png"_s, u"SITE.png"_s});
    const QUrl capitals = QUrl::fromLocalFile(writeFile(u"links/SITE.WEBLOC"_s));
    EXPECT_EQ(sidecarName(capitals), u"SITE.png"_s);
    EXPECT_EQ(sidecarName(QUrl::fromLocalFile(writeFile(u"links/Page.html"_s))), u"none"_s);

    settingValues().fetchAndApplyFaviconsPref.set(false);
    EXPECT_EQ(sidecarName(), u"none"_s);
}

} // namespace
} // namespace kestrup
