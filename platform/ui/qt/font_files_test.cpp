// The layer draws with its own registered font files: the reference scene keeps its pixels when
// other fonts take the names the programs' faces used to resolve to (the program runs itself again
// with a font configuration holding only those), and a missing file is said once and leaves the
// face to the toolkit's default.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/qt/font_files.h"
#include "platform/ui/qt/font_map.h"
#include "platform/ui/qt/golden_image.h"
#include "platform/ui/qt/painter_dc.h"

void draw_reference_scene(korva::ui::RasterDc& dc);  // painter_dc_test.cpp

namespace {

using namespace korva::ui;

const std::string kTestData = KORVA_UI_TESTDATA;
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

constexpr const char* kChildFlag = "KORVA_DECOY_FONTS_CHILD";
constexpr const char* kDecoyFaces[] = {"Liberation Sans", "Liberation Serif", "Arial", "Times New Roman"};

int advance(const QString& family) {
    QFont font(family);
    font.setPixelSize(14);
    return QFontMetrics(font).horizontalAdvance("Upward Abc");
}

// A folder of other fonts under the names of the installed ones and of the faces the programs
// name (as a machine with another version of them has), and a font configuration that lists
// only that folder: what the toolkit finds by name is then never the layer's files.
std::string write_decoy_fonts(const std::string& dir) {
    std::filesystem::create_directories(dir + "/fonts");
    QFile file(kDejaVu);
    if (!file.open(QIODevice::ReadOnly)) return "";
    const QByteArray data = file.readAll();
    int n = 0;
    for (const char* face : kDecoyFaces) {
        QFile out(QString::fromStdString(dir + "/fonts/decoy" + std::to_string(n++) + ".ttf"));
        if (!out.open(QIODevice::WriteOnly) || out.write(renamed_font(data, face, "Regular")) <= 0) return "";
    }
    const std::string config = dir + "/fonts.conf";
    std::ofstream conf(config);
    conf << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
         << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
         << "  <dir>" << dir << "/fonts</dir>\n  <cachedir>" << dir << "/cache</cachedir>\n</fontconfig>\n";
    return conf ? config : "";
}

TEST(FontFiles, ReferenceSceneKeepsItsPixelsWhenOtherFontsTakeTheFacesNames) {
    KORVA_SKIP_GOLDEN_WITHOUT_FONTS();
    if (std::getenv(kChildFlag)) {
        // The decoys took the names: the faces the programs name would resolve to them.
        EXPECT_EQ(QFontInfo(QFont("Arial")).family().toStdString(), "Arial");
        EXPECT_NE(advance("Liberation Sans"), advance("Korva Sans"));
        RasterDc dc(160, 120);
        draw_reference_scene(dc);
        EXPECT_EQ(compare_with_golden(dc.to_dib(), kTestData + "/reference_scene.bmp"), "");
        return;
    }
    const std::string dir = testing::TempDir() + "korva_decoy_fonts_" + std::to_string(getpid());
    const std::string config = write_decoy_fonts(dir);
    ASSERT_FALSE(config.empty());
    // The font configuration is read at start, so the scene is drawn by this program run again.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "FONTCONFIG_FILE=" + config + " " + kChildFlag + "=1 " + self +
                                " --gtest_filter=FontFiles.ReferenceSceneKeepsItsPixelsWhenOtherFontsTakeTheFacesNames 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, child)) out += buf;
    EXPECT_EQ(pclose(child), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

TEST(FontFiles, FacesMapOnlyOntoTheLayersFamilies) {
    KORVA_SKIP_GOLDEN_WITHOUT_FONTS();
    struct Case {
        const char* face;
        std::uint8_t pitch_and_family;
        const char* family;
    };
    const Case cases[] = {
        {"Times New Roman", 0, "Korva Serif"}, {"arial", 0, "Korva Sans"},      {"MS Sans Serif", 0, "Korva Sans"},
        {"Courier New", 0, "Korva Mono"},      {"", kFfRoman, "Korva Serif"},   {"", kFfModern, "Korva Mono"},
        {"", 0, "Korva Sans"},                 {"Some Face", kFfRoman, "Korva Serif"}, {"DejaVu Sans", 0, "Korva Sans"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapped_face(c.face, c.pitch_and_family).toStdString(), c.family) << c.face;
        LogFont font;
        font.set_face(c.face);
        font.lfPitchAndFamily = c.pitch_and_family;
        font.lfHeight = -12;
        EXPECT_EQ(QFontInfo(qt_font(font)).family().toStdString(), c.family) << c.face;
    }
}

TEST(FontFiles, MissingFilesAreSaidOnceAndLeaveTheDefaultFace) {
    std::ostringstream warnings;
    const FontSet fonts(testing::TempDir() + "no-fonts-here", warnings);
    EXPECT_EQ(fonts.missing().size(), 14u);
    const std::string said = warnings.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("14 of the 14 font files"), std::string::npos) << said;
    EXPECT_NE(said.find("no-fonts-here/liberation/LiberationSans-Regular.ttf"), std::string::npos);
    EXPECT_NE(said.find("default face"), std::string::npos);
    EXPECT_EQ(fonts.family(FontRole::kSerif), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_FALSE(fonts.missing_note().empty());
}

TEST(FontFiles, DataThatIsNoFontIsNotRenamed) {
    for (const QByteArray& data : {QByteArray(), QByteArray("not a font at all"), QByteArray(64, '\xFF')})
        EXPECT_TRUE(renamed_font(data, "Korva Sans", "Regular").isEmpty());
}

}  // namespace
