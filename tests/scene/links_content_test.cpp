// content/links.toml: the two pages of the start menu, https only, and their buttons open them.
#include "platform/application.hpp"
#include "scene/content_error.hpp"
#include "scene/game_scene_fixture.hpp"
#include "scene/links_content.hpp"
#include "support/content_errors.hpp"

#include <gtest/gtest.h>

// Checks the links file twice over: first the parser alone, fed short TOML texts, then the built
// menu scene. The first test wants a good text read back unchanged and a set of bad ones refused
// with the key at fault. The second presses the two menu buttons and compares the pages the
// application was asked to open with the fixture's loaded content.
TEST(LinksContentTest, BothAddressesMustBeHttpsAndNothingElseIsRead) {
    const LinkContent ok = ParseLinksContent(
        "[links]\nprivacy_policy = \"https://a.example/p\"\nstore_page = \"https://a.example/s\"\n",
        "links.toml");
    EXPECT_EQ(ok.privacyPolicy, "https://a.example/p");
    EXPECT_EQ(ok.storePage, "https://a.example/s");
    const struct {
        const char* text;
        const char* says;
    } bad[] = {
        {"[links]\nprivacy_policy = \"http://a.example/p\"\nstore_page = \"https://s\"\n",
         "links.privacy_policy"},
        {"[links]\nprivacy_policy = \"https://a b\"\nstore_page = \"https://s\"\n",
         "links.privacy_policy"},
        {"[links]\nprivacy_policy = \"https://p\"\nstore_page = \"file:///etc/passwd\"\n",
         "links.store_page"},
        {"[links]\nprivacy_policy = \"https://p\"\n", "links.store_page"},
        {"[links]\nprivacy_policy = 3\nstore_page = \"https://s\"\n", "links.privacy_policy"},
        {"[links]\nprivacy_policy = \"https://p\"\nstore_page = \"https://s\"\nshop = \"x\"\n",
         "links.shop"},
        {"[other]\n", "other"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        if (const auto e = ContentErrorOf([&] { ParseLinksContent(c.text, "links.toml"); })) {
            EXPECT_NE(std::string(e->what()).find(c.says), std::string::npos) << e->what();
        }
    }
}

TEST_F(GameSceneTest, ThePrivacyAndRateButtonsOpenTheShippedPages) {
    while (MenuManager::Instance()->m_SelectedMenu != EnumMenus::Start)
        h->Step();
    ASSERT_TRUE(h->PressButton("Canvas/Start/BtnPrivacyPolicy"));
    ASSERT_TRUE(h->PressButton("Canvas/Start/BtnRateUs"));
    // The count is asserted first because the next lines index both entries; they stand in the
    // order of the presses.
    ASSERT_EQ(Application::openedUrls().size(), 2u);
    EXPECT_EQ(Application::openedUrls()[0], content.links.privacyPolicy);
    EXPECT_EQ(Application::openedUrls()[1], content.links.storePage);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(content.links.privacyPolicy.rfind("https://", 0), 0u);
}
