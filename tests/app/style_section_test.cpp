// The panel's "Style" section in the program's own window: collapsed at
// start beside a panel that still fits the default window, a chosen style
// setting the rows (and seeding again), "Specification" painting as the
// default start, a library brush painting as its file, and styles saved
// and loaded through the buttons.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/control_actions.h"
#include "app/panel_view.h"
#include "app/render_painterly.h"
#include "base/report.h"
#include "model/mesh_model.h"
#include "app_state/app_state.h"
#include "style/named_styles.h"
#include "style/style_file.h"
#include "tests/app/app_window.h"
#include "tests/app/frame_pictures.h"

namespace {

struct StyleSection : ::testing::Test {
    void SetUp() override {
        resize_main_window(800, 600);
        reset_still_panel();
        delete app.model;
        app.model = nullptr;
        if (app.brush_texture != 0) glDeleteTextures(1, &app.brush_texture);
        app.brush_texture = 0;
    }
    void TearDown() override { set_int_val(app.controls.style.section, 0); }

    void choose(const char* label) {
        Control* choice = app.controls.style.style_choice;
        for (size_t k = 0; k < choice->choices.size(); ++k)
            if (choice->choices[k] == label) user_choose(choice, static_cast<int>(k));
    }
    void load_ball() { load_sample_ball_copy(); }
    Control* field(const char* key) const { return app.controls.style.fields[find_style_field(key) - style_fields]; }
    std::vector<uint8_t> painting() {
        int w, h;
        std::srand(1);
        return painterly_frame_picture(&w, &h);
    }
};

TEST_F(StyleSection, CollapsedAtStartAndThePanelStillFitsTheDefaultWindow) {
    const StyleControls& style = app.controls.style;
    ASSERT_TRUE(wait_for_panel(style.section));
    int x, y, w, h;
    for (const Control* c : {style.style_choice, style.style_filename_text, field("layers"), field("background")})
        EXPECT_FALSE(panel_view_item_area(c, &x, &y, &w, &h)) << c->label;
    // "Quit", the last of the panel's own rows, and the header below it
    // leave room for the status area's lines in 600 pixels.
    ASSERT_TRUE(panel_view_item_area(style.section, &x, &y, &w, &h));
    EXPECT_LT(y + h + 4 * 15, 600);
    int quit_y = 0;
    for (const auto& c : app.panel->controls)
        if (c->label == "Quit" && panel_view_item_area(c.get(), &x, &quit_y, &w, &h)) break;
    EXPECT_LT(quit_y, y);
    // Opened, its rows are drawn below the header.
    set_int_val(style.section, 1);
    ASSERT_TRUE(wait_for_panel(field("relief")));
    int row_y;
    ASSERT_TRUE(panel_view_item_area(style.style_choice, &x, &row_y, &w, &h));
    EXPECT_GT(row_y, y);
}

TEST_F(StyleSection, ChoosingAStyleSetsTheRowsAndSeedsTheModelAgain) {
    load_ball();
    ASSERT_NE(app.model, nullptr);
    ASSERT_EQ(app.model->anchor_count, 1250);
    choose("Impressionist");
    const StyleSettings& impressionist = find_named_style("impressionist")->settings;
    EXPECT_TRUE(same_style(read_style_settings(), impressionist));
    EXPECT_EQ(get_int_val(app.controls.num_strokes_spinner), impressionist.strokes);
    EXPECT_EQ(get_int_val(app.controls.orient_checkbox), 1);
    EXPECT_EQ(app.model->anchor_count, impressionist.strokes);
    // Changed after the choice, a row keeps the user's value until a style
    // is chosen again.
    user_set_int(field("layers"), 1);
    EXPECT_EQ(read_style_settings().layers, 1);
    choose("Impressionist");
    EXPECT_EQ(read_style_settings().layers, 3);
    choose("Specification");
    EXPECT_TRUE(same_style(read_style_settings(), StyleSettings()));
    EXPECT_EQ(app.model->anchor_count, 1250);
}

// Back at "Specification", the panel paints what a default start paints,
// byte for byte: the same brush image, the same stroke rows.
TEST_F(StyleSection, SpecificationPaintsAsTheDefaultStart) {
    set_text(app.controls.brush_filename_text, (std::string(BRUSHLUME_ASSETS_DIR) + "/brush1.tga").c_str());
    load_brush_image();
    std::srand(1);
    load_ball();
    const std::vector<uint8_t> start = painting();
    ASSERT_GT(lit_count(start), 1000u);
    choose("Expressionist");
    EXPECT_NE(painting(), start);
    choose("Specification");
    std::srand(1);
    load_ball();  // the anchors seeded from the same state as at the start
    EXPECT_EQ(painting(), start);
}

TEST_F(StyleSection, ALibraryBrushPaintsAsItsFileDoes) {
    load_ball();
    const std::vector<uint8_t> squares = painting();  // no brush image: plain squares
    user_choose(field("brush"), static_cast<int>(BrushShape::filbert));
    const std::vector<uint8_t> library = painting();
    EXPECT_NE(library, squares);
    user_choose(field("brush"), static_cast<int>(BrushShape::image));
    set_text(app.controls.brush_filename_text, (std::string(BRUSHLUME_ASSETS_DIR) + "/brushes/filbert.tga").c_str());
    load_brush_image();
    EXPECT_EQ(painting(), library);
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(StyleSection, SaveStyleWritesThePanelAndLoadStyleReadsItBack) {
    choose("Pointillist");
    user_set_int(field("layers"), 1);
    user_set_float(app.controls.base_stroke_size_spinner, 0.3f);
    user_set_colour(field("background"), {0.2f, 0.4f, 0.6f});
    const StyleSettings saved = read_style_settings();
    set_text(app.controls.style.style_filename_text, "mine.toml");
    begin_report_capture();
    on_control(ID_SAVE_STYLE);
    EXPECT_EQ(end_report_capture().out, "Style mine.toml saved.\n");
    EXPECT_EQ(file_text(fixture_dir + "/mine.toml"), style_file_text(saved));

    choose("Detailed");
    begin_report_capture();
    on_control(ID_LOAD_STYLE);
    EXPECT_EQ(end_report_capture().out, "Style mine.toml loaded.\n");
    EXPECT_TRUE(same_style(read_style_settings(), saved));
    EXPECT_EQ(get_float_val(app.controls.base_stroke_size_spinner), 0.3f);

    // A file of some keys changes only those.
    write_file(fixture_dir + "/some.toml", "relief = 0.75\nbrush = \"dry-brush\"\n");
    set_text(app.controls.style.style_filename_text, "some.toml");
    on_control(ID_LOAD_STYLE);
    StyleSettings expected = saved;
    expected.relief = 0.75f;
    expected.brush = BrushShape::dry_brush;
    EXPECT_TRUE(same_style(read_style_settings(), expected));
}

TEST_F(StyleSection, ABadStyleFileIsOneLineAndChangesNothing) {
    choose("Watercolour Wash");
    const StyleSettings before = read_style_settings();
    write_file(fixture_dir + "/bad.toml", "relief = 0.5\nlayers = 9\n");
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"bad.toml", "Style file bad.toml, line 2: layers = 9 is outside 1 to 4"},
        {"missing.toml", "Style file missing.toml cannot be read"},
        {".", "Style file . cannot be read"},
    };
    for (const auto& c : cases) {
        set_text(app.controls.style.style_filename_text, c.name);
        begin_report_capture();
        on_control(ID_LOAD_STYLE);
        EXPECT_EQ(end_report_capture().out, std::string(c.line) + "\n");
        EXPECT_EQ(app.status.history.back().text, c.line);
        EXPECT_TRUE(app.status.history.back().failure);
        EXPECT_TRUE(same_style(read_style_settings(), before)) << c.name;
    }
    set_text(app.controls.style.style_filename_text, "no/such/folder/s.toml");
    begin_report_capture();
    on_control(ID_SAVE_STYLE);
    EXPECT_EQ(end_report_capture().out, "Style file no/such/folder/s.toml cannot be written\n");
}

}  // namespace

TEST_F(StyleSection, TheWheelScrolledNothingWhenTheOpenSectionOutgrewTheWindow) {
    const StyleControls& style = app.controls.style;
    set_int_val(style.section, 1);
    ASSERT_TRUE(wait_for_panel(style.style_filename_text));
    int x, y, w, h;
    ASSERT_TRUE(panel_view_item_area(style.style_filename_text, &x, &y, &w, &h));
    const auto turn_wheel = [&](int button, int notches) {
        for (int notch = 0; notch < notches; ++notch) {
            panel_view_mouse(button, GLUT_DOWN, x + w / 2, 300);
            panel_view_mouse(button, GLUT_UP, x + w / 2, 300);
        }
    };
    // Away from the user as far as it goes: the panel's top in the window,
    // wherever the panel stood when the section opened (a loaded machine
    // shows its rows moving in the first frames).
    turn_wheel(3, 40);
    for (int same = 0, k = 0; same < 3 && k < 200; ++k) {
        const int last = y;
        ASSERT_TRUE(wait_for_panel(style.style_filename_text));
        panel_view_item_area(style.style_filename_text, &x, &y, &w, &h);
        same = y == last ? same + 1 : 0;
    }
    const int top = y;
    // Towards the user: the panel's lower rows come up into the window.
    turn_wheel(4, 10);
    for (int k = 0; k < 200 && y >= top; ++k) {
        ASSERT_TRUE(wait_for_panel(style.style_filename_text));
        panel_view_item_area(style.style_filename_text, &x, &y, &w, &h);
    }
    EXPECT_LT(y, top);
}
