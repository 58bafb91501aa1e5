#include "app/foundation/helpers/shared_operations.h"

#include "tests/support/kestrup_test.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

using SharedOperationsTest = test::KestrupTest;

TEST_F(SharedOperationsTest, DropShelfTitlesUseTheSingularOnlyForOneItem) {
    const struct {
        qint64 count;
        const char* copy;
        const char* move;
    } cases[] = {
        {0, "Copy 0 items to Drop Shelf", "Move 0 items to Drop Shelf"},
        {1, "Copy 1 item to Drop Shelf", "Move 1 item to Drop Shelf"},
        {2, "Copy 2 items to Drop Shelf", "Move 2 items to Drop Shelf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dropShelfCopyItemsTitle(c.count), QString::fromUtf8(c.copy)) << c.count;
        EXPECT_EQ(dropShelfMoveItemsTitle(c.count), QString::fromUtf8(c.move)) << c.count;
    }
}

TEST_F(SharedOperationsTest, DigestBytesBecomeTwoLowerCaseDigitsEach) {
    const QStringList empty = digestHexStrings(QCryptographicHash::hash({}, QCryptographicHash::Sha256));
    EXPECT_EQ(empty.size(), 32);
    EXPECT_EQ(empty.join(QString()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // Small bytes keep their leading zero; high bytes are not sign-extended.
    EXPECT_EQ(digestHexStrings(QByteArray::fromHex("000fabff")), (QStringList{"00", "0f", "ab", "ff"}));
}

} // namespace
} // namespace kestrup
