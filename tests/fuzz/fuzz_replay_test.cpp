// Replays every stored input of one fuzz target (the seed corpus and the
// crash reproducers) through the target's own entry point, each file as a
// test of its own, so that one crashing input does not hide the others.

#include "tests/fuzz/fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct StoredInput {
    QString path;
    std::string name;
};

// Names the file in test output in place of the struct's bytes.
void PrintTo(const StoredInput& input, std::ostream* out) {
    *out << input.path.toStdString();
}

// The files below tests/fuzz/<folder>/<target>, in name order.
std::vector<StoredInput> storedInputs(const char* folder) {
    const QDir dir(QStringLiteral(KESTRUP_FUZZ_DIR "/%1/" KESTRUP_FUZZ_TARGET).arg(QLatin1String(folder)));
    std::vector<StoredInput> inputs;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
        // Test names allow letters, digits and underscores only.
        std::string name;
        for (const QChar c : file.fileName())
            name += c.isLetterOrNumber() && c.unicode() < 128 ? char(c.unicode()) : '_';
        inputs.push_back({file.filePath(), name});
    }
    return inputs;
}

void replay(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray data = file.readAll();
    // A copy of exactly the file's size, so that the address sanitizer sees a
    // read past the end as libFuzzer's own buffer would show it.
    std::vector<uint8_t> bytes(data.cbegin(), data.cend());
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
}

class FuzzReplay : public testing::TestWithParam<StoredInput> {};

TEST_P(FuzzReplay, RunsWithoutFault) {
    replay(GetParam().path);
}

std::string inputName(const testing::TestParamInfo<StoredInput>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzReplay, testing::ValuesIn(storedInputs("corpus")), inputName);
INSTANTIATE_TEST_SUITE_P(Regressions, FuzzReplay, testing::ValuesIn(storedInputs("regressions")), inputName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzReplay);

// Without seeds the replay would pass while checking nothing.
TEST(FuzzCorpus, HasSeeds) {
    EXPECT_FALSE(storedInputs("corpus").empty()) << "no seed inputs for " KESTRUP_FUZZ_TARGET;
}

} // namespace
