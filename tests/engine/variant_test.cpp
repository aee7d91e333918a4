/*
 * Checks what happens to a Variant when it is saved as JSON and read again, and how its typed
 * readers treat a value of another type. The table drives each value through to_json, text and
 * from_json, and lists the expected result separately because some types come back as a different
 * one. The last test runs the same path over a node's whole metadata.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/variant.h"

namespace yt {
namespace {

using nlohmann::json;

// A value, the JSON it writes, and what reading that JSON back gives.
struct RoundTrip {
  const char* name;
  Variant value;
  json written;
  // Differs from value for vectors, which come back as arrays of reals, and for colours, which
  // come back as text.
  Variant read_back;
};

class VariantJson : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(VariantJson, WritesAndReadsBack) {
  const RoundTrip& c = GetParam();
  EXPECT_EQ(c.value.to_json(), c.written);
  // Goes through dumped text rather than the json object, because the parser decides number types
  // from the text: 3.0 must be written with its fraction to return as a real.
  const Variant back = Variant::from_json(json::parse(c.written.dump()));
  EXPECT_EQ(back, c.read_back);
  EXPECT_EQ(back.to_json(), c.written) << "writing again gives the same text";
}

INSTANTIATE_TEST_SUITE_P(
    Values, VariantJson,
    ::testing::Values(
        RoundTrip{"null", Variant(), json(nullptr), Variant()},
        RoundTrip{"bool", Variant(true), json(true), Variant(true)},
        RoundTrip{"int", Variant(std::int64_t{-9000000000}), json(-9000000000), Variant(std::int64_t{-9000000000})},
        RoundTrip{"real_keeps_its_fraction", Variant(3.0), json(3.0), Variant(3.0)},
        RoundTrip{"real", Variant(0.125), json(0.125), Variant(0.125)},
        RoundTrip{"chinese_text", Variant("进度已自动保存"), json("进度已自动保存"), Variant("进度已自动保存")},
        // vectors and colours have no JSON type of their own: arrays of reals and hex texts
        RoundTrip{"vec2", Variant(glm::vec2(0.5f, -2.0f)), json::array({0.5, -2.0}), Variant(VariantArray{0.5, -2.0})},
        RoundTrip{"vec3", Variant(glm::vec3(1, 2, 3)), json::array({1.0, 2.0, 3.0}), Variant(VariantArray{1.0, 2.0, 3.0})},
        RoundTrip{"opaque_colour", Variant(Color::hex("ede4ce")), json("ede4ce"), Variant("ede4ce")},
        RoundTrip{"translucent_colour", Variant(Color::hex("24333b80")), json("24333b80"), Variant("24333b80")},
        RoundTrip{"nested", Variant(VariantDict{{"flags", VariantDict{{"mu_beside", true}}}, {"list", VariantArray{1, "a"}}}),
                  json::parse(R"({"flags":{"mu_beside":true},"list":[1,"a"]})"),
                  Variant(VariantDict{{"flags", VariantDict{{"mu_beside", true}}}, {"list", VariantArray{1, "a"}}})}),
    [](const auto& info) { return std::string(info.param.name); });

// The number is 2^64 - 1, above the largest signed 64-bit integer, so it can't be kept as an
// integer; 42 fits and stays one.
TEST(VariantJson, BigUnsignedNumbersBecomeReals) {
  const Variant v = Variant::from_json(json::parse("18446744073709551615"));
  EXPECT_EQ(v.type(), Variant::Type::real);
  EXPECT_EQ(Variant::from_json(json::parse("42")).type(), Variant::Type::integer);
}

TEST(VariantReaders, NumbersConvertAndOtherTypesFallBack) {
  // The fraction is cut off, not rounded.
  EXPECT_EQ(Variant(3.9).as_int(), 3);
  EXPECT_EQ(Variant(1e300).as_int(-1), -1) << "out of range";
  EXPECT_DOUBLE_EQ(Variant(2).as_double(), 2.0);
  EXPECT_EQ(Variant("x").as_int(7), 7);
  EXPECT_FALSE(Variant(1).as_bool()) << "no truthiness: only booleans are booleans";
  EXPECT_EQ(Variant("ede4ce").as_color(), Color::hex("ede4ce")) << "colours read back from their hex text";
  EXPECT_EQ(Variant("not a colour").as_color(Color(0, 0, 0)), Color(0, 0, 0));
  EXPECT_TRUE(Variant(5).as_array().empty());
  EXPECT_TRUE(Variant(5)["key"].is_null());
}

TEST(VariantMetadata, NodeMetadataSurvivesAJsonRoundTrip) {
  Node n("Seat");
  n.set_meta("front_contact_allowance_m", 0.002);
  n.set_meta("item_id", "photo");
  // These values use types that survive JSON unchanged. A vector here would return as an array and
  // the final comparison would fail.
  n.set_meta("audit", VariantDict{{"ok", false}, {"missing", VariantArray{"Anchors/Eye"}}});
  json j = json::object();
  for (const auto& [k, v] : n.metadata()) j[k] = v.to_json();
  Node copy("Copy");
  for (auto it = j.begin(); it != j.end(); ++it) copy.set_meta(it.key(), Variant::from_json(it.value()));
  EXPECT_EQ(copy.metadata(), n.metadata());
}

}  // namespace
}  // namespace yt
