#include "platform/mime/content_types.h"

#include "tests/support/kestrup_test.h"

#include <QMimeDatabase>
#include <QSet>

#include <gtest/gtest.h>

namespace kestrup::mime {
namespace {

struct Lookup {
    const char* name;
    const char* mimeType; // nullptr: none
};

class MimeTypeForName : public testing::TestWithParam<Lookup> {};

TEST_P(MimeTypeForName, AnswersTheTablesType) {
    const Lookup& lookup = GetParam();
    const std::optional<QString> mimeType = mimeTypeForName(QString::fromUtf8(lookup.name));
    if (!lookup.mimeType) {
        EXPECT_FALSE(mimeType) << mimeType->toStdString();
        return;
    }
    ASSERT_TRUE(mimeType);
    EXPECT_EQ(*mimeType, QString::fromUtf8(lookup.mimeType));
}

INSTANTIATE_TEST_SUITE_P(
    Names, MimeTypeForName,
    testing::Values(Lookup{"public.utf8-plain-text", "text/plain;charset=utf-8"},
                    Lookup{"com.apple.traditional-mac-plain-text", "text/plain"},
                    Lookup{"public.html", "text/html"}, Lookup{"public.jpg", "image/jpeg"},
                    Lookup{"public.heic", "image/heic"},
                    Lookup{"NeXT TIFF v4.0 pasteboard type", "image/tiff"},
                    Lookup{"Apple PDF pasteboard type", "application/pdf"},
                    Lookup{"public.file-url", "text/uri-list"}, Lookup{"public.folder", "inode/directory"},
                    // Names are compared exactly.
                    Lookup{"public.PNG", nullptr}, Lookup{"public.png ", nullptr},
                    Lookup{"Apple png pasteboard type", nullptr}, Lookup{"image/png", nullptr},
                    Lookup{"", nullptr}),
    [](const testing::TestParamInfo<Lookup>& caseInfo) {
        return test::paramName(std::to_string(caseInfo.index) + " " + caseInfo.param.name);
    });

TEST(ContentTypes, NamesAreUniqueAndEveryTypeIsOneTheSystemKnows) {
    const QMimeDatabase database;
    QSet<QString> names;
    for (const ContentType& row : contentTypes()) {
        EXPECT_FALSE(names.contains(row.name)) << "twice: " << row.name.data();
        names.insert(row.name);
        // Types of the clipboard only: no file has them.
        if (row.mimeType == QLatin1String("application/x-qt-image") ||
            row.mimeType == QLatin1String("text/uri-list"))
            continue;
        const QString bare = QString(row.mimeType).section(QLatin1Char(';'), 0, 0);
        EXPECT_TRUE(database.mimeTypeForName(bare).isValid())
            << row.name.data() << " -> " << row.mimeType.data();
    }
}

TEST(ContentTypes, ListsKeepTheFirstOfEachTypeAndSkipUnknownNames) {
    EXPECT_EQ(
        mimeTypesForNames({QStringLiteral("public.tiff"), QStringLiteral("Apple PNG pasteboard type"),
                           QStringLiteral("no such type"), QStringLiteral("NeXT TIFF v4.0 pasteboard type"),
                           QStringLiteral("public.png"), QStringLiteral("public.url"),
                           QStringLiteral("public.file-url")}),
        (QStringList{QStringLiteral("image/tiff"), QStringLiteral("image/png"),
                     QStringLiteral("text/uri-list")}));
    EXPECT_TRUE(mimeTypesForNames({}).isEmpty());
}

} // namespace
} // namespace kestrup::mime
