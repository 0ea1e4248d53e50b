#include <gtest/gtest.h>

#include <sstream>

#include "settings/Xml.h"

using namespace varnholm;

namespace {

// What pugixml itself writes for <v>text</v>.
std::string PugiWrites(const std::string& text) {
    pugi::xml_document doc;
    pugi::xml_node v = doc.append_child("v");
    if (!text.empty()) v.append_child(pugi::node_pcdata).set_value(text.c_str());
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

}  // namespace

TEST(XmlWriter, EscapesAsTheDomWriterAndReadsBackWhole) {
    const std::string texts[] = {
        "", "plain", "a&b<c>d", "&amp; already", "\"quotes\" and 'apostrophes'", "tab\there",
        "line\nbreak", std::string("ctrl\x01\x1f", 6), "中文 路径/文件.txt", " leading and trailing ", "]]>",
    };
    for (const std::string& text : texts) {
        xml::Writer writer;
        writer.Leaf("v", text);
        const std::string written = writer.Take();
        EXPECT_EQ(written, PugiWrites(text)) << text;

        pugi::xml_document doc;
        ASSERT_TRUE(xml::Parse(written, "t", doc).ok) << written;
        EXPECT_EQ(xml::Text(doc.document_element()), text);
    }
}

TEST(XmlWriter, CarriageReturnsAreCharacterReferences) {
    xml::Writer writer;
    writer.Leaf("v", "a\r\nb\r");
    const std::string written = writer.Take();
    EXPECT_EQ(written, "<v>a&#13;\nb&#13;</v>");
    pugi::xml_document doc;
    ASSERT_TRUE(xml::Parse(written, "t", doc).ok);
    EXPECT_EQ(xml::Text(doc.document_element()), "a\r\nb\r");
}

TEST(XmlWriter, NumbersAndNesting) {
    xml::Writer writer;
    writer.Open("r");
    writer.Leaf("n", -2147483647LL - 1);
    writer.Leaf("m", 65535);
    writer.Close("r");
    EXPECT_EQ(writer.Take(), "<r><n>-2147483648</n><m>65535</m></r>");
}
