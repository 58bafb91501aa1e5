// The helpers behind the hover previews, the text previews, the middle cut of
// long names and the icon's own log.

#include "app/foundation/debug_log_file.h"
#include "app/foundation/log.h"
#include "app/items/icon_image_view.h"
#include "app/items/preview_support.h"
#include "app/preferences/runtime_values.h"
#include "platform/dispatch/dispatch.h"

#include "tests/support/debug_log_capture.h"
#include "tests/support/fixed_text_measurer.h"
#include "tests/support/held_thumbnail_generator.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimeZone>

#include <algorithm>

namespace kestrup {
namespace {

class PreviewSupportTest : public test::KestrupTest {};

TEST_F(PreviewSupportTest, AddedDateIsNowWithinASecondElseRelative) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(shelfAddedDateText(now.addMSecs(-500), now), QStringLiteral("Added now"));
    EXPECT_EQ(shelfAddedDateText(now.addMSecs(500), now), QStringLiteral("Added now"));
    EXPECT_EQ(shelfAddedDateText(now.addSecs(-1), now), QStringLiteral("Added 1 second ago"));
    EXPECT_EQ(shelfAddedDateText(now.addSecs(-5 * 60 - 20), now), QStringLiteral("Added 5 minutes ago"));
    EXPECT_EQ(shelfAddedDateText(now.addSecs(2 * 3600), now), QStringLiteral("Added in 2 hours"));
    EXPECT_EQ(shelfAddedDateText(now.addDays(-1), now), QStringLiteral("Added 1 day ago"));
}

TEST_F(PreviewSupportTest, SizeAndDateLineWritesBothOrTheFixedFallback) {
    const ByteCountFormatter bytes = [](qint64 count) {
        return QString::number(count) + QStringLiteral(" B");
    };
    const DateFormatter date = [](const QDateTime& when) { return when.toUTC().toString(Qt::ISODate); };
    const QString path = writeFile(QStringLiteral("five.txt"), "12345");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(sizeAndDateLine(QUrl::fromLocalFile(path), bytes, date),
              QStringLiteral("5 B • 2024-03-01T10:00:00Z"));
    EXPECT_EQ(sizeAndDateLine(QUrl::fromLocalFile(home() + QStringLiteral("/missing")), bytes, date),
              QStringLiteral("Unknown size • Unknown date"));
}

TEST_F(PreviewSupportTest, CharactersFittingCountWholeLetters) {
    test::FixedTextMeasurer measurer(10.0);
    QLabel label;
    for (const auto& [width, expected] :
         std::initializer_list<std::pair<double, int>>{{100.0, 10}, {95.0, 9}, {0.0, 0}})
        EXPECT_EQ(maxCharactersFitting(&label, width), expected) << width;
    EXPECT_EQ(maxCharactersFitting(nullptr, 100), 0);
    test::FixedTextMeasurer nothingWide(0.0);
    EXPECT_EQ(maxCharactersFitting(&label, 100), 0);
}

TEST_F(PreviewSupportTest, CornerRoundingClipsAndFollowsTheSize) {
    QWidget view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(100, 100);
    view.show();
    applyPreviewCornerRounding(&view, 10);
    applyPreviewCornerRounding(&view, 12); // set again: the same clip, new radius
    EXPECT_FALSE(view.mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(view.mask().contains(QPoint(50, 50)));
    view.resize(200, 120);
    EXPECT_TRUE(view.mask().contains(QPoint(150, 100)));
    EXPECT_FALSE(view.mask().contains(QPoint(198, 118)));
    EXPECT_EQ(view.property("kestrup.cornerRadius").toDouble(), 12.0);
}

TEST_F(PreviewSupportTest, DateOrders) {
    const auto dated = [&](const QString& name, int hour) {
        const QString path = writeFile(name, "x");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(QDateTime(QDate(2024, 1, 1), QTime(hour, 0), Qt::UTC),
                                     QFileDevice::FileModificationTime));
        return QUrl::fromLocalFile(path);
    };
    QList<QUrl> files = {QUrl::fromLocalFile(home() + QStringLiteral("/gone")), dated(QStringLiteral("a"), 9),
                         dated(QStringLiteral("b"), 11)};
    std::sort(files.begin(), files.end(), isModifiedLater);
    EXPECT_EQ(files.at(0).fileName(), QStringLiteral("b"));
    EXPECT_EQ(files.at(1).fileName(), QStringLiteral("a"));
    EXPECT_EQ(files.at(2).fileName(), QStringLiteral("gone"));

    const QDate day(2024, 1, 1);
    std::vector<std::pair<QString, QDateTime>> pairs = {
        {QStringLiteral("ten"), QDateTime(day, QTime(10, 0))},
        {QStringLiteral("nine"), QDateTime(day, QTime(9, 0))},
        {QStringLiteral("eleven"), QDateTime(day, QTime(11, 0))}};
    std::sort(pairs.begin(), pairs.end(), isDatedEarlier);
    EXPECT_EQ(pairs.at(0).first, QStringLiteral("nine"));
    EXPECT_EQ(pairs.at(2).first, QStringLiteral("eleven"));
}

class FakeVideoAsset : public VideoPreviewAsset {
public:
    QUrl url() const override { return {}; }
    void cancelLoading() override {}
};

TEST_F(PreviewSupportTest, FinishedVideoLoadClearsOnlyWhatItOwns) {
    virtualClock();
    QWidget shelf;
    auto* icon = new IconImageView(&shelf);
    const QUuid token = QUuid::createUuid();
    const auto load = [&] {
        icon->m_activeVideoPreviewTask = dispatch::runAfter(100, [] {});
        icon->m_activeVideoPreviewAsset = std::make_shared<FakeVideoAsset>();
        icon->m_activeVideoPreviewLoadToken = token;
    };
    const auto flag = [](bool value) { return std::make_shared<std::atomic_bool>(value); };

    load(); // a newer load owns the fields
    finishVideoPreviewLoad(icon, QUuid::createUuid(), flag(false));
    EXPECT_TRUE(icon->m_activeVideoPreviewTask.isValid());
    EXPECT_TRUE(icon->m_activeVideoPreviewAsset);

    finishVideoPreviewLoad(icon, token, flag(true)); // the movie was kept
    EXPECT_FALSE(icon->m_activeVideoPreviewTask.isValid());
    EXPECT_TRUE(icon->m_activeVideoPreviewAsset);
    EXPECT_EQ(icon->m_activeVideoPreviewLoadToken, token);

    load();
    finishVideoPreviewLoad(icon, token, flag(false));
    EXPECT_FALSE(icon->m_activeVideoPreviewTask.isValid());
    EXPECT_FALSE(icon->m_activeVideoPreviewAsset);
    EXPECT_FALSE(icon->m_activeVideoPreviewLoadToken);

    QPointer<IconImageView> gone(icon);
    delete icon;
    finishVideoPreviewLoad(gone, std::nullopt, flag(false)); // nothing left to touch
}

TEST_F(PreviewSupportTest, TextReadIsBoundedStrictAndEndsOnWholeCharacters) {
    EXPECT_EQ(readTextPreviewFile(writeFile(QStringLiteral("u.txt"), "h\xC3\xA9llo")),
              QStringLiteral("héllo"));
    EXPECT_EQ(readTextPreviewFile(writeFile(QStringLiteral("e.txt"), "")), QString());
    EXPECT_FALSE(readTextPreviewFile(writeFile(QStringLiteral("l.txt"), "caf\xE9 cr\xE8me")));
    EXPECT_FALSE(readTextPreviewFile(home() + QStringLiteral("/missing.txt")));
    // A whole short file must be whole: a cut sequence at its end is an error.
    EXPECT_FALSE(readTextPreviewFile(writeFile(QStringLiteral("cut.txt"), "ab\xE2\x82")));

    // "a€€…": a limit inside a "€" keeps the "€"s before it and drops the rest.
    QByteArray euros("a");
    for (int i = 0; i < 10; ++i)
        euros += "\xE2\x82\xAC";
    const QString eurosPath = writeFile(QStringLiteral("euros.txt"), euros);
    for (const auto& [limit, expected] :
         std::initializer_list<std::pair<qint64, int>>{{7, 2}, {8, 2}, {9, 2}, {10, 3}})
        EXPECT_EQ(readTextPreviewFile(eurosPath, limit),
                  QStringLiteral("a") + QString(expected, QChar(0x20AC)))
            << limit;

    // A 50 MiB file reads as its first 256 KiB.
    const QString big = makePath(QStringLiteral("big.txt"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'x');
        for (int i = 0; i < 50; ++i)
            file.write(block);
    }
    const std::optional<QString> text = readTextPreviewFile(big);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), kTextPreviewByteLimit);
}

struct ShortenCase {
    const char* name;
    const char* text; // UTF-8
    int maxLength;
    const char* expected;
};

class ShortenFileNameTest : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenFileNameTest, CutsInTheMiddle) {
    QWidget shelf;
    IconImageView icon(&shelf);
    EXPECT_EQ(icon.shortenFileName(QString::fromUtf8(GetParam().text), GetParam().maxLength),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortenFileNameTest,
    ::testing::Values(ShortenCase{"sixteen to ten", "abcdefghijklmnop", 10, "abc...nop"},
                      ShortenCase{"below ten unchanged", "abcdefghijklmnop", 9, "abcdefghijklmnop"},
                      ShortenCase{"fits unchanged", "abcdefghij", 10, "abcdefghij"},
                      ShortenCase{"eleven keeps four each", "abcdefghijklmnop", 11, "abcd...mnop"},
                      // Accented letters written with combining marks count once.
                      ShortenCase{"whole characters", "e\u0301e\u0301e\u0301defghijklmno\u0301", 10,
                                  "e\u0301e\u0301e\u0301...mno\u0301"}),
    test::namedByLabel);

TEST_F(PreviewSupportTest, IconLogWritesUnderItsCategoryWithinTheBudget) {
    QWidget shelf;
    IconImageView icon(&shelf);
    {
        test::SyslogCapture capture;
        debugModeEnabled.store(false);
        icon.log(QStringLiteral("Error: broken"), LogMessageType::debug);
        icon.log(QStringLiteral("Warning: odd"), LogMessageType::debug);
        icon.log(QStringLiteral("plain"), LogMessageType::debug);
        ASSERT_EQ(capture.lines().size(), 1);
        EXPECT_TRUE(capture.lines().first().contains(QStringLiteral("Error: broken")));
        EXPECT_TRUE(capture.lines().first().contains(QStringLiteral("[icons] Error: broken")));
    }
    flushDebugLogWriter();
    EXPECT_FALSE(QFile::exists(debugLogFileURL())); // nothing reached the file with the flag off

    test::DebugLogCapture capture;
    for (int i = 0; i < 25; ++i)
        icon.log(QStringLiteral("burst %1").arg(i));
    EXPECT_EQ(capture.linesContaining(QStringLiteral("[icons] burst")).size(),
              KestrupConsoleLogLimiter::debugLimit);
    // The file gets every line, beyond the budget too.
    flushDebugLogWriter();
    QFile file(debugLogFileURL());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("[debug] burst"), 25);
}

// --- the text preview ------------------------------------------------------------------------------

class TextPreviewTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_savedMultiplier = RuntimeValues::shared().previewSizeMultiplier();
        RuntimeValues::shared().setPreviewSizeMultiplier(1.0);
        m_savedClipping = textClippingTextSource();
        // The thumbnail the previews fall back to is asked of a generator
        // that never answers.
        m_savedGenerator = IconImageView::previewThumbnailGeneratorSource();
        IconImageView::previewThumbnailGeneratorSource() = [this]() -> thumbnails::Generator& {
            return m_generator;
        };
        m_shelf.resize(300, 200);
        m_icon = new IconImageView(&m_shelf);
        m_icon->setGeometry(100, 100, 64, 64);
        m_shelf.move(200, 500);
        m_shelf.show();
        iconviews::isMouseInsideIcon = true;
        m_icon->m_previewGeneration = 3;
    }
    void TearDown() override {
        m_icon->hidePreview();
        iconviews::isMouseInsideIcon = false;
        textClippingTextSource() = m_savedClipping;
        IconImageView::previewThumbnailGeneratorSource() = m_savedGenerator;
        RuntimeValues::shared().setPreviewSizeMultiplier(m_savedMultiplier);
        KestrupTest::TearDown();
    }
    QUrl use(const QString& name, const QByteArray& contents) {
        m_icon->m_associatedFileURL = QUrl::fromLocalFile(writeFile(name, contents));
        return m_icon->m_associatedFileURL;
    }
    QPlainTextEdit* shownText() const {
        return m_icon->m_previewPopover ? m_icon->m_previewPopover->findChild<QPlainTextEdit*>() : nullptr;
    }

    QWidget m_shelf;
    IconImageView* m_icon = nullptr;
    double m_savedMultiplier = 1.0;
    std::function<std::optional<QString>(const QUrl&)> m_savedClipping;
    test::HeldThumbnailGenerator m_generator;
    std::function<thumbnails::Generator&()> m_savedGenerator;
};

TEST_F(TextPreviewTest, AreaFollowsTheLimitedMultiplier) {
    for (const auto& [multiplier, size] : std::initializer_list<std::pair<double, QSizeF>>{
             {1.0, {300, 350}}, {0.5, {225, 262.5}}, {3.0, {600, 700}}}) {
        RuntimeValues::shared().setPreviewSizeMultiplier(multiplier);
        EXPECT_EQ(IconImageView::textPreviewSize(), size) << multiplier;
    }
}

TEST_F(TextPreviewTest, ContentIsAReadOnlyMonospacedTextInTheShelfColours) {
    const QString text = QStringLiteral("int main() {\n    return 0;\n}\n");
    for (const bool dark : {true, false}) {
        std::unique_ptr<QWidget> content(IconImageView::makeTextPreviewContent(text, dark));
        EXPECT_EQ(content->size(), QSize(300, 350));
        auto* view = content->findChild<QPlainTextEdit*>();
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->isReadOnly());
        EXPECT_EQ(view->toPlainText(), text);
        EXPECT_TRUE(QFontInfo(view->font()).fixedPitch());
        EXPECT_EQ(view->palette().color(QPalette::Text), dark ? QColor(Qt::white) : QColor(Qt::black));
        content->show();
        test::processEvents();
        test::saveArtefact(content->grab().toImage(),
                           dark ? QStringLiteral("text-preview-dark") : QStringLiteral("text-preview-light"));
    }
}

TEST_F(TextPreviewTest, TextFileShowsItsTextUnlessStaleOrNotUTF8) {
    const QUrl url = use(QStringLiteral("notes.csv"), "name,size\nreport,5\n");
    m_icon->showTextFilePreview(url, m_icon, 3);
    ASSERT_TRUE(test::waitUntil([&] { return shownText() != nullptr; }));
    EXPECT_EQ(shownText()->toPlainText(), QStringLiteral("name,size\nreport,5\n"));
    test::saveArtefact(m_icon->m_previewPopover->grab().toImage(), QStringLiteral("text-preview-popover"));
    m_icon->hidePreview();
    test::processEvents();
    ASSERT_FALSE(m_icon->m_previewPopover);

    // The hover moved on while the file was read: nothing shows.
    m_icon->showTextFilePreview(url, m_icon, 3);
    m_icon->m_previewGeneration = 4;
    EXPECT_FALSE(test::waitUntil([&] { return m_icon->m_previewPopover != nullptr; }, 0.5));

    // Latin-1 is not UTF-8: the thumbnail preview takes over, no text view.
    m_icon->m_previewGeneration = 5;
    const QUrl latin = use(QStringLiteral("latin.txt"), "caf\xE9");
    m_icon->showTextFilePreview(latin, m_icon, 5);
    EXPECT_TRUE(test::waitUntil([&] { return m_generator.count() == 1; }));
    EXPECT_FALSE(shownText());
}

TEST_F(TextPreviewTest, ClippingShowsItsTextOrFallsBack) {
    const QUrl url = use(QStringLiteral("Snippet.textClipping"), "binary");
    textClippingTextSource() = [](const QUrl&) { return std::optional<QString>(); };
    m_icon->showTextClippingPreview(url, m_icon, 3);
    EXPECT_FALSE(shownText());
    EXPECT_EQ(m_generator.count(), 1) << "the thumbnail instead";
    textClippingTextSource() = [](const QUrl&) { return std::optional<QString>(QStringLiteral("clipped")); };
    m_icon->showTextClippingPreview(url, m_icon, 2); // stale generation
    EXPECT_FALSE(shownText());
    m_icon->showTextClippingPreview(url, m_icon, 3);
    ASSERT_TRUE(shownText());
    EXPECT_EQ(shownText()->toPlainText(), QStringLiteral("clipped"));
}

} // namespace
} // namespace kestrup
