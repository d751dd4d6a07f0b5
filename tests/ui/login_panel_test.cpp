// The start-up's login and server-choice screens, built from their screen templates, against
// the stand-in's account check and e-mail login over loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_data.h"
#include "data/local_data_tool.h"
#include "engine/ui/content_reader.h"
#include "foundation/game_tool.h"
#include "net/http_api_manager.h"
#include "tests/net/net_fixture.h"
#include "ui/effect_panel.h"
#include "ui/login_panel.h"
#include "ui/server_panel.h"
#include "ui/static_ui_manager.h"
#include "ui/ui_kit_startup.h"

namespace bingo::ui {
namespace {

using data::GameData;

// Brings up the screens and the account check against the loopback server and hands each test a
// panel that the start-up has just asked for. Each test opens the panel itself through OnOpenUI.
class LoginPanelTest : public net::testing::NetTest {
 protected:
  LoginPanelTest() : library(sprites, engine::ui::folderReader(BINGO_CONTENT_DIR)) {
    startUiKit(BINGO_CONTENT_DIR);
    // Create answers with an error text, and an empty one means that the screens were built. The
    // kit has to be started first.
    EXPECT_EQ(StaticUIManager::Create(world, library), "");
    world.tick(1.0f / 60.0f);
    // Added only once the screens exist and have had a frame, because the start-up request awaited
    // next comes from its account check.
    api = host->addComponent<net::HttpAPIManager>();
    // The stand-in knows one account bound to this device: the start-up asks for the login.
    EXPECT_TRUE(pumpUntil([&] { return reactions.count("LoginPanel") == 1; }));
    // Forgets the reactions of the start-up, so a test can expect exact counts, such as one
    // "StartUp" after the guest entry.
    reactions.calls.clear();
  }
  // The screens go while the library and the sprites still exist, since members are destroyed
  // after this body. The tick gives the world a frame to finish the removal.
  ~LoginPanelTest() override {
    if (auto* root = world.find(StaticUIManager::kRootName)) world.destroy(root);
    world.tick(0.0f);
  }
  LoginPanel& panel() { return *LoginPanel::Instance(); }
  // The newest tip: the one showing, or the last one waiting behind it.
  std::string tipShown() {
    EffectPanel& effect = *EffectPanel::Instance();
    return effect.tips_cache_list.empty() ? effect.tips_txt->text() : effect.tips_cache_list.back().content;
  }
  // Counts every request since the fixture was built; each comparison adds 1 or 0.
  int loginsSent() {
    int n = 0;
    for (const auto& s : server.seen()) n += s.path == "user/email_login";
    return n;
  }
  // Returns without waiting for a reply. A caller that expects one has to pump until SigningIn()
  // is false.
  void SignIn(const std::string& email, const std::string& password) {
    panel().input_email->setText(email);
    panel().input_password->setText(password);
    panel().PressSignIn();
  }

  engine::ui::SpriteStore sprites;
  engine::ui::ScreenLibrary library;
  net::HttpAPIManager* api = nullptr;
};

TEST_F(LoginPanelTest, TheAccountListComesNewestFirstAndFiveOrMoreHideTheGuestEntry) {
  struct Case {
    std::vector<std::string> bound;
    bool guest;
  };
  // Four and five accounts lie on either side of the limit. The panel is opened again without
  // being closed, so each opening must replace the earlier options rather than add to them.
  const std::vector<Case> cases = {{{"a@x.io"}, true},
                                   {{"a@x.io", "b@x.io", "c@x.io", "d@x.io"}, true},
                                   {{"a@x.io", "b@x.io", "c@x.io", "d@x.io", "e@x.io"}, false},
                                   {{"a@x.io", "b@x.io", "c@x.io", "d@x.io", "e@x.io", "f@x.io"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound.size());
    panel().OnOpenUI(c.bound);
    EXPECT_TRUE(panel().IsOpen());
    EXPECT_EQ(panel().obj_guest->activeSelf(), c.guest);
    ASSERT_EQ(panel().dropdown->options().size(), c.bound.size());
    EXPECT_EQ(panel().dropdown->options().front().text, c.bound.back());
    EXPECT_EQ(panel().input_email->text(), c.bound.back());
  }
  panel().input_password->setText("secret");
  panel().PickAccount(1);
  EXPECT_EQ(panel().input_email->text(), "e@x.io");
  EXPECT_EQ(panel().input_password->text(), "");  // a new account clears the password
}

TEST_F(LoginPanelTest, LocalRulesRefuseBeforeAnythingIsSent) {
  panel().OnOpenUI({"player@example.com"});
  struct Case {
    std::string email, password, tip;
  };
  // Passwords of one and three characters are too short; the shortest accepted one has four. Each
  // bad address comes with a valid password, so just one rule can refuse it.
  const std::vector<Case> cases = {{"not-an-address", "secret1", LoginPanel::kTipBadEmail},
                                   {"", "secret1", LoginPanel::kTipBadEmail},
                                   {"player@example.com", "abc", LoginPanel::kTipBadPassword},
                                   {"player@example.com", "a", LoginPanel::kTipBadPassword}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email + " / " + c.password);
    SignIn(c.email, c.password);
    world.tick(1.0f / 60.0f);
    EXPECT_EQ(tipShown(), c.tip);
    EXPECT_FALSE(panel().wait->activeSelf());
  }
  // The field takes at most the longest password the rule admits.
  panel().input_password->setText("thirteenchars");
  EXPECT_EQ(panel().input_password->text().size(), 12u);
  EXPECT_EQ(loginsSent(), 0);
  // While typing, the markers show what would be refused.
  panel().input_email->setText("half@");
  panel().input_password->setText("ab");
  EXPECT_TRUE(panel().error_email->activeSelf());
  EXPECT_TRUE(panel().error_password->activeSelf());
  // An empty password is not marked as an error, in line with PasswordAccepted, which takes no
  // characters or four to twelve.
  panel().input_password->setText("");
  EXPECT_FALSE(panel().error_password->activeSelf());
  for (const char* accepted : {"", "abcd", "abcdefghijkl"}) EXPECT_TRUE(LoginPanel::PasswordAccepted(accepted));
}

TEST_F(LoginPanelTest, ASignInKeepsTheTokenTheDeviceAndTheServerChoicesAndResetsTheRest) {
  data::LocalDataTool::Plain().SetString(LoginPanel::kDeviceIdKey, "desktop-keep-me");
  // The values are set away from their defaults, so what is kept and what is reset can be told
  // apart: sound returns to on and step 7 to 0.
  GameData::SetSound(false);
  GameData::SetTutorialStep(7);
  GameData::SetServerType(1);
  GameData::SetHotfixType(2);
  GameData::SetServerip("127.0.0.1:8780");
  panel().OnOpenUI({"player@example.com"});
  SignIn("player@example.com", "secret1");
  EXPECT_TRUE(panel().SigningIn());
  EXPECT_TRUE(panel().wait->activeSelf());
  panel().PressSignIn();  // a second press while the first is in flight sends nothing
  ASSERT_TRUE(pumpUntil([&] { return !panel().SigningIn(); }));
  EXPECT_EQ(loginsSent(), 1);
  EXPECT_FALSE(GameData::PlayerAuth().empty());
  EXPECT_TRUE(GameData::Sound());  // back at its default
  EXPECT_EQ(GameData::TutorialStep(), 0);
  EXPECT_EQ(data::LocalDataTool::Plain().GetString(LoginPanel::kDeviceIdKey), "desktop-keep-me");
  EXPECT_EQ(GameData::ServerType(), 1);
  EXPECT_EQ(GameData::HotfixType(), 2);
  EXPECT_EQ(GameData::Serverip(), "127.0.0.1:8780");
  EXPECT_EQ(reactions.count("StartUp"), 1);
  EXPECT_FALSE(panel().IsOpen());
  // Only the hash of the address and the password went out.
  for (const auto& s : server.seen()) {
    if (s.path != "user/email_login") continue;
    // The address and the password are joined in this order, without a separator, before hashing.
    // Another order would give another hash and fail the login.
    EXPECT_EQ(s.fields.find("password")->second,
              foundation::GameTool::SHA1_Encrypt(std::string("player@example.com") + "secret1"));
  }
}

TEST_F(LoginPanelTest, AWrongPasswordOrATokenlessSuccessShowsTheFailureTipAndKeepsThePanel) {
  panel().OnOpenUI({"player@example.com"});
  // "wrong1" has six characters and passes the local rules, so the refusal has to come from the
  // server.
  SignIn("player@example.com", "wrong1");
  ASSERT_TRUE(pumpUntil([&] { return !panel().SigningIn(); }));
  EXPECT_EQ(tipShown(), LoginPanel::kTipSignInFailed);
  EXPECT_TRUE(panel().IsOpen());
  EXPECT_FALSE(panel().wait->activeSelf());
  EXPECT_EQ(reactions.count("StartUp"), 0);

  // The first tip still shows, so a second one waits behind it.
  const std::size_t waiting = EffectPanel::Instance()->tips_cache_list.size();
  server.addFault({"user/email_login", "emptydata", 0, 1});  // a success reply that carries no token
  SignIn("player@example.com", "secret1");
  ASSERT_TRUE(pumpUntil([&] { return !panel().SigningIn(); }));
  // Both failures use the same text, so only the length of the queue proves that the second one
  // raised a tip of its own, and just one.
  EXPECT_EQ(EffectPanel::Instance()->tips_cache_list.size(), waiting + 1);
  EXPECT_EQ(tipShown(), LoginPanel::kTipSignInFailed);
  EXPECT_TRUE(panel().IsOpen());
  EXPECT_TRUE(GameData::PlayerAuth().empty());
}

TEST_F(LoginPanelTest, TheGuestEntryStartsTheAppWithoutAToken) {
  panel().OnOpenUI({"player@example.com"});
  panel().PressGuest();
  EXPECT_EQ(reactions.count("StartUp"), 1);
  EXPECT_FALSE(panel().IsOpen());
  EXPECT_TRUE(GameData::PlayerAuth().empty());
}

TEST_F(LoginPanelTest, TheEyeShowsOrMasksThePassword) {
  panel().OnOpenUI({"player@example.com"});
  EXPECT_EQ(panel().input_password->contentType(), engine::ui::InputContentType::Password);
  EXPECT_TRUE(panel().eye_off->activeSelf());
  panel().PressEye();
  EXPECT_EQ(panel().input_password->contentType(), engine::ui::InputContentType::Standard);
  EXPECT_FALSE(panel().eye_off->activeSelf());
  // Pressing the eye must leave the field focused, so that typing can go on after the switch.
  EXPECT_TRUE(panel().input_password->isFocused());
  panel().PressEye();
  EXPECT_EQ(panel().input_password->contentType(), engine::ui::InputContentType::Password);
}

#ifdef BINGO_SERVER_PANEL
TEST_F(LoginPanelTest, TheServerChoiceClosesOnlyWithACompleteChoice) {
  ServerPanel& choice = *ServerPanel::Instance();
  // Both choices start at -1, which is shown as not chosen, so values stored earlier cannot
  // complete the choice.
  GameData::SetServerType(-1);
  GameData::SetHotfixType(-1);
  GameData::SetServerip("");
  int finished = 0;
  choice.OnOpenUI([&] { ++finished; });
  EXPECT_EQ(choice.txt->text(), "当前选择 服务器: 未选择 热更服: 未选择");
  choice.PressOk();
  EXPECT_TRUE(choice.IsOpen());
  // A 0 leaves that half of the choice alone: the first call sets only the server, the second only
  // the hotfix source, and the text then shows both.
  choice.Choose(ServerPanel::debug, 0);
  choice.Choose(0, ServerPanel::local);
  EXPECT_EQ(choice.txt->text(), "当前选择 服务器: 测试服 热更服: 本地ip");
  choice.PressOk();  // local without an address
  EXPECT_TRUE(choice.IsOpen());
  // The port is above 65535, so the address is refused and the panel stays open.
  choice.inputip->setText("127.0.0.1:99999");
  choice.PressOk();  // not host[:port]
  EXPECT_TRUE(choice.IsOpen());
  choice.inputip->setText("127.0.0.1:8780");
  choice.PressOk();
  EXPECT_FALSE(choice.IsOpen());
  // The three refused presses must not have run the callback; only the accepted one does.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(GameData::Serverip(), "127.0.0.1:8780");

  struct Name {
    int stored;
    const char* server;
    const char* hotfix;
  };
  // One number is stored for both settings but read through two tables: 2 is 正式服 as a server and
  // 本地ip as a hotfix source. A number beyond the tables, such as 4, gives an empty name.
  for (const Name& n : std::vector<Name>{{-1, "未选择", "未选择"}, {1, "测试服", "不热更"}, {2, "正式服", "本地ip"},
                                         {3, "备份服", "服务器"}, {4, "", ""}}) {
    GameData::SetServerType(n.stored);
    GameData::SetHotfixType(n.stored);
    EXPECT_EQ(ServerPanel::GetServerName(), n.server);
    EXPECT_EQ(ServerPanel::GetHotfixName(), n.hotfix);
  }
  for (const char* ok : {"localhost", "127.0.0.1:8780", "dev-box.lan:1"}) EXPECT_TRUE(ServerPanel::AddressAccepted(ok)) << ok;
  // The port may be left out, but a colon needs digits after it, from 1 to 65535: 0 and 65536 fall
  // just outside. The rest fail on a missing host, a space, a slash, a leading hyphen or a letter
  // in the port.
  for (const char* bad : {"", ":80", "host:", "host:0", "host:65536", "a b", "host/path", "-host", "h:8a"})
    EXPECT_FALSE(ServerPanel::AddressAccepted(bad)) << bad;
}
#endif

}  // namespace
}  // namespace bingo::ui
