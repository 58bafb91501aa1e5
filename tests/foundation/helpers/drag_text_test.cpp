#include "app/foundation/helpers/drag_text.h"

#include "app/preferences/setting_values.h"
#include "platform/dispatch/dispatch.h" // the fixture holds a VirtualClock
#include "tests/support/binary_plist.h"
#include "tests/support/kestrup_test.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QHostAddress>
#include <QMimeData>
#include <QTcpServer>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrup {
namespace {

using namespace Qt::StringLiterals;

class DragTextTest : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetSettingValuesForTesting();
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        test::KestrupTest::TearDown();
    }

    QUrl file(const QString& name, const QByteArray& contents) const {
        return QUrl::fromLocalFile(writeFile(u"files/"_s + name, contents));
    }
    static void setBehavior(const QString& value) {
        settingValues().filesShelfTextDragOutBehaviorPref.set(value);
    }
};

QByteArray utf16(const QString& text, bool littleEndian) {
    QByteArray bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

// --- the setting ------------------------------------------------------------------

TEST_F(DragTextTest, OnlyExactlyFileTurnsTextOff) {
    EXPECT_TRUE(usesPlainTextDragOut()); // the default
    const struct {
        QString value;
        bool plainText;
    } values[] = {{u"file"_s, false},     {u"plainText"_s, true}, {u"File"_s, true}, {u"FILE"_s, true},
                  {u"plaintext"_s, true}, {u""_s, true},          {u"file "_s, true}};
    for (const auto& value : values) {
        setBehavior(value.value);
        EXPECT_EQ(usesPlainTextDragOut(), value.plainText) << value.value.toStdString();
    }
}

TEST_F(DragTextTest, BehaviourFileDragsEveryFileAsItsURL) {
    setBehavior(u"file"_s);
    const QUrl url = file(u"note.txt"_s, "some text");
    EXPECT_FALSE(textDropFileContent(url));
    const DraggingItem item = draggingItemForFile(url);
    ASSERT_FALSE(item.carriesText());
    EXPECT_EQ(std::get<QUrl>(item.pasteboardWriter), url);
    // The clipping reader of the drop shelves does not depend on the setting.
    EXPECT_EQ(pasteboardItemForTextFile(file(u"a.textClipping"_s, "clip")), u"clip"_s);
}

// --- text files ---------------------------------------------------------------------

struct TextFileCase {
    const char* name;
    QString fileName;
    QByteArray contents;
    std::optional<QString> text;
};

void PrintTo(const TextFileCase& c, std::ostream* out) {
    *out << c.name;
}

class TextDropFileContent : public DragTextTest, public testing::WithParamInterface<TextFileCase> {};

TEST_P(TextDropFileContent, ReadsTheTextOfTextFilesOnly) {
    const TextFileCase& c = GetParam();
    const std::optional<QString> text = textDropFileContent(file(c.fileName, c.contents));
    ASSERT_EQ(text.has_value(), c.text.has_value()) << (text ? text->toStdString() : "none");
    if (text) {
        EXPECT_EQ(*text, *c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextDropFileContent,
    testing::Values(TextFileCase{"txt trimmed", u"note.txt"_s, " \n\tsome text \r\n", u"some text"_s},
                    TextFileCase{"capital TXT", u"NOTE.TXT"_s, "text", u"text"_s},
                    TextFileCase{"mixed case Md", u"readme.Md"_s, "# Title\n", u"# Title"_s},
                    TextFileCase{"empty txt", u"empty.txt"_s, "", u""_s},
                    TextFileCase{"whitespace only txt", u"blank.txt"_s, " \n\t\r\n ", u""_s},
                    TextFileCase{"utf8 with byte order mark", u"bom.txt"_s, "\xEF\xBB\xBFtext", u"text"_s},
                    TextFileCase{"utf16 little endian", u"le.txt"_s, utf16(u" Caf\u00E9 \U0001F600"_s, true),
                                 u"Caf\u00E9 \U0001F600"_s},
                    TextFileCase{"utf16 big endian", u"be.txt"_s, utf16(u"\u65E5\u672C"_s, false),
                                 u"\u65E5\u672C"_s},
                    TextFileCase{"neither utf8 nor utf16 odd length", u"odd.txt"_s, "ab\xFF", std::nullopt},
                    TextFileCase{"neither utf8 nor utf16 lone surrogate", u"surrogate.txt"_s,
                                 QByteArray("\xFF\xFE\x00\xD8", 4), std::nullopt},
                    TextFileCase{"rtf", u"doc.RTF"_s, R"({\rtf1\ansi Caf\'e9\par})", u"Caf\u00E9"_s},
                    TextFileCase{"blank rtf", u"blank.rtf"_s, R"({\rtf1 \par})", std::nullopt},
                    TextFileCase{"rtf that is not rtf", u"plain.rtf"_s, "plain text", std::nullopt},
                    TextFileCase{"clipping trimmed", u"a.textClipping"_s, "  clip\n", u"clip"_s},
                    TextFileCase{"text extension", u"page.text"_s, "words", std::nullopt},
                    TextFileCase{"html", u"page.html"_s, "<p>words</p>", std::nullopt},
                    TextFileCase{"no extension", u"txt"_s, "words", std::nullopt}),
    test::namedByLabel);

TEST_F(DragTextTest, AMissingFileOrAFolderGivesNoText) {
    EXPECT_FALSE(textDropFileContent(QUrl::fromLocalFile(home() + u"/missing.txt"_s)));
    const QString folder = makePath(u"folder.txt"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(textDropFileContent(QUrl::fromLocalFile(folder)));
    EXPECT_FALSE(textDropFileContent(QUrl(u"https://example.org/a.txt"_s)));
}

// --- size and special files ------------------------------------------------------------

TEST_F(DragTextTest, TextFilesAboveFourMebibytesAreDraggedAsTheirURL) {
    const QUrl atLimit = file(u"limit.txt"_s, QByteArray(kMaximumDraggedTextFileSize, 'a'));
    const QUrl aboveLimit = file(u"above.txt"_s, QByteArray(kMaximumDraggedTextFileSize + 1, 'a'));
    EXPECT_EQ(textDropFileContent(atLimit)->size(), kMaximumDraggedTextFileSize);
    EXPECT_FALSE(textDropFileContent(aboveLimit));
    EXPECT_FALSE(draggingItemForFile(aboveLimit).carriesText());

    // A sparse file of 16 GiB: reading it before looking at its size would
    // take the memory of the machine.
    for (const QString& name : {u"huge.txt"_s, u"huge.md"_s, u"huge.rtf"_s, u"huge.textClipping"_s}) {
        const QString path = makePath(u"files/"_s + name);
        QFile sparse(path);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_EQ(::ftruncate(sparse.handle(), off_t(16) << 30), 0);
        sparse.close();
        const QUrl url = QUrl::fromLocalFile(path);
        EXPECT_FALSE(textDropFileContent(url)) << name.toStdString();
        EXPECT_EQ(std::get<QUrl>(draggingItemForFile(url).pasteboardWriter), url);
    }
    EXPECT_FALSE(pasteboardItemForTextFile(QUrl::fromLocalFile(makePath(u"files/huge.textClipping"_s))));
    EXPECT_FALSE(plainTextFromRTFFile(QUrl::fromLocalFile(makePath(u"files/huge.rtf"_s))));
}

TEST_F(DragTextTest, AFifoNamedLikeATextFileDoesNotBlockTheDrag) {
    const QString path = makePath(u"files/pipe.txt"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_FALSE(draggingItemForFile(QUrl::fromLocalFile(path)).carriesText());
}

// --- dragging items ---------------------------------------------------------------------

TEST_F(DragTextTest, ADragCarriesTheTrimmedTextAndOtherwiseTheURL) {
    const QUrl note = file(u"note.txt"_s, "  hello\n");
    const QUrl blank = file(u"blank.txt"_s, "  \n");
    const QUrl page = file(u"page.html"_s, "<p>hello</p>");
    const QUrl clipping = file(u"clip.textClipping"_s, "  clipped \n");

    const DraggingItem noteItem = draggingItemForFile(note);
    ASSERT_TRUE(noteItem.carriesText());
    EXPECT_EQ(std::get<QString>(noteItem.pasteboardWriter), u"hello"_s);
    EXPECT_EQ(std::get<QString>(draggingItemForFile(clipping).pasteboardWriter), u"clipped"_s);
    // Called directly, the clipping reader keeps the text as it is.
    EXPECT_EQ(pasteboardItemForTextFile(clipping), u"  clipped \n"_s);
    EXPECT_EQ(std::get<QUrl>(draggingItemForFile(blank).pasteboardWriter), blank);
    EXPECT_EQ(std::get<QUrl>(draggingItemForFile(page).pasteboardWriter), page);
}

TEST_F(DragTextTest, DraggingItemsFillTheDragsData) {
    const QUrl page = file(u"page.html"_s, "<p>hello</p>");
    const QUrl image = file(u"image.png"_s, "png");
    QMimeData data;
    writeDraggingItems(data, {draggingItemForFile(file(u"a.txt"_s, "first")), draggingItemForFile(page),
                              draggingItemForFile(file(u"b.md"_s, "second")), draggingItemForFile(image)});
    EXPECT_EQ(data.data(u"text/plain;charset=utf-8"_s), QByteArray("first\nsecond"));
    EXPECT_EQ(data.text(), u"first\nsecond"_s);
    EXPECT_EQ(data.urls(), (QList<QUrl>{page, image}));

    QMimeData urlsOnly;
    writeDraggingItems(urlsOnly, {draggingItemForFile(page)});
    EXPECT_FALSE(urlsOnly.hasFormat(u"text/plain"_s));
    EXPECT_FALSE(urlsOnly.hasFormat(u"text/plain;charset=utf-8"_s));
    EXPECT_EQ(urlsOnly.urls(), QList<QUrl>{page});
}

// --- text clippings ---------------------------------------------------------------------

// A clipping as the system writes it: a binary property list whose root
// dictionary holds "UTI-Data" (binary, so that it is never valid UTF-8 text).
class Clipping {
public:
    Clipping& string(const QByteArray& key, const QString& value) {
        m_keys.append(m_plist.addAscii(key));
        m_values.append(m_plist.addUtf16(value));
        return *this;
    }
    Clipping& data(const QByteArray& key, const QByteArray& value) {
        m_keys.append(m_plist.addAscii(key));
        m_values.append(m_plist.add(test::binaryMarker(0x4, quint64(value.size())) + value));
        return *this;
    }
    QByteArray bytes() {
        const quint64 root = m_plist.add(QByteArray());
        const quint64 utiDataKey = m_plist.addAscii("UTI-Data");
        const quint64 utiData = m_plist.addDictionary(m_keys, m_values);
        m_plist.replace(root, test::binaryMarker(0xD, 1) + test::bigEndianBytes(utiDataKey, 1) +
                                  test::bigEndianBytes(utiData, 1));
        return m_plist.bytes(root);
    }

private:
    test::BinaryPlist m_plist;
    QList<quint64> m_keys;
    QList<quint64> m_values;
};

// A clipping written as an XML property list, with the given "UTI-Data" entries.
QByteArray xmlClipping(const QByteArray& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>UTI-Data</key><dict>" +
           entries + "</dict></dict></plist>\n";
}

QString base64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

TEST_F(DragTextTest, ClippingEntriesAreTriedInOrder) {
    const QByteArray html = "<html><head><title>Title</title><style>p { color: red }</style></head>"
                            "<body><p>  Hello <b>world</b>&nbsp;</p></body></html>";
    const struct {
        const char* name;
        QByteArray contents;
        std::optional<QString> text;
    } cases[] = {
        {"plain utf8 entry, untrimmed",
         Clipping()
             .string("public.utf8-plain-text", u" hi \u00E9 "_s)
             .string("public.html", base64(html))
             .bytes(),
         u" hi \u00E9 "_s},
        {"blank utf8 entry falls through to Mac text in Base64",
         Clipping()
             .string("public.utf8-plain-text", u" \n "_s)
             .string("com.apple.traditional-mac-plain-text", base64("Caf\x8E \xA5 "))
             .bytes(),
         u"Caf\u00E9 \u2022 "_s},
        {"Mac text as data holding Base64 of UTF-8",
         Clipping()
             .data("com.apple.traditional-mac-plain-text", base64("Gr\xC3\xBC\xC3\x9F"
                                                                  "e")
                                                               .toLatin1())
             .bytes(),
         u"Gr\u00FC\u00DFe"_s},
        {"bad Base64 falls through to HTML",
         Clipping()
             .string("com.apple.traditional-mac-plain-text", u"not base64!"_s)
             .data("public.html", base64(html).toLatin1())
             .bytes(),
         u"Hello world"_s},
        {"HTML only", Clipping().string("public.html", base64(html)).bytes(), u"Hello world"_s},
        {"blank HTML", Clipping().string("public.html", base64("<p> </p>")).bytes(), std::nullopt},
        {"no entries", Clipping().bytes(), std::nullopt},
        {"plain text that is not a property list", "Just text\n", u"Just text\n"_s},
        // Valid UTF-8 too, but read for its entries, never handed over as XML.
        {"XML property list", xmlClipping("<key>public.utf8-plain-text</key><string>From XML</string>"),
         u"From XML"_s},
        {"XML property list without text", xmlClipping("<key>public.tiff</key><data>AAAA</data>"),
         std::nullopt},
        {"blank text that is not a property list", "  \n", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QString> text = pasteboardItemForTextFile(file(u"c.textClipping"_s, c.contents));
        EXPECT_EQ(text, c.text) << c.name << ": " << (text ? text->toStdString() : "none");
    }
}

TEST_F(DragTextTest, OnlyTextClippingsAreReadAsClippings) {
    const QByteArray clipping = Clipping().string("public.utf8-plain-text", u"text"_s).bytes();
    EXPECT_EQ(pasteboardItemForTextFile(file(u"a.TEXTCLIPPING"_s, clipping)), u"text"_s);
    EXPECT_FALSE(pasteboardItemForTextFile(file(u"a.clipping"_s, clipping)));
    EXPECT_FALSE(pasteboardItemForTextFile(file(u"a.txt"_s, "text")));

    // Property lists of the wrong shape.
    test::BinaryPlist array;
    array.addArray({array.addAscii("x")});
    EXPECT_FALSE(pasteboardItemForTextFile(file(u"array.textClipping"_s, array.bytes())));
    test::BinaryPlist wrongData;
    const quint64 root = wrongData.add(QByteArray());
    const quint64 key = wrongData.addAscii("UTI-Data");
    const quint64 value = wrongData.add(QByteArray(1, char(0x09))); // true
    wrongData.replace(root, test::binaryMarker(0xD, 1) + test::bigEndianBytes(key, 1) +
                                test::bigEndianBytes(value, 1));
    EXPECT_FALSE(pasteboardItemForTextFile(file(u"bool.textClipping"_s, wrongData.bytes(root))));
    EXPECT_FALSE(pasteboardItemForTextFile(file(u"cut.textClipping"_s, clipping.left(clipping.size() - 3))));
}

TEST(TextFromClippingValue, DecodesBase64OfUtf8ElseMacRoman) {
    const struct {
        const char* name;
        QVariant value;
        std::optional<QString> text;
    } cases[] = {
        {"string, untrimmed", base64(" hi \n"), u" hi \n"_s},
        {"data", base64("hi").toLatin1(), u"hi"_s},
        {"Mac Roman", base64("\x8E\xDB"), u"\u00E9\u20AC"_s},
        {"blank", base64(" \n"), std::nullopt},
        {"blank in Mac Roman too", base64("\xCA"), std::nullopt},
        {"not Base64", u"%%%"_s, std::nullopt},
        {"data that is not UTF-8", QByteArray("\xFF\xFE"), std::nullopt},
        {"a number", QVariant(qint64(5)), std::nullopt},
        {"nothing", QVariant(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textFromClippingValue(c.value), c.text) << c.name;
}

// A clipping from a web page names images and style sheets on the web; reading
// its text must not fetch them, nor ask the application's resource provider.
TEST_F(DragTextTest, ClippingHTMLLoadsNothingItRefersTo) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString origin = u"http://127.0.0.1:%1"_s.arg(server.serverPort());
    const QString html =
        u"<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1/style.css\">"
        "</head><body><p>Visible <img src=\"%1/image.png\"> text</p></body></html>"_s.arg(origin);

    // A text document does ask for them, the style sheet while it parses and
    // the image when it lays out.
    class RecordingDocument : public QTextDocument {
    public:
        QStringList requested;

    protected:
        QVariant loadResource(int, const QUrl& name) override {
            requested.append(name.toString());
            return {};
        }
    } probe;
    probe.setHtml(html);
    (void)probe.documentLayout()->documentSize();
    ASSERT_TRUE(probe.requested.contains(origin + u"/style.css"_s))
        << probe.requested.join(u' ').toStdString();
    ASSERT_TRUE(probe.requested.contains(origin + u"/image.png"_s))
        << probe.requested.join(u' ').toStdString();

    QStringList provided;
    QTextDocument::setDefaultResourceProvider([&provided](const QUrl& name) {
        provided.append(name.toString());
        return QVariant();
    });
    const std::optional<QString> text = plainTextFromClippingHTML(base64(html.toUtf8()));
    QTextDocument::setDefaultResourceProvider({});

    EXPECT_EQ(text, u"Visible \uFFFC text"_s);
    EXPECT_TRUE(provided.isEmpty()) << provided.join(u' ').toStdString();
    test::processEvents();
    // Loading is synchronous, so any connection would be queued by now.
    EXPECT_FALSE(server.waitForNewConnection(0));
    EXPECT_FALSE(server.hasPendingConnections());
}

} // namespace
} // namespace kestrup
