/*
 * Tests the XML writer against pugixml's own output and reads the result back through the
 * project's parser. Texts are written as leaves, compared byte for byte, then checked with a
 * stricter well-formedness test. The last test covers text gathered from nested elements.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "StrictXml.h"
#include "settings/Xml.h"

using namespace varnholm;

namespace {

// What pugixml itself writes for <v>text</v>.
std::string PugiWrites(const std::string& text) {
    pugi::xml_document doc;
    pugi::xml_node v = doc.append_child("v");
    // Empty text adds no child, so the expected form is the one the library gives an element
    // without content.
    if (!text.empty()) v.append_child(pugi::node_pcdata).set_value(text.c_str());
    std::ostringstream out;
    // Raw format without a declaration adds no indentation or header, which would spoil the exact
    // comparison.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

}  // namespace

TEST(XmlWriter, EscapesAsTheDomWriterAndReadsBackWhole) {
    const std::string texts[] = {
        "", "plain", "a&b<c>d", "&amp; already", "\"quotes\" and 'apostrophes'", "tab\there",
        "line\nbreak", "中文 路径/文件.txt", "\x7f and \xc2\x85 are allowed", " leading and trailing ", "]]>",
    };
    for (const std::string& text : texts) {
        xml::Writer writer;
        writer.Leaf("v", text);
        const std::string written = writer.Take();
        EXPECT_EQ(written, PugiWrites(text)) << text;

        EXPECT_TRUE(varnholm::testing::StrictlyWellFormed(written)) << written;
        pugi::xml_document doc;
        ASSERT_TRUE(xml::Parse(written, "t", doc).ok) << written;
        EXPECT_EQ(xml::Text(doc.document_element()), text);
    }
}

TEST(XmlWriter, WhatXmlForbidsBecomesAReplacementCharacter) {
    const std::string r = "\xEF\xBF\xBD";
    // Each byte that isn't valid UTF-8 is replaced singly: the cut sequence gives two marks, the
    // surrogate three. U+FFFE is properly encoded but forbidden, so its three bytes give one. The
    // first text needs its length of 8, since the zero byte would otherwise end it.
    struct Case { std::string text; std::string written; };
    const Case cases[] = {
        {std::string("ctrl\x01\x1f\x00.", 8), "ctrl" + r + r + r + "."},
        {"bad \xff byte", "bad " + r + " byte"},
        {"cut \xe4\xb8", "cut " + r + r},
        {"\xed\xa0\x80 surrogate", r + r + r + " surrogate"},
        {"\xef\xbf\xbe\xef\xbf\xbf", r + r},  // U+FFFE, U+FFFF
        {"\xf0\x9f\x98\x80 kept", "\xf0\x9f\x98\x80 kept"},
    };
    for (const Case& c : cases) {
        xml::Writer writer;
        writer.Leaf("v", c.text);
        const std::string written = writer.Take();
        EXPECT_EQ(written, "<v>" + c.written + "</v>");
        EXPECT_TRUE(varnholm::testing::StrictlyWellFormed(written)) << written;
    }
}

// An XML parser turns a plain CR LF into LF, so the carriage return survives reading only as a
// reference.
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

TEST(XmlText, TextOfNestedElementsInDocumentOrderAtAnyDepth) {
    struct Case { std::string xml; std::string text; };
    // The text after the deep element must still follow it, so the walk has to climb back up all
    // 300000 levels to reach "tail".
    const int depth = 300000;  // deeper than any stack of one frame a level
    std::string deep;
    for (int i = 0; i < depth; ++i) deep += "<a>";
    deep += "x";
    for (int i = 0; i < depth; ++i) deep += "</a>";
    const Case cases[] = {
        {"<p>ab<i>c<b>d</b></i>e<![CDATA[f]]><!--g--><j/>h</p>", "abcdefh"},
        {"<p><i><b>1</b></i><i>2</i></p>", "12"},
        {"<p/>", ""},
        {"<p>" + deep + "tail</p>", "xtail"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(xml::Parse(c.xml, "t.xml", doc).ok);
        // The deep case is over two million characters long, so a failure prints only its start.
        EXPECT_EQ(xml::Text(doc.document_element()), c.text) << c.xml.substr(0, 60);
    }
}
