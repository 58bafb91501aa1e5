#include "app/preferences/drop_zone_config.h"

#include "platform/defaults/defaults.h"
#include "platform/secrets/secrets.h"
#include "tests/preferences/preferences_test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace kestrup {
namespace {

using Zone = FilesShelfDropZoneConfig;

const QString kKey = QStringLiteral("filesShelfDropZonesPref");

class DropZoneConfigTest : public test::FreshDefaultsTest {
protected:
    // A secret store that can reach no Secret Service: every zone has no password.
    static Secrets& offlineSecrets() {
        static Secrets* secrets = [] {
            Secrets::Options options;
            options.availabilityProbe = [] { return false; };
            return new Secrets(options);
        }();
        return *secrets;
    }
};

QByteArray zonesJson(const QString& objects) {
    return (QStringLiteral("[") + objects + QStringLiteral("]")).toUtf8();
}

QString minimalZone(const QString& id, const QString& extra = {}) {
    return QStringLiteral(R"({"id":"%1","sfSymbolName":"star","name":"Zone %1","actionType":"addToShelf"%2})")
        .arg(id, extra.isEmpty() ? QString() : QStringLiteral(",") + extra);
}

std::optional<Zone> decodeOne(const QString& object) {
    const auto zones = decodeDropZoneConfigs(zonesJson(object));
    if (!zones || zones->size() != 1)
        return std::nullopt;
    return zones->constFirst();
}

TEST_F(DropZoneConfigTest, FirstStartStoresTheBuiltInZonesOnce) {
    const QList<Zone> first = loadDropZoneConfigs(defaults(), maximumDropZoneCount);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].m_name, "AirDrop");
    EXPECT_EQ(first[0].m_sfSymbolName, "dot.radiowaves.up.forward");
    EXPECT_EQ(first[0].m_utilityAction, Zone::UtilityAction::airDrop);
    EXPECT_EQ(first[1].m_name, "iMessage");
    EXPECT_EQ(first[1].m_sfSymbolName, "message.fill");
    EXPECT_EQ(first[1].m_utilityAction, Zone::UtilityAction::iMessage);
    for (const Zone& zone : first) {
        EXPECT_EQ(zone.m_actionType, Zone::ActionType::utility);
        EXPECT_TRUE(zone.m_isActive);
        EXPECT_FALSE(zone.m_showInShelf);
        EXPECT_TRUE(zone.m_showInFloatingZones);
        EXPECT_TRUE(zone.m_showInDropShelf);
        EXPECT_EQ(zone.m_postDropAction, Zone::PostDropAction::none);
        EXPECT_EQ(zone.m_allowedFileTypes, QStringList{"any"});
        EXPECT_EQ(zone.m_id.size(), 36);
        EXPECT_EQ(zone.m_id, zone.m_id.toUpper());
    }
    EXPECT_NE(first[0].m_id, first[1].m_id);
    ASSERT_TRUE(defaults().dataForKey(kKey).has_value());
    ASSERT_TRUE(defaults().flush());

    // A later start (or reload) reads what was stored: same zones, same ids.
    Defaults::resetForTesting();
    EXPECT_EQ(loadDropZoneConfigs(defaults(), maximumDropZoneCount), first);
}

TEST_F(DropZoneConfigTest, TheBuiltInListIsCutToTheMaximumBeforeItIsStored) {
    EXPECT_EQ(loadDropZoneConfigs(defaults(), 1).size(), 1);
    EXPECT_EQ(decodeDropZoneConfigs(*defaults().dataForKey(kKey))->size(), 1);
}

TEST_F(DropZoneConfigTest, AStoredEmptyListStaysEmpty) {
    defaults().set(kKey, QByteArray("[]"));
    EXPECT_TRUE(loadDropZoneConfigs(defaults(), maximumDropZoneCount).isEmpty());
    EXPECT_EQ(defaults().object(kKey), QVariant(QByteArray("[]")));
}

TEST_F(DropZoneConfigTest, NineStoredZonesLoadAsTheFirstEight) {
    QStringList objects;
    for (int i = 0; i < 9; ++i)
        objects.append(minimalZone(QString::number(i)));
    defaults().set(kKey, zonesJson(objects.join(QLatin1Char(','))));
    const QList<Zone> zones = loadDropZoneConfigs(defaults(), maximumDropZoneCount);
    ASSERT_EQ(zones.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(zones[i].m_id, QString::number(i));
}

// One bad zone spoils the list: it loads as empty, and the stored value is
// left exactly as it was (the user's zones are not overwritten).
TEST_F(DropZoneConfigTest, UnreadableListsLoadEmptyAndStayStored) {
    const QString good = minimalZone("ok");
    const struct {
        const char* name;
        QVariant stored;
    } cases[] = {
        {"unknown action",
         zonesJson(good + "," + R"({"id":"x","sfSymbolName":"s","name":"","actionType":"fly"})")},
        {"missing id", zonesJson(R"({"sfSymbolName":"s","name":"","actionType":"none"})")},
        {"null name", zonesJson(R"({"id":"x","sfSymbolName":"s","name":null,"actionType":"none"})")},
        {"missing action", zonesJson(R"({"id":"x","sfSymbolName":"s","name":""})")},
        {"flag as text", zonesJson(minimalZone("x", R"("isActive":"true")"))},
        {"flag as number", zonesJson(minimalZone("x", R"("showInShelf":1)"))},
        {"port as text", zonesJson(minimalZone("x", R"("emailSMTPPort":"465")"))},
        {"port with a fraction", zonesJson(minimalZone("x", R"("emailSMTPPort":465.5)"))},
        {"port too large", zonesJson(minimalZone("x", R"("emailSMTPPort":1e30)"))},
        {"unknown server type", zonesJson(minimalZone("x", R"("emailServerType":"pigeon")"))},
        {"unknown follow-up", zonesJson(minimalZone("x", R"("postDropAction":"moveToArea3")"))},
        {"unknown auto trigger", zonesJson(minimalZone("x", R"("autoTriggerSource":"sunrise")"))},
        {"utility as number", zonesJson(minimalZone("x", R"("utilityAction":3)"))},
        {"legacy flag as text", zonesJson(minimalZone("x", R"("keepInShelf":"yes")"))},
        {"file type as number", zonesJson(minimalZone("x", R"("allowedFileTypes":["md",1])"))},
        {"optional text as number", zonesJson(minimalZone("x", R"("cliCommand":42)"))},
        {"element not an object", zonesJson(good + ",7")},
        {"object, not a list", QVariant(good.toUtf8())},
        {"not JSON", QVariant(QByteArray("[{\"id\":"))},
        {"NaN", zonesJson(minimalZone("x", R"("emailSMTPPort":NaN)"))},
        {"text, not data", QVariant(QString::fromUtf8(zonesJson(good)))},
        {"a property-list array", QVariant(QVariantList{QStringLiteral("ok")})},
    };
    for (const auto& c : cases) {
        defaults().set(kKey, c.stored);
        EXPECT_TRUE(loadDropZoneConfigs(defaults(), maximumDropZoneCount).isEmpty()) << c.name;
        EXPECT_EQ(defaults().object(kKey), c.stored) << c.name;
    }
}

TEST_F(DropZoneConfigTest, LenientMembers) {
    const struct {
        const char* name;
        QString object;
        std::function<bool(const Zone&)> check;
    } cases[] = {
        {"unknown utility", minimalZone("x", R"("utilityAction":"teleport")"),
         [](const Zone& z) { return z.m_utilityAction == Zone::UtilityAction::uploadWithDropshare; }},
        {"missing utility", minimalZone("x"),
         [](const Zone& z) { return z.m_utilityAction == Zone::UtilityAction::uploadWithDropshare; }},
        {"share sheet", minimalZone("x", R"("utilityAction":"shareSheet")"),
         [](const Zone& z) { return z.m_utilityAction == Zone::UtilityAction::airDrop; }},
        {"apple services", minimalZone("x", R"("utilityAction":"appleServices")"),
         [](const Zone& z) { return z.m_utilityAction == Zone::UtilityAction::airDrop; }},
        {"telegram", minimalZone("x", R"("utilityAction":"shareViaTelegram")"),
         [](const Zone& z) { return z.m_utilityAction == Zone::UtilityAction::airDrop; }},
        {"known utility", minimalZone("x", R"("utilityAction":"createPDF")"),
         [](const Zone& z) { return z.m_utilityAction == Zone::UtilityAction::createPDF; }},
        {"whole port written as a real", minimalZone("x", R"("emailSMTPPort":465.0)"),
         [](const Zone& z) { return z.m_emailSMTPPort == 465; }},
        {"null port", minimalZone("x", R"("emailSMTPPort":null)"),
         [](const Zone& z) { return !z.m_emailSMTPPort; }},
        {"null flag", minimalZone("x", R"("showInDropShelf":null)"),
         [](const Zone& z) { return z.m_showInDropShelf; }},
        {"empty file types", minimalZone("x", R"("allowedFileTypes":[])"),
         [](const Zone& z) { return z.m_allowedFileTypes == QStringList{"any"}; }},
        {"legacy symbol", R"({"id":"x","sfSymbolName":"airdrop","name":"","actionType":"none"})",
         [](const Zone& z) { return z.m_sfSymbolName == "dot.radiowaves.up.forward"; }},
        {"legacy flag ignored beside a follow-up",
         minimalZone("x", R"("postDropAction":"moveToBin","keepInShelf":"yes")"),
         [](const Zone& z) { return z.m_postDropAction == Zone::PostDropAction::moveToBin; }},
        {"legacy flag false", minimalZone("x", R"("keepInShelf":false)"),
         [](const Zone& z) { return z.m_postDropAction == Zone::PostDropAction::none; }},
        {"null follow-up reads the legacy flag",
         minimalZone("x", R"("postDropAction":null,"keepInShelf":true)"),
         [](const Zone& z) { return z.m_postDropAction == Zone::PostDropAction::keepInShelf; }},
        {"null file types", minimalZone("x", R"("allowedFileTypes":null)"),
         [](const Zone& z) { return z.m_allowedFileTypes == QStringList{"any"}; }},
        {"only the exact legacy symbol is renamed", minimalZone("x", R"("sfSymbolName":"AirDrop")"),
         [](const Zone& z) { return z.m_sfSymbolName == "AirDrop"; }},
        {"unknown member", minimalZone("x", R"("futureOption":{"a":1})"), [](const Zone&) { return true; }},
    };
    for (const auto& c : cases) {
        const std::optional<Zone> zone = decodeOne(c.object);
        ASSERT_TRUE(zone.has_value()) << c.name;
        EXPECT_TRUE(c.check(*zone)) << c.name;
    }
}

TEST_F(DropZoneConfigTest, TheLegacyShelfFlagBecomesTheFollowUpAndIsWrittenBack) {
    const std::optional<Zone> zone = decodeOne(minimalZone("x", R"("keepInShelf":true)"));
    ASSERT_TRUE(zone.has_value());
    EXPECT_EQ(zone->m_postDropAction, Zone::PostDropAction::keepInShelf);
    const QJsonObject written = zone->toJson();
    EXPECT_EQ(written.value("postDropAction"), "keepInShelf");
    EXPECT_EQ(written.value("keepInShelf"), true);

    Zone other = *zone;
    other.m_postDropAction = Zone::PostDropAction::moveToArea1;
    EXPECT_EQ(other.toJson().value("keepInShelf"), false);
}

TEST_F(DropZoneConfigTest, OldBuiltInZonesLeaveTheShelf) {
    const QString airDrop = R"({"id":"A","sfSymbolName":"airdrop","name":"AirDrop","actionType":"utility",
                                "utilityAction":"airDrop"})";
    const QString iMessage =
        R"({"id":"B","sfSymbolName":"message.fill","name":"iMessage","actionType":"utility",
                                 "utilityAction":"iMessage","isActive":true,"showInDropShelf":true})";
    const QString renamed = R"({"id":"C","sfSymbolName":"airdrop","name":"Nearby","actionType":"utility",
                                "utilityAction":"airDrop"})";
    const QString explicitFlag =
        R"({"id":"D","sfSymbolName":"airdrop","name":"AirDrop","actionType":"utility",
                                     "utilityAction":"airDrop","showInShelf":true})";
    const QString withFollowUp =
        R"({"id":"E","sfSymbolName":"airdrop","name":"AirDrop","actionType":"utility",
                                     "utilityAction":"airDrop","postDropAction":"moveToBin"})";
    EXPECT_FALSE(decodeOne(airDrop)->m_showInShelf);
    EXPECT_FALSE(decodeOne(iMessage)->m_showInShelf);
    EXPECT_TRUE(decodeOne(renamed)->m_showInShelf);
    EXPECT_TRUE(decodeOne(explicitFlag)->m_showInShelf);
    EXPECT_TRUE(decodeOne(withFollowUp)->m_showInShelf);
    // A present key counts even when it holds null; an inactive copy differs
    // from the built-in zone.
    const QString nullFlag = R"({"id":"F","sfSymbolName":"airdrop","name":"AirDrop","actionType":"utility",
                                 "utilityAction":"airDrop","showInShelf":null})";
    const QString inactive = R"({"id":"G","sfSymbolName":"message.fill","name":"iMessage",
                                 "actionType":"utility","utilityAction":"iMessage","isActive":false})";
    EXPECT_TRUE(decodeOne(nullFlag)->m_showInShelf);
    EXPECT_TRUE(decodeOne(inactive)->m_showInShelf);
}

TEST_F(DropZoneConfigTest, AbsentOptionalsAreLeftOutOfTheJson) {
    const QJsonObject object = Zone::newZone().toJson();
    for (const char* member :
         {"shortcutName", "aiWorkflowPrompt", "emailRecipients", "emailSenderName", "emailSenderAddress",
          "emailSMTPHost", "emailSMTPPort", "emailSMTPUsername", "emailCustomSubject", "emailBody",
          "destinationFolderPath", "applicationPath", "scriptPath", "cliCommand",
          "postDropDestinationFolderPath", "postDropApplicationPath"})
        EXPECT_FALSE(object.contains(member)) << member;
    EXPECT_EQ(object.size(), 20);
    for (auto it = object.begin(); it != object.end(); ++it)
        EXPECT_FALSE(it->isNull()) << it.key().toStdString();
    EXPECT_EQ(object.value("sfSymbolName"), "square.split.2x2.fill");
    EXPECT_EQ(object.value("utilityAction"), "uploadWithDropshare");
    EXPECT_EQ(object.value("allowedFileTypes"), QJsonArray{"any"});

    Zone zone = Zone::newZone();
    zone.m_emailSMTPPort = 2525;
    zone.m_emailBody = QString();
    const QJsonObject withPort = zone.toJson();
    EXPECT_TRUE(withPort.value("emailSMTPPort").isDouble());
    EXPECT_EQ(withPort.value("emailSMTPPort").toInteger(), 2525);
    EXPECT_EQ(withPort.value("emailBody"), "") << "a present empty text is kept";
    EXPECT_EQ(decodeDropZoneConfigs(encodeDropZoneConfigs({zone})), QList<Zone>{zone});
    EXPECT_FALSE(encodeDropZoneConfigs({zone}).contains('\n')) << "stored compact";
}

TEST_F(DropZoneConfigTest, NewZonesAreUniqueAndComparedWithTheirId) {
    const Zone a = Zone::newZone();
    Zone b = Zone::newZone();
    EXPECT_NE(a.m_id, b.m_id);
    EXPECT_NE(a, b);
    b.m_id = a.m_id;
    EXPECT_EQ(a, b);
    b.m_allowedFileTypes = {"md", "txt"};
    Zone c = b;
    c.m_allowedFileTypes = {"txt", "md"};
    EXPECT_NE(b, c);
}

TEST_F(DropZoneConfigTest, EnumerationsRoundTripTheirRawValues) {
    const auto check = []<typename E>(std::size_t count) {
        EXPECT_EQ(allCases<E>().size(), qsizetype(count));
        for (E value : allCases<E>())
            EXPECT_EQ(fromRawValue<E>(rawValue(value)), value);
        EXPECT_EQ(fromRawValue<E>(QString()), std::nullopt);
    };
    check.operator()<Zone::ActionType>(12);
    check.operator()<Zone::UtilityAction>(11);
    check.operator()<Zone::PostDropAction>(18);
    check.operator()<Zone::ApplicationAction>(2);
    check.operator()<Zone::EmailServerType>(4);
    check.operator()<Zone::EmailSMTPSecurity>(3);
    check.operator()<Zone::EmailSMTPAuthentication>(2);
    check.operator()<Zone::EmailSubjectMode>(3);
    check.operator()<Zone::AutoTriggerSource>(4);
    EXPECT_EQ(rawValue(Zone::PostDropAction::triggerDropZone7), "triggerDropZone7");
    EXPECT_EQ(rawValue(Zone::ActionType::runCLICommand), "runCLICommand");
    EXPECT_EQ(fromRawValue<Zone::ActionType>("AddToShelf"), std::nullopt) << "compared exactly";
}

TEST_F(DropZoneConfigTest, ResolvedFoldersAndApplications) {
    const QString folder = makePath("Target/");
    const QString entry = writeFile("apps/Editor.DESKTOP", "[Desktop Entry]\nType=Application\nExec=true\n");
    const QString plain = writeFile("apps/editor.sh", "#!/bin/sh\n");
    const struct {
        std::optional<QString> path;
        bool folder;
        bool application;
    } cases[] = {
        {std::nullopt, false, false},
        {"", false, false},
        {" \n\t", false, false},
        {"~", false, false},
        {"..", false, false},
        {"Downloads", false, false},
        {"///", true, true},
        {folder, true, true},
        {"  " + folder + "\n", true, true},
        {folder + "missing", false, false},
        {entry, false, true},
        {plain, false, false},
    };
    for (const auto& c : cases) {
        const QString name = c.path.value_or("<none>");
        EXPECT_EQ(existingFolderURL(c.path).has_value(), c.folder) << name.toStdString();
        EXPECT_EQ(existingApplicationURL(c.path).has_value(), c.application) << name.toStdString();
    }
    EXPECT_EQ(existingFolderURL("  " + folder + " "), QUrl::fromLocalFile(folder));
}

TEST_F(DropZoneConfigTest, Completeness) {
    const QString folder = makePath("Inbox/x");
    QDir().mkpath(folder);
    const QString entry = writeFile("apps/editor.desktop", "[Desktop Entry]\nType=Application\nExec=true\n");
    const QString longLocal(255 - QStringLiteral("@example.com").size(), QLatin1Char('a'));
    const auto zone = [](Zone::ActionType action, const std::function<void(Zone&)>& edit = {}) {
        Zone z = Zone::newZone();
        z.m_actionType = action;
        if (edit)
            edit(z);
        return z;
    };
    const auto sender = [](Zone& z, Zone::EmailServerType server, const QString& address) {
        z.m_emailServerType = server;
        z.m_emailSenderName = QStringLiteral("Ada");
        z.m_emailSenderAddress = address;
        z.m_emailSMTPAuthentication = Zone::EmailSMTPAuthentication::none;
    };
    using A = Zone::ActionType;
    using P = Zone::PostDropAction;
    using S = Zone::EmailServerType;
    const struct {
        const char* name;
        Zone zone;
        bool aiConfigured;
        bool complete;
    } cases[] = {
        {"no action", zone(A::none), true, false},
        {"add to shelf", zone(A::addToShelf), true, true},
        {"utility", zone(A::utility), true, true},
        {"follow-up to a missing folder",
         zone(A::addToShelf,
              [](Zone& z) {
                  z.m_postDropAction = P::moveTo;
                  z.m_postDropDestinationFolderPath = QStringLiteral("/nonexistent/folder");
              }),
         true, false},
        {"follow-up to a folder",
         zone(A::addToShelf,
              [&](Zone& z) {
                  z.m_postDropAction = P::copyTo;
                  z.m_postDropDestinationFolderPath = folder;
              }),
         true, true},
        {"follow-up to a tilde",
         zone(A::addToShelf,
              [](Zone& z) {
                  z.m_postDropAction = P::copyTo;
                  z.m_postDropDestinationFolderPath = QStringLiteral("~");
              }),
         true, false},
        {"follow-up application",
         zone(A::addToShelf,
              [&](Zone& z) {
                  z.m_postDropAction = P::application;
                  z.m_postDropApplicationPath = entry;
              }),
         true, true},
        {"follow-up application missing",
         zone(A::addToShelf, [](Zone& z) { z.m_postDropAction = P::application; }), true, false},
        {"follow-up to the bin", zone(A::utility, [](Zone& z) { z.m_postDropAction = P::moveToBin; }), true,
         true},
        {"shortcut without name", zone(A::shortcut), true, false},
        {"shortcut with empty name", zone(A::shortcut, [](Zone& z) { z.m_shortcutName = QString(); }), true,
         false},
        {"shortcut name of blanks",
         zone(A::shortcut, [](Zone& z) { z.m_shortcutName = QStringLiteral(" "); }), true, true},
        {"AI without follow-up",
         zone(A::aiWorkflow, [](Zone& z) { z.m_aiWorkflowPrompt = QStringLiteral("Sum up"); }), true, false},
        {"AI with follow-up",
         zone(A::aiWorkflow,
              [](Zone& z) {
                  z.m_aiWorkflowPrompt = QStringLiteral("Sum up");
                  z.m_postDropAction = P::keepInShelf;
              }),
         true, true},
        {"AI not configured",
         zone(A::aiWorkflow,
              [](Zone& z) {
                  z.m_aiWorkflowPrompt = QStringLiteral("Sum up");
                  z.m_postDropAction = P::keepInShelf;
              }),
         false, false},
        {"AI blank prompt",
         zone(A::aiWorkflow,
              [](Zone& z) {
                  z.m_aiWorkflowPrompt = QStringLiteral(" \n");
                  z.m_postDropAction = P::keepInShelf;
              }),
         true, false},
        {"compose with nothing filled in", zone(A::email), true, true},
        {"gmail, one-letter last label",
         zone(A::email, [&](Zone& z) { sender(z, S::gmail, "ada@example.c"); }), true, false},
        {"gmail", zone(A::email, [&](Zone& z) { sender(z, S::gmail, " ada@example.com\n"); }), true, true},
        {"gmail, no sender name",
         zone(A::email,
              [&](Zone& z) {
                  sender(z, S::gmail, "ada@example.com");
                  z.m_emailSenderName = QStringLiteral("  ");
              }),
         true, false},
        {"address of 254 characters",
         zone(A::email, [&](Zone& z) { sender(z, S::outlook, longLocal.mid(1) + "@example.com"); }), true,
         true},
        {"address of 255 characters",
         zone(A::email, [&](Zone& z) { sender(z, S::outlook, longLocal + "@example.com"); }), true, false},
        {"address with a space",
         zone(A::email, [&](Zone& z) { sender(z, S::gmail, "ada lovelace@example.com"); }), true, false},
        {"address with upper case", zone(A::email, [&](Zone& z) { sender(z, S::gmail, "Ada@Example.COM"); }),
         true, true},
        {"smtp with a blank host",
         zone(A::email,
              [&](Zone& z) {
                  sender(z, S::smtp, "ada@example.com");
                  z.m_emailSMTPHost = QStringLiteral("  ");
              }),
         true, false},
        {"smtp without host", zone(A::email, [&](Zone& z) { sender(z, S::smtp, "ada@example.com"); }), true,
         false},
        {"smtp",
         zone(A::email,
              [&](Zone& z) {
                  sender(z, S::smtp, "ada@example.com");
                  z.m_emailSMTPHost = QStringLiteral("mail.example.com");
              }),
         true, true},
        {"password without a stored one",
         zone(A::email,
              [&](Zone& z) {
                  sender(z, S::gmail, "ada@example.com");
                  z.m_emailSMTPAuthentication = Zone::EmailSMTPAuthentication::password;
              }),
         true, false},
        {"copy to a folder", zone(A::copyTo, [&](Zone& z) { z.m_destinationFolderPath = folder; }), true,
         true},
        {"move to nowhere", zone(A::moveTo), true, false},
        {"move to a relative path",
         zone(A::moveTo, [](Zone& z) { z.m_destinationFolderPath = QStringLiteral(".."); }), true, false},
        {"application", zone(A::application, [&](Zone& z) { z.m_applicationPath = entry; }), true, true},
        {"application not a desktop entry",
         zone(A::application, [&](Zone& z) { z.m_applicationPath = entry + ".bak"; }), true, false},
        {"script that need not exist",
         zone(A::shellScript, [](Zone& z) { z.m_scriptPath = QStringLiteral("x.sh"); }), true, true},
        {"script path empty", zone(A::appleScript, [](Zone& z) { z.m_scriptPath = QString(); }), true, false},
        {"command of blanks", zone(A::runCLICommand, [](Zone& z) { z.m_cliCommand = QStringLiteral(" \t"); }),
         true, false},
        {"command", zone(A::runCLICommand, [](Zone& z) { z.m_cliCommand = QStringLiteral("ls"); }), true,
         true},
        {"complete action, incomplete follow-up",
         zone(A::runCLICommand,
              [](Zone& z) {
                  z.m_cliCommand = QStringLiteral("ls");
                  z.m_postDropAction = P::copyTo;
              }),
         true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.zone.isComplete(c.aiConfigured, offlineSecrets()), c.complete) << c.name;
}

TEST_F(DropZoneConfigTest, AllowedFileTypes) {
    const auto files = [](std::initializer_list<const char*> paths) {
        QList<QUrl> urls;
        for (const char* path : paths)
            urls.append(QString(path).contains("://") ? QUrl(path) : QUrl::fromLocalFile(path));
        return urls;
    };
    const struct {
        QStringList allowed;
        QList<QUrl> urls;
        bool accepted;
    } cases[] = {
        {{"Images"}, files({"/d/PHOTO.JPG"}), true},
        {{"md"}, files({"/d/notes.md"}), true},
        {{"MD"}, files({"/d/notes.Md"}), true},
        {{"images"}, files({"/d/README"}), false},
        {{"text"}, files({"/d/a.txt", "/d/b.png"}), false},
        {{"text", "images"}, files({"/d/a.txt", "/d/b.png"}), true},
        {{"pdf"}, files({"https://example.com/a.pdf"}), false},
        {{"pdf"}, files({"https://example.com/a.png", "/d/a.pdf"}), true},
        {{"any"}, {}, true},
        {{}, files({"/d/a.exe"}), true},
        {{"images"}, {}, false},
        {{"excel"}, files({"/d/table.csv"}), true},
        {{"audio"}, files({"/d/archive.tar.gz"}), false},
        {{"gz"}, files({"/d/archive.tar.gz"}), true},
        {{"text"}, files({"/d/.bashrc"}), false},
        {{"webloc"}, files({"/d/link.webloc"}), true},
        {{"pdfs"}, files({"/d/scan.PDF"}), true},
        {{""}, files({"/d/README"}), false},
        {{"ppt"}, files({"/d/talk.key", "/d/"}), false},
        {{"Any"}, files({"https://example.com/"}), true},
    };
    for (const auto& c : cases) {
        Zone zone = Zone::newZone();
        zone.m_allowedFileTypes = c.allowed;
        EXPECT_EQ(zone.matchesAllowedFileTypes(c.urls), c.accepted)
            << c.allowed.join(",").toStdString() << " " << c.urls.size();
    }
}

TEST_F(DropZoneConfigTest, KnownExtensionsAreSortedAndUnique) {
    const QStringList extensions = knownFileExtensions();
    QStringList sorted = extensions;
    sorted.sort();
    EXPECT_EQ(extensions, sorted);
    EXPECT_EQ(QSet<QString>(extensions.cbegin(), extensions.cend()).size(), extensions.size());
    EXPECT_TRUE(extensions.contains("webloc"));
    EXPECT_TRUE(extensions.contains("heic"));
    EXPECT_EQ(extensions.count("csv"), 1) << "listed by two categories";
    EXPECT_EQ(dropZoneFileTypeCategory("pdfs"), QStringList{"pdf"});
    EXPECT_EQ(dropZoneFileTypeCategory("Images"), std::nullopt) << "category names are lower case";
    EXPECT_FALSE(presetSMTPHost(Zone::EmailServerType::gmail).isEmpty());
    EXPECT_FALSE(presetSMTPHost(Zone::EmailServerType::outlook).isEmpty());
    EXPECT_TRUE(presetSMTPHost(Zone::EmailServerType::smtp).isEmpty());
}

} // namespace
} // namespace kestrup
