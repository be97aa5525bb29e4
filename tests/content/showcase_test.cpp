// The scratch scene Showcase in the game window: the fight's pieces are drawn, their particles
// too. The screenshot stays in the build folder to be looked at.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>
#include <functional>

#include "tests/support/run_script.h"
#include "tests/support/window_run.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Pixels whose colour passes `test` in the rows [top, bottom) of the picture.
    int count(const std::function<bool(int r, int g, int b)>& test, double top = 0.0, double bottom = 1.0) const {
        int n = 0;
        for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
                n += test(rgb[i], rgb[i + 1], rgb[i + 2]) ? 1 : 0;
            }
        return n;
    }
};

Picture load(const fs::path& png) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        stbi_image_free(data);
    }
    return p;
}

bool near(int r, int g, int b, int wr, int wg, int wb, int tolerance = 14) {
    return std::abs(r - wr) <= tolerance && std::abs(g - wg) <= tolerance && std::abs(b - wb) <= tolerance;
}

TEST(Showcase, DrawsTheFightsPiecesWithTheirParticles) {
    const fs::path shot = fs::path(SPELLWALK_BINARY_DIR) / "showcase.png";
    fs::remove(shot);
    const test::WindowRun run = test::playWindow(fs::path(SPELLWALK_SOURCE_DIR) / "assets", "Showcase", {}, 1.5, shot);
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(("\n" + run.output).find("\nerror: "), std::string::npos) << run.output;  // the game's own errors
    const Picture p = load(shot);
    ASSERT_EQ(p.width, 640) << "no screenshot at " << shot;

    // Flames of the fire wall, drawn over the meshes: bright orange.
    EXPECT_GT(p.count([](int r, int g, int b) { return r > 200 && g > 60 && g < 170 && b < 70; }, 0.2, 0.7), 150);
    // The health bar over the enemy, in its fill colour, in the upper half.
    EXPECT_GT(p.count([](int r, int g, int b) { return near(r, g, b, 64, 217, 77); }, 0.0, 0.5), 60);
    // The figures of the signs and of the figure row: their yellow lines.
    EXPECT_GT(p.count([](int r, int g, int b) { return r > 230 && g > 190 && g < 235 && b < 110; }, 0.0, 0.5), 300);
    // The spell icons along the bottom, one colour each.
    for (const auto& [r0, g0, b0] :
         {std::tuple{92, 142, 232}, {230, 205, 66}, {58, 156, 230}, {230, 104, 33}, {142, 210, 130}})
        EXPECT_GT(p.count([&](int r, int g, int b) { return near(r, g, b, r0, g0, b0, 24); }, 0.8, 1.0), 800)
            << r0 << " " << g0 << " " << b0;
    std::cout << "Showcase screenshot: " << shot.string() << "\n";
}

TEST(Showcase, AScratchSceneOutsideTheBuildListPlaysByName) {
    struct Case {
        const char* scene;
        int exit;
        const char* shows;
    };
    for (const Case c : {Case{"Showcase", 0, "R scene loaded \"Showcase\" (index 22)"},
                         Case{"Nowhere", 2, "no scene \"Nowhere\" in the build list of"}}) {
        app::RunOptions o;
        o.scene = c.scene;
        o.seconds = 0.5;
        std::string trace, messages;
        const auto r = test::runScript(o, {}, "", trace, messages);
        EXPECT_EQ(r.exitCode, c.exit) << c.scene;
        EXPECT_NE((trace + messages).find(c.shows), std::string::npos) << trace << messages;
    }
}

}  // namespace
