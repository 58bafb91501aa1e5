#include "app/foundation/helpers/menu_payload_support.h"
#include "app/foundation/helpers/menu_payloads.h"
#include "app/foundation/helpers/shell_integration_back_end.h"
#include "tests/support/kestrup_test.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace kestrup {
namespace {

// --- workflowAcceptedTypes ------------------------------------------------------

QVariantMap entryWithAccepts(const QVariant& accepts) {
    return {{QStringLiteral("action"), QVariantMap{{QStringLiteral("AMAccepts"), accepts}}}};
}

struct AcceptedTypesCase {
    const char* name;
    QVariantMap entry;
    QStringList expected;
};

void PrintTo(const AcceptedTypesCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkflowAcceptedTypes : public ::testing::TestWithParam<AcceptedTypesCase> {};

TEST_P(WorkflowAcceptedTypes, ReadsTheNestedTypesList) {
    EXPECT_EQ(workflowAcceptedTypes(GetParam().entry), GetParam().expected);
}

const QStringList kFileTypes{QStringLiteral("com.apple.cocoa.path"), QStringLiteral("public.item")};

INSTANTIATE_TEST_SUITE_P(
    Entries, WorkflowAcceptedTypes,
    ::testing::Values(
        AcceptedTypesCase{"types as array",
                          entryWithAccepts(QVariantMap{
                              {QStringLiteral("Types"), QVariantList{kFileTypes[0], kFileTypes[1]}},
                              {QStringLiteral("Optional"), true}}),
                          kFileTypes},
        AcceptedTypesCase{"types as string list",
                          entryWithAccepts(QVariantMap{{QStringLiteral("Types"), kFileTypes}}), kFileTypes},
        AcceptedTypesCase{
            "empty types", entryWithAccepts(QVariantMap{{QStringLiteral("Types"), QVariantList{}}}), {}},
        AcceptedTypesCase{"no action", {{QStringLiteral("AMAccepts"), QVariantMap{}}}, {}},
        AcceptedTypesCase{"action not a dictionary", {{QStringLiteral("action"), QStringLiteral("x")}}, {}},
        AcceptedTypesCase{
            "no accepts", {{QStringLiteral("action"), QVariantMap{{QStringLiteral("AMName"), 1}}}}, {}},
        AcceptedTypesCase{"accepts not a dictionary", entryWithAccepts(QVariantList{kFileTypes[0]}), {}},
        AcceptedTypesCase{"no types", entryWithAccepts(QVariantMap{{QStringLiteral("Container"), 1}}), {}},
        AcceptedTypesCase{
            "types not an array",
            entryWithAccepts(QVariantMap{{QStringLiteral("Types"), QStringLiteral("public.item")}}),
            {}},
        AcceptedTypesCase{
            "types with a number",
            entryWithAccepts(QVariantMap{{QStringLiteral("Types"), QVariantList{kFileTypes[0], 3}}}),
            {}}),
    test::namedByLabel);

// --- fileStateDescription -------------------------------------------------------

struct StateCase {
    const char* name;
    const char* relative;           // below HOME
    std::optional<QByteArray> file; // contents of a file to make; none: make nothing
    bool folder;
    const char* expected; // after the path
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class FileStateDescription : public test::KestrupTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(FileStateDescription, DescribesWhatIsOnDisk) {
    const StateCase& c = GetParam();
    const QString path = home() + QLatin1Char('/') + QString::fromUtf8(c.relative);
    if (c.folder) {
        ASSERT_TRUE(QDir().mkpath(path));
    }
    if (c.file)
        writeFile(QString::fromUtf8(c.relative), *c.file);
    EXPECT_EQ(fileStateDescription(QUrl::fromLocalFile(path)).toStdString(),
              (path + QString::fromUtf8(c.expected)).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Items, FileStateDescription,
    ::testing::Values(
        StateCase{"deleted file with known extension", "Shelf/gone.png", std::nullopt, false,
                  " [exists:false dir:false readable:false reachable:false contentType:<nil> "
                  "extensionType:image/png]"},
        StateCase{
            "deleted file with unknown extension", "Shelf/gone.zzqx", std::nullopt, false,
            " [exists:false dir:false readable:false reachable:false contentType:<nil> extensionType:<nil>]"},
        StateCase{"text file", "Shelf/notes.txt", QByteArray("hello\n"), false,
                  " [exists:true dir:false readable:true reachable:true contentType:text/plain "
                  "extensionType:text/plain]"},
        StateCase{"without extension the content decides", "Shelf/picture",
                  QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"), false,
                  " [exists:true dir:false readable:true reachable:true contentType:image/png "
                  "extensionType:<nil>]"},
        StateCase{"folder", "Shelf/Folder", std::nullopt, true,
                  " [exists:true dir:true readable:true reachable:true contentType:inode/directory "
                  "extensionType:<nil>]"},
        StateCase{"hidden file has no extension", "Shelf/.png", QByteArray("x"), false,
                  " [exists:true dir:false readable:true reachable:true contentType:text/plain "
                  "extensionType:<nil>]"}),
    test::namedByLabel);

// --- sortByTitle ----------------------------------------------------------------

struct Listed {
    QString m_title;
    int order;
};

TEST(SortByTitle, NaturalOrderAndStableForEqualTitles) {
    QList<Listed> items{{QStringLiteral("Convert 10"), 0}, {QStringLiteral("Zip"), 1},
                        {QStringLiteral("convert 2"), 2},  {QStringLiteral("Zip"), 3},
                        {QStringLiteral("archive"), 4},    {QStringLiteral("Zip"), 5}};
    sortByTitle(items);
    std::vector<int> order;
    for (const Listed& item : items)
        order.push_back(item.order);
    EXPECT_EQ(order, (std::vector<int>{4, 2, 0, 1, 3, 5}));
}

TEST(SortByTitle, SortsItemsWithATitleAccessor) {
    const auto payload = [](const char* title) {
        return KestrupQuickActionWorkflowPayload(QString::fromUtf8(title), QUrl(), {}, false);
    };
    QList<KestrupQuickActionWorkflowPayload> payloads{payload("Step 10"), payload("Step 2"),
                                                      payload("step 1")};
    sortByTitle(payloads);
    QStringList titles;
    for (const auto& item : payloads)
        titles.append(item.title());
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("step 1"), QStringLiteral("Step 2"), QStringLiteral("Step 10")}));

    // The discovered workflows and Services are sorted the same way.
    QList<KestrupServicesMenu::ServiceAction> services{{QStringLiteral("Print 10"), {}},
                                                       {QStringLiteral("Print 9"), {}}};
    sortByTitle(services);
    EXPECT_EQ(services.first().m_title, QStringLiteral("Print 9"));
}

} // namespace
} // namespace kestrup
