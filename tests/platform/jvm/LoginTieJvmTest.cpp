// The login end to end: the high-score table's button opens the desktop host's dialog, whose
// answer comes back through the exported callback onto the main thread and ties the account at
// a loopback service.
#include <gmock/gmock.h>

#include "engine/HttpClient.h"
#include "engine/UserDefault.h"
#include "engine/http/LoopbackServer.h"
#include "online/AccountSystem.h"
#include "persistence/DataEncrypt.h"
#include "platform/PlatformSettings.h"
#include "platform/jvm/JvmTestSupport.h"

namespace {

using LoginTieJvm = jvmtest::HostTest;
using testing_support::LoopbackServer;

TEST_F(LoginTieJvm, TheHostsLoginDialogTiesTheAccount) {
    // What the application registers: the account client takes the dialog's answer.
    setLoginMessageForwarder([](int code, const char* name, const char* password) {
        AccountSystem::system()->onLoginMessage(code, name, password);
    });
    LoopbackServer service(LoopbackServer::answering(200, R"({"status":1})"));
    engine::UserDefault::getInstance()->setStringForKey(PlatformSettings::webServiceAddressKey,
                                                        service.url("/"));
    DataEncrypt::share()->createNewData();
    AccountSystem::system()->saveAccount("rnd_3", "t");
    setProperty("vornel.login.user", "Zo\xC3\xAB");
    setProperty("vornel.login.password", "p&w");

    AccountSystem::system()->showLogin();
    ASSERT_TRUE(jvmtest::drainUntil([] { return AccountSystem::system()->isLogin(); }));
    EXPECT_EQ(DataEncrypt::share()->getStringForKey("account", ""), "Zo\xC3\xAB");
    EXPECT_THAT(
        service.requestLines(),
        ::testing::ElementsAre("GET /api/gateway.php?api=SUser.synch&user_random=rnd_3&username=Zo%C3%AB"
                               "&password=p%26w&gameID=Plinkard2 HTTP/1.1"));
    engine::HttpClient::destroyInstance();
    engine::UserDefault::getInstance()->deleteValueForKey(PlatformSettings::webServiceAddressKey);
    DataEncrypt::share()->createNewData();
}

} // namespace
