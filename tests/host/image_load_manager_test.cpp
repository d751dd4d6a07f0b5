// Pictures by URL from the development server: the caches, the strategies, the trim, bad input.
#include <gtest/gtest.h>

#include "engine/sdl/png_file.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_store.h"
#include "host/image_load_manager.h"
#include "tests/host/host_fixture.h"
#include "tests/support/stand_in_server.h"

namespace bingo::host::testing {
namespace {

namespace fs = std::filesystem;

class ImageLoadManagerTest : public HostFixture {
 protected:
  ImageLoadManagerTest() {
    engine::sdl::PixelImage picture{4, 3, std::vector<std::uint8_t>(4 * 3 * 4, 200)};
    EXPECT_EQ(engine::sdl::writePng(served / "pic.png", picture), "");
    std::ofstream(served / "junk.png") << "not a picture at all";
    std::ofstream big(served / "big.png", std::ios::binary);
    // One byte above the limit, the smallest size that must be refused.
    big << std::string(ImageLoadManager::kMaxPictureBytes + 1, 'x');
    big.close();
    // The folder is static state shared by managers, so it is set before the first Start and reset
    // in the destructor; otherwise a later test would inherit this directory.
    ImageLoadManager::SetCacheFolder(dir / "cache");
    images = Start();
    widget = world.createObject("avatar")->addComponent<engine::ui::Image>();
  }
  ~ImageLoadManagerTest() override {
    ImageLoadManager::SetCacheFolder({});
  }
  // Also stands in for a program restart: tests destroy the old manager, tick a frame and call
  // this again, keeping the store, the widget and the disk cache.
  ImageLoadManager* Start() {
    auto* manager = world.createObject("images")->addComponent<ImageLoadManager>();
    manager->SetSpriteStore(&store);
    manager->SetWebSecurity({true, {}});
    return manager;
  }
  // Frames until the request count or the widget changes, at most 5 s.
  void Wait(const std::function<bool()>& done) {
    // The condition is tested before each tick, so one that already holds costs no frame. Running
    // out of tries is silent, which is why callers check the result themselves.
    for (int i = 0; i < 5000 && !done(); ++i) {
      world.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Used where nothing more should happen: the frames give an unwanted request time to reach the
  // server before it is counted.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::string Url(const std::string& file) { return server->baseUrl() + "hotfix/" + file; }
  // Counts are keyed by the bare file name, without the "hotfix/" part that Url adds.
  int Requests(const std::string& file) { return server->hotfix().stats().perPath[file]; }
  fs::path DiskFile(const std::string& url) {
    return dir / "cache/images" / (ImageLoadManager::Key(url) + ".png");
  }

  // Must stay above server, because members are initialised in declaration order and the server is
  // built from this path.
  fs::path served = dir / "served";
  bingo::testing::StandInServer server{served};
  engine::ui::SpriteStore store;
  ImageLoadManager* images = nullptr;
  engine::ui::Image* widget = nullptr;
};

TEST_F(ImageLoadManagerTest, MemoryDiskDownloadsOnceThenServesFromMemoryThenFromDiskAfterARestart) {
  const std::string url = Url("pic.png");
  images->SetUrlSprite(widget, url, nullptr, SpriteCachingStratege::memoryDisk);
  Wait([&] { return widget->sprite() != nullptr; });
  ASSERT_NE(widget->sprite(), nullptr);
  EXPECT_EQ(widget->sprite()->size().x, 4.0f);
  EXPECT_EQ(widget->sprite()->pivot.x, 0.0f);
  EXPECT_EQ(Requests("pic.png"), 1);
  EXPECT_TRUE(fs::exists(DiskFile(url)));

  // Cleared so that a sprite seen afterwards can only come from the next call.
  widget->setSprite(nullptr);
  images->SetUrlSprite(widget, url, nullptr, SpriteCachingStratege::memoryDisk);
  EXPECT_NE(widget->sprite(), nullptr);  // at once, from memory
  Frames(20);
  EXPECT_EQ(Requests("pic.png"), 1);

  world.destroy(&images->object());
  Frames(1);
  // Taken before the restart; an equal time at the end shows that the disk hit did not rewrite the
  // file.
  const auto written = fs::last_write_time(DiskFile(url));
  images = Start();
  widget->setSprite(nullptr);
  images->SetUrlSprite(widget, url, nullptr, SpriteCachingStratege::memoryDisk);
  EXPECT_NE(widget->sprite(), nullptr);
  // A picture read from disk is also put into the new manager's memory cache.
  EXPECT_NE(images->CachedSprite(url), nullptr);
  Frames(20);
  EXPECT_EQ(Requests("pic.png"), 1);
  EXPECT_EQ(fs::last_write_time(DiskFile(url)), written);
}

TEST_F(ImageLoadManagerTest, NetworkingAlwaysDownloadsAndADamagedCacheFileIsFetchedAgain) {
  const std::string url = Url("pic.png");
  images->SetUrlSprite(widget, url, nullptr, SpriteCachingStratege::networking);
  // Both conditions are needed, since the server counts the request before the widget has its
  // sprite.
  Wait([&] { return Requests("pic.png") == 1 && widget->sprite(); });
  widget->setSprite(nullptr);
  images->SetUrlSprite(widget, url, nullptr, SpriteCachingStratege::networking);
  Wait([&] { return widget->sprite() != nullptr; });
  EXPECT_EQ(Requests("pic.png"), 2);

  // The manager is replaced right after this, so its memory cache cannot hide the damage. Two
  // networking loads plus this refetch give the count of 3.
  std::ofstream(DiskFile(url), std::ios::trunc) << "damaged";
  world.destroy(&images->object());
  Frames(1);
  images = Start();
  widget->setSprite(nullptr);
  images->SetUrlSprite(widget, url, nullptr, SpriteCachingStratege::memoryDisk);
  Wait([&] { return widget->sprite() != nullptr; });
  EXPECT_EQ(Requests("pic.png"), 3);
  Frames(5);
  std::string error;
  EXPECT_EQ(engine::sdl::readPng(DiskFile(url), error).width, 4) << error;
}

TEST_F(ImageLoadManagerTest, BadPicturesAndAddressesKeepThePlaceholder) {
  auto placeholder = std::make_shared<engine::ui::Sprite>();
  placeholder->name = "placeholder";
  struct Case {
    std::string url, log;
  };
  for (const Case& c :
       {Case{Url("junk.png"), "not a picture"}, Case{Url("big.png"), "larger than 10 MiB"},
        Case{Url("missing.png"), "下载图片出错了"}, Case{"ftp://127.0.0.1/pic.png", "下载图片出错了"},
        Case{"file:///etc/passwd", "下载图片出错了"}}) {
    images->SetUrlSprite(widget, c.url, placeholder, SpriteCachingStratege::memoryDisk);
    // The last three cases share one message, so the address must be in the log too to tell them
    // apart.
    Wait([&] { return LogHas(c.log) && LogHas(c.url); });
    EXPECT_TRUE(LogHas(c.log) && LogHas(c.url)) << c.url;
    EXPECT_EQ(widget->sprite(), placeholder) << c.url;
    EXPECT_EQ(images->CachedSprite(c.url), nullptr) << c.url;
    EXPECT_FALSE(fs::exists(DiskFile(c.url))) << c.url;
  }
}

TEST_F(ImageLoadManagerTest, TheDiskCacheIsWipedAtExitOnlyAboveTheLimit) {
  // For 201, a.png has 200 MiB and sub/b.png 1 MiB, so the sum passes 200 only if subfolders are
  // counted. At 199 the folder survives the manager's destruction.
  for (std::uintmax_t mib : {199u, 201u}) {
    fs::create_directories(dir / "cache/images/sub");
    // Sparse files: their sizes count, no space is taken.
    std::ofstream(dir / "cache/images/a.png").close();
    std::ofstream(dir / "cache/images/sub/b.png").close();
    fs::resize_file(dir / "cache/images/a.png", (mib - 1) * 1024 * 1024);
    fs::resize_file(dir / "cache/images/sub/b.png", 1024 * 1024);
    EXPECT_EQ(ImageLoadManager::GetDirectoriesSize(dir / "cache/images"), mib * 1024 * 1024);
    world.destroy(&images->object());
    Frames(1);
    EXPECT_EQ(fs::exists(dir / "cache/images"), mib < 200) << mib;
    images = Start();
  }
  EXPECT_EQ(ImageLoadManager::GetDirectoriesSize(dir / "no_such_folder"), 0u);
}

}  // namespace
}  // namespace bingo::host::testing

namespace bingo::host::testing {
namespace {

TEST_F(ImageLoadManagerTest, ScriptsReachTheLoaderThroughNativeTool) {
  LuaManager* lua = AddLuaManager();
  Run(lua, R"(
    local img = SceneObject.Find("avatar"):GetComponentAt(0)
    assert(not pcall(NativeTool.SetUrlSprite, img, 12), "the address must be text")
    NativeTool.SetUrlSprite(img, "ftp://127.0.0.1/pic.png")
    assert(ImageLoadManager.Instance == ImageLoadManager.Instance, "one manager")
    assert(not pcall(ImageLoadManager.Instance.SetUrlSprite, ImageLoadManager.Instance, img, "https://x/a.png", nil, 9),
           "an unknown strategy is refused")
  )");
  // Checked without a Wait, so the refusal has to be in the log by the time the script returns.
  EXPECT_TRUE(LogHas("下载图片出错了:ftp://127.0.0.1/pic.png"));
  EXPECT_EQ(widget->sprite(), nullptr);
}

}  // namespace
}  // namespace bingo::host::testing
