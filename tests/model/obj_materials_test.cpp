// Materials as exporters write them: several per library, "Kd" colours,
// "map_Kd" images, "usemtl" before faces, names the libraries do not
// define.  The reader alone, on a fake disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/obj_reader.h"
#include "tests/model/fake_disk.h"
#include "tests/model/record_check.h"
#include "tools/material_models.h"

namespace {

const std::string library =
    "# exported\n"
    "map_Kd before_any.tga\n"  // the first "map_Kd" of the file, outside every material
    "newmtl wood\n"
    "  Ka 0.2 0.2 0.2\n"
    "  Kd 0.8 0.6 0.4\n"
    "  map_Kd -o 0.5 0.25 wood.tga\n"
    "  map_Kd second.tga\n"
    "newmtl paint\r\n"
    "Kd 0.25\r\n"
    "newmtl metal\n"
    "Kd 2 -1 0.5\n"
    "map_Kd -bm 1 metal.tga\n"
    "newmtl glass\n"
    "Kd spectral glass.rfl\n"
    "newmtl   spaced name  \n"
    "Kd nan 0 0\n";

TEST(MtlMaterials, EachNewmtlWithItsColourAndFirstMap) {
    const std::vector<MtlMaterial> m = parse_mtl_materials(library.data(), library.size());
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].name, "wood");
    EXPECT_TRUE(m[0].has_color);
    EXPECT_EQ(m[0].color[0], 0.8f);
    EXPECT_EQ(m[0].color[1], 0.6f);
    EXPECT_EQ(m[0].color[2], 0.4f);
    EXPECT_TRUE(m[0].map.found);
    EXPECT_TRUE(m[0].map.has_offset);
    EXPECT_EQ(m[0].map.offset_u, 0.5f);
    EXPECT_EQ(m[0].map.offset_v, 0.25f);
    EXPECT_EQ(m[0].map.file_name, "wood.tga") << "its first map only";

    EXPECT_EQ(m[1].name, "paint") << "the carriage return is not part of the name";
    EXPECT_TRUE(m[1].has_color);
    EXPECT_EQ(m[1].color[0], 0.25f) << "one value stands for all three";
    EXPECT_EQ(m[1].color[2], 0.25f);
    EXPECT_FALSE(m[1].map.found);

    EXPECT_EQ(m[2].color[0], 1.0f) << "held to 0..1";
    EXPECT_EQ(m[2].color[1], 0.0f);
    EXPECT_EQ(m[2].color[2], 0.5f);
    EXPECT_EQ(m[2].map.file_name, "-bm 1 metal.tga") << "an option other than -o stays part of the name, as before";

    EXPECT_FALSE(m[3].has_color) << "the spectral form is not a colour";
    EXPECT_EQ(m[4].name, "spaced name");
    EXPECT_FALSE(m[4].has_color) << "a value that is not a number is not a colour";
}

TEST(MtlMaterials, TheFirstMapOfTheFileIsStillTheOneOfFacesWithoutAMaterial) {
    const MtlTextureMap map = parse_mtl(library.data(), library.size());
    EXPECT_EQ(map.file_name, "before_any.tga");
}

// Faces take the material of the last "usemtl" before them; before any, or
// under a name no library defines, -1 (the model's own texture).
TEST(ObjMaterials, FacesTakeTheLastUsemtlBeforeThem) {
    const std::string items = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 2 0\nvt 0 0\nvn 0 0 1\n";
    const std::string obj = items +
                            "f 1/1/1 2/1/1 3/1/1\n"
                            "usemtl paint\n"  // before the library that defines it
                            "mtllib m.mtl\n"
                            "f 1/1/1 2/1/1 3/1/1 4/1/1\n"
                            "o another object\ng a group\nusemtl wood\n"
                            "f 1/1/1 2/1/1 3/1/1 5/1/1 4/1/1\n"  // five corners: three triangles
                            "usemtl undefined\n"
                            "f 1/1/1 2/1/1 3/1/1\n"
                            "usemtl paint\n"
                            "f 1/1/1 2/1/1 9/1/1\n"  // dropped: names no vertex
                            "f 2/1/1 3/1/1 4/1/1\n";
    Read r;
    r.disk.files = {{"./m.mtl", library}, {"./wood.tga", "TGA"}, {"./before_any.tga", "TGA"}};
    read_into(r, obj);
    EXPECT_EQ(record_fault(r.mesh), "");
    ASSERT_EQ(r.mesh.materials.size(), 5u);
    EXPECT_EQ(r.mesh.materials[0].name, "wood");
    EXPECT_EQ(r.mesh.materials[0].texture_path, "./wood.tga");
    EXPECT_EQ(r.mesh.materials[0].tex_offset_u, 0.5f);
    EXPECT_EQ(r.mesh.materials[0].tex_offset_v, 0.25f);
    EXPECT_EQ(r.mesh.materials[1].texture_path, "") << "paint has a colour and no image";
    EXPECT_EQ(r.mesh.materials[2].texture_path, "") << "metal's image is not on the disk";
    EXPECT_EQ(r.mesh.texture_path, "./before_any.tga");
    EXPECT_EQ(r.mesh.face_materials, (std::vector<int32_t>{-1, 1, 0, 0, 0, -1, 1}));
    EXPECT_EQ(r.console, report(5, 1, 1, 6, obj.size()) + "Skipped 1 faces with invalid indices.\n");
}

TEST(ObjMaterials, AFileWithoutUsemtlHasNoFaceMaterials) {
    Read r;
    r.disk.files = {{"./m.mtl", library}};
    read_into(r, "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(r.mesh.materials.size(), 5u);
    EXPECT_TRUE(r.mesh.face_materials.empty());
}

// Two libraries defining one name: the later definition counts.  The
// textures are looked up as the model's own texture is: beside the library
// when the specified path has none.
TEST(ObjMaterials, ALaterLibraryRedefinesANameAndTexturesAreFoundBesideTheirLibrary) {
    Read r;
    r.disk.files = {{"./a.mtl", "newmtl same\nKd 1 0 0\n"},
                    {"./lib/b.mtl", "newmtl same\nmap_Kd tex/b.tga\n"},
                    {"./lib/tex/b.tga", "TGA"}};
    read_into(r, "mtllib a.mtl\nmtllib lib/b.mtl\nusemtl same\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_EQ(r.mesh.materials.size(), 2u);
    EXPECT_EQ(r.mesh.face_materials, std::vector<int32_t>{1});
    EXPECT_EQ(r.mesh.materials[1].texture_path, "./lib/tex/b.tga");
}

// Each "usemtl" name was looked for among all the names before it, and each
// used name among all the materials: 10^6 distinct names took more than a
// minute.  Every face of a model of many names still gets its own material,
// the last library's where two define a name.
TEST(ObjMaterials, ManyDistinctNamesEachTakeTheirLastDefinition) {
    const long names = 50000;
    Read r;
    // The first library defines every name, the second, named after the
    // faces, the even ones again.
    std::string again;
    for (long k = 0; k < names; k += 2) again += "newmtl m" + std::to_string(k) + "\n";
    r.disk.files = {{"./a.mtl", material_names_mtl(names)}, {"./b.mtl", again}};
    read_into(r, material_names_obj(names, "a.mtl") + "mtllib b.mtl\n");
    ASSERT_EQ(r.mesh.materials.size(), static_cast<size_t>(names + names / 2));
    ASSERT_EQ(r.mesh.face_materials.size(), static_cast<size_t>(names));
    for (long k = 0; k < names; ++k) {
        const int32_t expected = static_cast<int32_t>(k % 2 ? k : names + k / 2);
        ASSERT_EQ(r.mesh.face_materials[static_cast<size_t>(k)], expected) << k;
        ASSERT_EQ(r.mesh.materials[static_cast<size_t>(expected)].name, "m" + std::to_string(k));
    }
}

}  // namespace
